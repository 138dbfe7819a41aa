// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/memory_window.h"

#include "memories/chirp_csv.h"
#include "memories/memory_manager.h"
#include "memories/station_copy.h"
#include "radio/memory_layouts.h"
#include "radio/radio_link.h"
#include "radio/radio_session.h"
#include "ui/memory_table_model.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace {

// The confirmation lists this many channels, then says how many more.
constexpr int kListedChannels = 20;

QString Label(const MemoryManager& manager, int channel) {
    return QString::fromStdString(MemoryChannelLabel(manager.book().layout(), channel));
}

} // namespace

MemoryWindow::MemoryWindow(MemoryManager& manager, RadioSession& session, QWidget* parent)
    : QDialog(parent), m_manager(manager), m_session(session),
      m_model(new MemoryTableModel(manager.book(), session.link().model(), this)),
      m_table(new QTableView(this)), m_progress(new QProgressBar(this)), m_state(new QLabel(this)),
      m_read(new QPushButton(tr("&Read"), this)), m_cancel(new QPushButton(tr("&Cancel"), this)),
      m_write(new QPushButton(tr("&Write..."), this)), m_clear(new QPushButton(tr("C&lear"), this)),
      m_store(new QPushButton(tr("&Store"), this)), m_recall(new QPushButton(tr("Re&call"), this)),
      m_import(new QPushButton(tr("&Import..."), this)),
      m_export(new QPushButton(tr("&Export..."), this)),
      m_toStations(new QPushButton(tr("&To Stations"), this)),
      m_fromStation(new QPushButton(tr("&From Station"), this)) {
    const std::string_view name = manager.book().layout().name;
    setWindowTitle(tr("Memory channels - %1")
                       .arg(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))));
    setObjectName(QStringLiteral("memoryWindow"));
    m_table->setModel(m_model);
    m_table->setObjectName(QStringLiteral("memoryTable"));
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Wide enough for the widest value of each column, read or not.
    const QStringList widest{"P2",     "MMMMMMMMMM", "1000.000000",       "RTTY-R",
                             "Filter", "Data",       "split 1000.000000", "TSQL 254.1"};
    for (int column = 0; column < widest.size(); ++column)
        m_table->setColumnWidth(column, fontMetrics().horizontalAdvance(widest[column]) + 16);
    m_progress->setRange(0, manager.book().layout().lastChannel());
    m_progress->setValue(0);
    m_state->setWordWrap(true);
    m_state->setObjectName(QStringLiteral("memoryState"));
    for (QPushButton* button : {m_read, m_cancel, m_write, m_clear, m_store, m_recall, m_import,
                                m_export, m_toStations, m_fromStation})
        button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_read, m_cancel, m_write, m_clear, m_store, m_recall, m_import,
                                m_export, m_toStations, m_fromStation})
        buttons->addWidget(button);
    auto* status = new QHBoxLayout;
    status->addWidget(m_progress);
    status->addWidget(m_state, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(status);
    layout->addLayout(buttons);
    resize(760, 480);

    connect(m_read, &QPushButton::clicked, this, &MemoryWindow::OnRead);
    connect(m_cancel, &QPushButton::clicked, &m_manager, &MemoryManager::cancelRead);
    connect(m_write, &QPushButton::clicked, this, &MemoryWindow::OnWrite);
    connect(m_clear, &QPushButton::clicked, this, &MemoryWindow::OnClear);
    connect(m_store, &QPushButton::clicked, this, &MemoryWindow::OnStore);
    connect(m_recall, &QPushButton::clicked, this, &MemoryWindow::OnRecall);
    connect(m_import, &QPushButton::clicked, this, &MemoryWindow::OnImport);
    connect(m_export, &QPushButton::clicked, this, &MemoryWindow::OnExport);
    connect(m_toStations, &QPushButton::clicked, this, &MemoryWindow::OnToStations);
    connect(m_fromStation, &QPushButton::clicked, this, &MemoryWindow::OnFromStation);
    connect(m_model, &MemoryTableModel::editRefused, this, &MemoryWindow::showState);
    connect(m_model, &MemoryTableModel::dataChanged, this, &MemoryWindow::updateButtons);
    connect(&m_manager, &MemoryManager::channelChanged, m_model, &MemoryTableModel::refresh);
    connect(&m_manager, &MemoryManager::readProgress, this, [this](int done, int total) {
        m_progress->setRange(0, total);
        m_progress->setValue(done);
        showState(tr("Reading channel %1 of %2").arg(std::min(done + 1, total)).arg(total));
        updateButtons();
    });
    connect(&m_manager, &MemoryManager::readFinished, this, [this](bool complete) {
        showState(complete ? tr("Read") : tr("Read cancelled"));
        updateButtons();
    });
    connect(&m_manager, &MemoryManager::writeProgress, this, [this](int done, int total) {
        m_progress->setRange(0, total);
        m_progress->setValue(done);
        updateButtons();
    });
    connect(&m_manager, &MemoryManager::writeFinished, this, [this](bool accepted) {
        showState(accepted ? tr("Written") : tr("Some channels were not written: see their rows"));
        updateButtons();
    });
    connect(&m_manager, &MemoryManager::waitingForRadio, this,
            [this] { showState(tr("Waiting for the radio: nothing read or edited is lost")); });
    connect(&m_manager, &MemoryManager::backupFailed, this,
            [this](const QString& why) { showState(tr("No backup, so nothing written: ") + why); });
    connect(&m_manager, &MemoryManager::backupWritten, this,
            [this](const QString& path) { showState(tr("Backup: ") + path); });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MemoryWindow::updateButtons);
    updateButtons();
}

