// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/memory_table_model.h"

#include "memories/memory_book.h"
#include "radio/memory_layouts.h"
#include "radio/radio_models.h"

#include <QBrush>
#include <QColor>
#include <QStringList>

#include <cmath>

namespace {

QString Megahertz(std::int64_t hz) {
    return QString::number(static_cast<double>(hz) / 1e6, 'f', 6);
}

QString Hz(int deciHz) {
    return QString::number(deciHz / 10) + "." + QString::number(deciHz % 10);
}

std::optional<std::int64_t> ParseMegahertz(const QString& text) {
    bool ok = false;
    const double mhz = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(mhz) || mhz <= 0 || mhz > 100'000)
        return std::nullopt;
    return std::llround(mhz * 1e6);
}

std::optional<int> ParseTone(const QString& text) {
    bool ok = false;
    const double hz = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(hz) || hz <= 0 || hz > 1000)
        return std::nullopt;
    return static_cast<int>(std::lround(hz * 10));
}

QString StateText(const MemoryRow& row) {
    if (!row.writeProblem.empty())
        return "not written: " + QString::fromStdString(row.writeProblem);
    if (row.changed())
        return row.edit->has_value() ? "changed" : "to be cleared";
    switch (row.read) {
    case MemoryRow::Read::Not:
        return "not read";
    case MemoryRow::Read::Empty:
        return "empty";
    case MemoryRow::Read::Filled:
        return {};
    case MemoryRow::Read::Unreadable:
        return "unreadable: " + QString::fromStdString(row.readProblem);
    }
    return {};
}

} // namespace

QString MemoryChannelSummary(const std::optional<MemoryChannel>& channel) {
    if (!channel)
        return "empty";
    const QString name = QString::fromStdString(channel->name);
    return Megahertz(channel->main.hz) + " MHz " +
           QString::fromLatin1(MemoryModeName(channel->main.mode).data()) +
           (name.isEmpty() ? QString() : " \"" + name + '"');
}

MemoryTableModel::MemoryTableModel(MemoryBook& book, const RadioModel& model, QObject* parent)
    : QAbstractTableModel(parent), m_book(book), m_model(model) {}

int MemoryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_book.rows().size());
}

int MemoryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count;
}

QString MemoryTableModel::cellText(const MemoryChannel& channel, int column) {
    const MemoryVfo& main = channel.main;
    switch (column) {
    case Name:
        return QString::fromStdString(channel.name);
    case Frequency:
        return Megahertz(main.hz);
    case Mode:
        return QString::fromLatin1(MemoryModeName(main.mode).data());
    case Filter:
        return QString::number(main.filter);
    case Data:
        return main.data == 0 ? "off" : "D" + QString::number(main.data);
    case SplitDuplex:
        if (channel.split)
            return "split " + Megahertz(channel.sub.hz);
        return main.duplex == Duplex::Minus ? "DUP-" : main.duplex == Duplex::Plus ? "DUP+" : "";
    case Tone:
        return main.tone == ToneMode::Tone   ? "TONE " + Hz(main.toneDeciHz)
               : main.tone == ToneMode::Tsql ? "TSQL " + Hz(main.tsqlDeciHz)
                                             : "";
    default:
        return {};
    }
}

QVariant MemoryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const MemoryRow& row = m_book.rows()[static_cast<std::size_t>(index.row())];
    if (role == Qt::BackgroundRole && (row.changed() || !row.writeProblem.empty()))
        return QBrush(row.writeProblem.empty() ? QColor(255, 248, 200) : QColor(255, 215, 215));
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (index.column() == Channel)
        return QString::fromStdString(MemoryChannelLabel(m_book.layout(), row.channel));
    if (index.column() == State)
        return StateText(row);
    const auto contents = row.contents();
    return contents ? cellText(*contents, index.column()) : QString();
}

QVariant MemoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList kHeaders{"Ch",   "Name",         "MHz",  "Mode", "Filter",
                                      "Data", "Split/Duplex", "Tone", "State"};
    return kHeaders.value(section);
}

Qt::ItemFlags MemoryTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() != Channel && index.column() != State)
        flags |= Qt::ItemIsEditable;
    return flags;
}

