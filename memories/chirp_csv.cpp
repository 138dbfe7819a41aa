// SPDX-License-Identifier: GPL-3.0-or-later
#include "memories/chirp_csv.h"

#include "memories/memory_book.h"
#include "radio/memory_layouts.h"
#include "radio/radio_models.h"

#include <QHash>
#include <QStringList>

#include <cmath>
#include <set>

namespace {

const QStringList kColumns{
    "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
    "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"};

constexpr std::uint8_t kFm = 0x05;
constexpr std::uint8_t kNarrowFilter = 0x02;

struct ChirpMode {
    std::uint8_t code;
    const char* name;
};
constexpr ChirpMode kModes[] = {{0x00, "LSB"},  {0x01, "USB"}, {0x02, "AM"},  {0x03, "CW"},
                                {0x04, "RTTY"}, {0x05, "FM"},  {0x07, "CWR"}, {0x08, "RTTYR"},
                                {0x12, "DIG"},  {0x13, "DIG"}};

QString Megahertz(std::int64_t hz) {
    return QString::number(static_cast<double>(hz) / 1e6, 'f', 6);
}

QString Tone(int deciHz) {
    return QString::number(deciHz / 10) + "." + QString::number(deciHz % 10);
}

QString Quoted(QString field) {
    if (!field.contains(',') && !field.contains('"'))
        return field;
    return '"' + field.replace("\"", "\"\"") + '"';
}

QString ChirpModeName(const MemoryVfo& vfo) {
    if (vfo.mode == kFm && vfo.filter >= kNarrowFilter)
        return "NFM";
    for (const ChirpMode& mode : kModes)
        if (mode.code == vfo.mode)
            return mode.name;
    return {};
}

// What CHIRP keeps no column for, as Comment tokens; FM's narrow filter is NFM already.
QString Extras(const MemoryChannel& channel) {
    QStringList tokens;
    const bool fmNarrow = channel.main.mode == kFm && channel.main.filter == kNarrowFilter;
    if (channel.main.filter != 0x01 && !fmNarrow)
        tokens << "FIL" + QString::number(channel.main.filter);
    if (channel.main.data != 0)
        tokens << "D" + QString::number(channel.main.data);
    if (channel.select != 0)
        tokens << "SEL" + QString::number(channel.select);
    if (channel.main.mode == 0x13)
        tokens << "PSK-R";
    return tokens.join(' ');
}

QString Row(int location, const MemoryChannel& channel) {
    const MemoryVfo& main = channel.main;
    QString duplex;
    QString offset = Megahertz(0);
    if (channel.split) {
        duplex = "split";
        offset = Megahertz(channel.sub.hz);
    } else if (main.duplex != Duplex::Simplex) {
        duplex = main.duplex == Duplex::Plus ? "+" : "-";
        offset = Megahertz(std::llabs(channel.sub.hz - main.hz));
    }
    const QString tone = main.tone == ToneMode::Tone   ? "Tone"
                         : main.tone == ToneMode::Tsql ? "TSQL"
                                                       : "";
    const QStringList fields{QString::number(location),
                             Quoted(QString::fromStdString(channel.name)),
                             Megahertz(main.hz),
                             duplex,
                             offset,
                             tone,
                             Tone(main.toneDeciHz),
                             Tone(main.tsqlDeciHz),
                             "023",
                             "NN",
                             "023",
                             "Tone->Tone",
                             ChirpModeName(main),
                             "5.00",
                             "",
                             "",
                             Quoted(Extras(channel)),
                             "",
                             "",
                             "",
                             ""};
    return fields.join(',');
}

// One CSV line into its fields: commas, and double quotes around a field that holds them.
QStringList Fields(const QString& line) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

std::optional<std::int64_t> Hertz(const QString& megahertz) {
    bool ok = false;
    const double value = megahertz.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0 || value > 100'000)
        return std::nullopt;
    return std::llround(value * 1e6);
}

std::optional<int> DeciHz(const QString& text) {
    if (text.trimmed().isEmpty())
        return 885;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0 || value > 1000)
        return std::nullopt;
    return static_cast<int>(std::lround(value * 10));
}