QString MemoryWindow::stateText() const {
    return m_state->text();
}

void MemoryWindow::showState(const QString& text) {
    m_state->setText(text);
}

void MemoryWindow::updateButtons() {
    const bool busy = m_manager.reading() || m_manager.writing();
    const bool selected = !selectedChannels().empty();
    m_read->setEnabled(!busy);
    m_cancel->setEnabled(m_manager.reading());
    m_write->setEnabled(!busy && !m_manager.book().changedChannels().empty());
    m_clear->setEnabled(!busy && selected);
    m_store->setEnabled(!busy && selectedChannels().size() == 1);
    m_recall->setEnabled(selectedChannels().size() == 1 &&
                         selectedChannels().front() <= m_manager.book().layout().channels);
    m_import->setEnabled(!busy);
    m_toStations->setEnabled(selected);
    m_fromStation->setEnabled(!busy && selectedChannels().size() == 1);
}

std::vector<int> MemoryWindow::selectedChannels() const {
    std::set<int> channels;
    for (const QModelIndex& index : m_table->selectionModel()->selectedIndexes())
        channels.insert(m_model->channelAt(index.row()));
    if (channels.empty() && m_table->currentIndex().isValid())
        channels.insert(m_model->channelAt(m_table->currentIndex().row()));
    return {channels.begin(), channels.end()};
}

void MemoryWindow::readIfUnread() {
    const auto& rows = m_manager.book().rows();
    const bool noneRead = std::ranges::all_of(
        rows, [](const MemoryRow& row) { return row.read == MemoryRow::Read::Not; });
    if (noneRead && !m_manager.reading())
        OnRead();
}

void MemoryWindow::OnRead() {
    m_manager.readAll();
    updateButtons();
}

bool MemoryWindow::confirmAndWrite(const std::vector<int>& channels, const QString& question) {
    QStringList lines;
    for (const int channel : channels) {
        if (lines.size() == kListedChannels) {
            lines << tr("and %1 more").arg(channels.size() - kListedChannels);
            break;
        }
        const MemoryRow& row = *m_manager.book().row(channel);
        lines << tr("%1: %2 -> %3")
                     .arg(Label(m_manager, channel), MemoryChannelSummary(row.radio),
                          MemoryChannelSummary(row.contents()));
    }
    QMessageBox box(QMessageBox::Question, windowTitle(), question,
                    QMessageBox::Yes | QMessageBox::Cancel, this);
    box.setInformativeText(tr("This overwrites what the radio holds:\n") + lines.join('\n'));
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Yes)
        return false;
    m_manager.writeChanged(channels);
    updateButtons();
    return true;
}

void MemoryWindow::editThenWrite(const std::vector<int>& channels, const QString& question,
                                 const std::function<bool(int)>& edit) {
    std::vector<std::optional<std::optional<MemoryChannel>>> before;
    for (const int channel : channels)
        before.push_back(m_manager.book().row(channel)->edit);
    for (const int channel : channels) {
        if (!edit(channel)) {
            showState(tr("The radio's VFO cannot be stored: it has reported no frequency, or "
                         "channel %1 cannot hold it")
                          .arg(Label(m_manager, channel)));
            return;
        }
    }
    if (confirmAndWrite(channels, question))
        return;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (before[i])
            m_manager.book().setEdit(channels[i], *before[i]);
        else
            m_manager.book().dropEdit(channels[i]);
        m_model->refresh(channels[i]);
    }
}