std::variant<MemoryChannel, QString> MemoryTableModel::withCell(MemoryChannel channel, int column,
                                                                const QString& text) const {
    const QString value = text.trimmed();
    const QString upper = value.toUpper();
    switch (column) {
    case Name:
        channel.name = text.toStdString();
        break;
    case Frequency: {
        const auto hz = ParseMegahertz(value);
        if (!hz)
            return QString("'%1' is not a frequency in MHz").arg(value);
        const std::int64_t moved = *hz - channel.main.hz;
        channel.main.hz = *hz;
        // The second VFO moves along, but for a split channel's own transmit frequency.
        if (!channel.split)
            channel.sub.hz += moved;
        break;
    }
    case Mode: {
        const auto code = MemoryModeCode(value.toStdString());
        if (!code)
            return QString("'%1' is not a mode").arg(value);
        channel.main.mode = channel.sub.mode = *code;
        break;
    }
    case Filter: {
        bool ok = false;
        const int filter = value.toInt(&ok);
        if (!ok || filter < 1 || filter > 3)
            return QString("the filter is 1, 2 or 3");
        channel.main.filter = channel.sub.filter = static_cast<std::uint8_t>(filter);
        break;
    }
    case Data: {
        int data = -1;
        if (upper == "OFF" || upper == "0" || upper.isEmpty())
            data = 0;
        else if (upper == "ON")
            data = 1;
        else if (upper.startsWith('D') && upper.size() == 2)
            data = upper.mid(1).toInt();
        if (data < 0 || data > 3)
            return QString("data mode is off, or D1 to D3");
        channel.main.data = channel.sub.data = static_cast<std::uint8_t>(data);
        break;
    }
    case SplitDuplex:
        channel.split = false;
        channel.main.duplex = Duplex::Simplex;
        if (upper == "DUP-" || upper == "DUP+") {
            channel.main.duplex = upper == "DUP-" ? Duplex::Minus : Duplex::Plus;
        } else if (upper.startsWith("SPLIT")) {
            const auto hz = ParseMegahertz(value.mid(5));
            if (!hz)
                return QString("split takes the transmit frequency: split 7.020000");
            channel.split = true;
            channel.sub.hz = *hz;
        } else if (!upper.isEmpty() && upper != "SIMPLEX") {
            return QString("split/duplex is empty (simplex), DUP-, DUP+ or split MHZ");
        }
        channel.sub.duplex = channel.main.duplex;
        break;
    case Tone: {
        channel.main.tone = ToneMode::Off;
        if (upper.startsWith("TONE") || upper.startsWith("TSQL")) {
            const auto tone = ParseTone(value.mid(4));
            if (!tone)
                return QString("the tone takes its frequency: TONE 88.5");
            if (upper.startsWith("TONE")) {
                channel.main.tone = ToneMode::Tone;
                channel.main.toneDeciHz = *tone;
            } else {
                channel.main.tone = ToneMode::Tsql;
                channel.main.tsqlDeciHz = *tone;
            }
        } else if (!upper.isEmpty() && upper != "OFF") {
            return QString("the tone is empty (off), TONE HZ or TSQL HZ");
        }
        channel.sub.tone = channel.main.tone;
        channel.sub.toneDeciHz = channel.main.toneDeciHz;
        channel.sub.tsqlDeciHz = channel.main.tsqlDeciHz;
        break;
    }
    default:
        return QString("this column is not edited");
    }
    if (const std::string why = MemoryChannelMisfit(m_book.layout(), m_model, channel);
        !why.empty())
        return QString::fromStdString(why);
    return channel;
}

bool MemoryTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int channel = channelAt(index.row());
    const MemoryRow& row = *m_book.row(channel);
    const QString text = value.toString();
    const auto current = row.contents();
    if (current && cellText(*current, index.column()) == text)
        return false;
    MemoryChannel start;
    if (current) {
        start = *current;
    } else if (index.column() != Frequency) {
        emit editRefused("an empty channel takes its frequency first");
        return false;
    }
    auto edited = withCell(start, index.column(), text);
    if (const QString* why = std::get_if<QString>(&edited)) {
        emit editRefused(
            QString("channel %1: %2")
                .arg(QString::fromStdString(MemoryChannelLabel(m_book.layout(), channel)), *why));
        return false;
    }
    m_book.setEdit(channel, std::get<MemoryChannel>(edited));
    refresh(channel);
    return true;
}

void MemoryTableModel::refresh(int channel) {
    const int row = channel - 1;
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, Count - 1));
}

void MemoryTableModel::refreshAll() {
    emit dataChanged(index(0, 0), index(rowCount() - 1, Count - 1));
}