// The channel a row describes, or why it cannot be one.
std::variant<MemoryChannel, QString> Channel(const QHash<QString, QString>& row,
                                             const MemoryLayout& layout) {
    MemoryChannel channel;
    const auto hz = Hertz(row.value("Frequency"));
    if (!hz)
        return QString("the frequency '%1' is not a number of MHz").arg(row.value("Frequency"));
    channel.main.hz = *hz;
    const QString mode = row.value("Mode").trimmed().toUpper();
    bool known = false;
    for (const ChirpMode& chirp : kModes) {
        if (mode == chirp.name || (mode == "NFM" && chirp.code == kFm)) {
            channel.main.mode = chirp.code;
            known = true;
            break;
        }
    }
    if (!known)
        return QString("the mode '%1' is not one the %2 stores")
            .arg(row.value("Mode"),
                 QString::fromUtf8(layout.name.data(), static_cast<qsizetype>(layout.name.size())));
    if (mode == "NFM")
        channel.main.filter = kNarrowFilter;
    const QStringList extras = row.value("Comment").split(' ', Qt::SkipEmptyParts);
    for (const QString& token : extras) {
        if (token == "PSK-R" && channel.main.mode == 0x12)
            channel.main.mode = 0x13;
        else if (token.startsWith("FIL"))
            channel.main.filter = static_cast<std::uint8_t>(token.mid(3).toInt());
        else if (token.startsWith("SEL"))
            channel.select = static_cast<std::uint8_t>(token.mid(3).toInt());
        else if (token.size() == 2 && token[0] == 'D')
            channel.main.data = static_cast<std::uint8_t>(token.mid(1).toInt());
    }
    const QString tone = row.value("Tone").trimmed();
    if (tone == "Tone")
        channel.main.tone = ToneMode::Tone;
    else if (tone == "TSQL")
        channel.main.tone = ToneMode::Tsql;
    else if (!tone.isEmpty())
        return QString("the tone mode '%1' is not one these radios store").arg(tone);
    const auto rTone = DeciHz(row.value("rToneFreq"));
    const auto cTone = DeciHz(row.value("cToneFreq"));
    if (!rTone || !cTone)
        return QString("a tone is not a number of Hz");
    channel.main.toneDeciHz = *rTone;
    channel.main.tsqlDeciHz = *cTone;
    channel.sub = channel.main;
    const QString duplex = row.value("Duplex").trimmed();
    const auto offset = row.value("Offset").trimmed().isEmpty() ? std::optional<std::int64_t>(0)
                                                                : Hertz(row.value("Offset"));
    if (!offset)
        return QString("the offset '%1' is not a number of MHz").arg(row.value("Offset"));
    if (duplex == "split") {
        channel.split = true;
        channel.sub.hz = *offset;
    } else if (duplex == "+" || duplex == "-") {
        channel.main.duplex = duplex == "+" ? Duplex::Plus : Duplex::Minus;
        channel.sub.duplex = channel.main.duplex;
        channel.sub.hz = channel.main.hz + (duplex == "+" ? *offset : -*offset);
    } else if (!duplex.isEmpty()) {
        return QString("the duplex '%1' is not one these radios store").arg(duplex);
    }
    channel.name = row.value("Name").toStdString();
    return channel;
}

} // namespace

QString WriteChirpCsv(const MemoryBook& book, ChirpContents contents) {
    QString text = kColumns.join(',') + "\n";
    for (const MemoryRow& row : book.rows())
        if (const auto channel = contents == ChirpContents::Edited ? row.contents() : row.radio)
            text += Row(row.channel, *channel) + "\n";
    return text;
}

ChirpImport ReadChirpCsv(const QString& text, const MemoryLayout& layout, const RadioModel& model) {
    ChirpImport result;
    QStringList lines = text.split('\n');
    for (QString& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    const QStringList header = lines.isEmpty() ? QStringList{} : Fields(lines.front());
    if (!header.contains("Location") || !header.contains("Frequency")) {
        result.failure = "not a CHIRP CSV file: its first line names no Location and Frequency";
        return result;
    }
    std::set<int> seen;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const QStringList fields = Fields(lines[i]);
        QHash<QString, QString> row;
        for (qsizetype c = 0; c < header.size() && c < fields.size(); ++c)
            row.insert(header[c], fields[c]);
        const int line = static_cast<int>(i + 1);
        const QString location = row.value("Location").trimmed();
        const auto misfit = [&](const QString& reason) {
            result.misfits.push_back({line, location, reason});
        };
        bool ok = false;
        const int channel = location.toInt(&ok);
        if (!ok || channel < 1 || channel > layout.lastChannel()) {
            misfit(QString("the location is not a channel of 1 to %1").arg(layout.lastChannel()));
            continue;
        }
        if (!seen.insert(channel).second) {
            misfit("the location comes twice");
            continue;
        }
        auto parsed = Channel(row, layout);
        if (const QString* why = std::get_if<QString>(&parsed)) {
            misfit(*why);
            continue;
        }
        MemoryChannel& memory = std::get<MemoryChannel>(parsed);
        if (const std::string why = MemoryChannelMisfit(layout, model, memory); !why.empty()) {
            misfit(QString::fromStdString(why));
            continue;
        }
        result.channels.emplace_back(channel, std::move(memory));
    }
    return result;
}