void MemoryWindow::OnWrite() {
    const std::vector<int> changed = m_manager.book().changedChannels();
    if (changed.empty())
        return;
    confirmAndWrite(changed, tr("Write %n changed channel(s) to the radio?", nullptr,
                                static_cast<int>(changed.size())));
}

void MemoryWindow::OnClear() {
    const std::vector<int> channels = selectedChannels();
    if (channels.empty())
        return;
    editThenWrite(channels, tr("Clear %n channel(s)?", nullptr, static_cast<int>(channels.size())),
                  [this](int channel) {
                      m_manager.clearChannel(channel);
                      return true;
                  });
}

void MemoryWindow::OnStore() {
    const std::vector<int> channels = selectedChannels();
    if (channels.size() != 1)
        return;
    editThenWrite(channels,
                  tr("Store the VFO in channel %1?").arg(Label(m_manager, channels.front())),
                  [this](int channel) { return m_manager.storeVfo(channel); });
}

void MemoryWindow::OnRecall() {
    const std::vector<int> channels = selectedChannels();
    if (channels.size() == 1)
        m_manager.recall(channels.front());
}

bool MemoryWindow::importFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showState(tr("Cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    const ChirpImport read = ReadChirpCsv(QString::fromUtf8(file.readAll()),
                                          m_manager.book().layout(), m_session.link().model());
    if (!read.failure.isEmpty()) {
        showState(path + ": " + read.failure);
        return false;
    }
    if (!read.misfits.empty()) {
        QStringList lines;
        for (const ChirpMisfit& misfit : read.misfits)
            lines << tr("line %1, location %2: %3")
                         .arg(misfit.line)
                         .arg(misfit.location, misfit.reason);
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        tr("%n row(s) of the file do not fit the radio and are left out.", nullptr,
                           static_cast<int>(read.misfits.size())),
                        QMessageBox::Ok, this);
        box.setInformativeText(lines.join('\n'));
        box.exec();
    }
    for (const auto& [channel, contents] : read.channels)
        m_manager.book().setEdit(channel, contents);
    m_model->refreshAll();
    showState(tr("%n channel(s) taken from the file: Write sends those that change", nullptr,
                 static_cast<int>(read.channels.size())));
    return true;
}

bool MemoryWindow::exportFile(const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(WriteChirpCsv(m_manager.book()).toUtf8()) < 0 || !file.commit()) {
        showState(tr("Cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    showState(tr("Written to %1").arg(path));
    return true;
}

void MemoryWindow::OnImport() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Import CHIRP CSV"), {},
                                                      tr("CHIRP CSV (*.csv);;All files (*)"));
    if (!path.isEmpty())
        importFile(path);
}

void MemoryWindow::OnExport() {
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Export CHIRP CSV"), {}, tr("CHIRP CSV (*.csv)"));
    if (!path.isEmpty())
        exportFile(path);
}

void MemoryWindow::OnToStations() {
    if (!m_stations.add)
        return;
    int added = 0;
    for (const int channel : selectedChannels()) {
        if (const auto contents = m_manager.book().row(channel)->contents()) {
            m_stations.add(StationLineFromChannel(m_manager.book().layout(), channel, *contents));
            ++added;
        }
    }
    showState(tr("%n channel(s) added to the station list", nullptr, added));
}

void MemoryWindow::OnFromStation() {
    const std::vector<int> channels = selectedChannels();
    const std::optional<std::string> line =
        m_stations.selected ? m_stations.selected() : std::nullopt;
    if (channels.size() != 1 || !line) {
        showState(tr("Select a station in the station list, and one channel here"));
        return;
    }
    const auto channel = ChannelFromStationLine(m_manager.book().layout(), *line);
    const std::string why =
        channel ? MemoryChannelMisfit(m_manager.book().layout(), m_session.link().model(), *channel)
                : std::string("the station has no frequency or mode");
    if (!why.empty()) {
        showState(tr("channel %1: %2")
                      .arg(Label(m_manager, channels.front()), QString::fromStdString(why)));
        return;
    }
    m_manager.book().setEdit(channels.front(), *channel);
    m_model->refresh(channels.front());
    showState(
        tr("Channel %1 takes the station: Write sends it").arg(Label(m_manager, channels.front())));
}
