// SPDX-License-Identifier: GPL-3.0-or-later
#include "memories/memory_manager.h"

#include "memories/memory_backup.h"
#include "radio/memory_layouts.h"
#include "radio/modes.h"
#include "radio/radio_link.h"
#include "radio/radio_session.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kNoAnswer = "no answer";
constexpr const char* kNotAcknowledged = "not acknowledged";
constexpr int kLookAgainMs = 250;
// Longer than the link takes to find a radio silent (LinkSchedule::kSilenceLimit).
constexpr qint64 kSilenceFoundMs = 4000;

} // namespace

MemoryManager::MemoryManager(RadioSession& session, std::string stationFile, QObject* parent)
    : QObject(parent), m_session(session), m_stationFile(std::move(stationFile)) {
    if (const MemoryLayout* layout = session.memoryLayout())
        m_book = std::make_unique<MemoryBook>(*layout);
    connect(&session, &RadioSession::linkChanged, this, &MemoryManager::resumeWhenBack);
    m_lookAgain.setInterval(kLookAgainMs);
    connect(&m_lookAgain, &QTimer::timeout, this, &MemoryManager::resumeWhenBack);
}

MemoryManager::~MemoryManager() {
    *m_alive = false;
}

void MemoryManager::readAll() {
    if (!available())
        return;
    std::vector<int> channels;
    for (int n = 1; n <= m_book->layout().lastChannel(); ++n)
        channels.push_back(n);
    readChannels(std::move(channels));
}

void MemoryManager::readChannels(std::vector<int> channels) {
    if (!available() || reading())
        return;
    m_toRead.assign(channels.begin(), channels.end());
    m_readTotal = static_cast<int>(m_toRead.size());
    emit readProgress(0, m_readTotal);
    readNext();
}

void MemoryManager::cancelRead() {
    if (!reading())
        return;
    m_toRead.clear();
    if (!m_readOut)
        emit readFinished(false);
}

// The next channel goes to the worker only once the last one's answer is in: operations asked
// meanwhile are already queued before it.
void MemoryManager::readNext() {
    if (m_readOut || m_waiting)
        return;
    if (m_toRead.empty()) {
        emit readFinished(true);
        return;
    }
    const int channel = m_toRead.front();
    m_readOut = true;
    m_session.readMemory(channel, [this, alive = m_alive](const MemoryReading& reading) {
        if (!*alive)
            return;
        m_readOut = false;
        if (m_toRead.empty()) { // cancelled while this one was out
            emit readFinished(false);
            return;
        }
        // No answer: asked again until the link has had the time to find the radio silent (a
        // line that went), and while it is silent, whenever the line is up, until it answers.
        // Only a channel that goes unanswered by a radio that answers is shown so.
        if (reading.problem == kNoAnswer) {
            if (!m_unanswered.isValid())
                m_unanswered.start();
            if (!m_session.radioAnswering()) {
                waitForRadio();
                return;
            }
            if (m_unanswered.elapsed() < kSilenceFoundMs) {
                readNext();
                return;
            }
        }
        m_unanswered.invalidate();
        m_toRead.pop_front();
        m_book->takeReading(reading);
        emit channelChanged(reading.channel);
        emit readProgress(m_readTotal - static_cast<int>(m_toRead.size()), m_readTotal);
        readNext();
    });
}

bool MemoryManager::backUpOnce() {
    if (!m_backupPath.isEmpty())
        return true;
    const QString path = MemoryBackupPath(m_stationFile, *m_book, QDateTime::currentDateTime());
    if (const QString why = WriteMemoryBackup(path, *m_book); !why.isEmpty()) {
        emit backupFailed(why);
        return false;
    }
    m_backupPath = path;
    emit backupWritten(path);
    return true;
}

bool MemoryManager::writeChanged(std::vector<int> channels) {
    if (!available() || writing())
        return false;
    if (channels.empty())
        channels = m_book->changedChannels();
    std::erase_if(channels, [this](int n) {
        const MemoryRow* row = m_book->row(n);
        return row == nullptr || !row->changed();
    });
    if (channels.empty()) {
        emit writeFinished(true);
        return true;
    }
    if (!backUpOnce())
        return false;
    m_toWrite.assign(channels.begin(), channels.end());
    m_writeTotal = static_cast<int>(m_toWrite.size());
    m_allAccepted = true;
    emit writeProgress(0, m_writeTotal);
    writeNext();
    return true;
}

void MemoryManager::writeNext() {
    if (m_writeOut || m_waiting)
        return;
    if (m_toWrite.empty()) {
        emit writeFinished(m_allAccepted);
        return;
    }
    if (!lineUp() || m_session.link().radioSilent()) {
        waitForRadio();
        return;
    }
    const int channel = m_toWrite.front();
    m_writeOut = true;
    m_session.writeMemory(
        channel, *m_book->row(channel)->edit,
        [this, alive = m_alive](const MemoryWriteOutcome& outcome) {
            if (!*alive)
                return;
            m_writeOut = false;
            // The line went under it: the edit waits for the radio.
            if (outcome.problem == kNotAcknowledged && !m_session.radioAnswering()) {
                waitForRadio();
                return;
            }
            m_toWrite.pop_front();
            m_book->takeWrite(outcome.channel, outcome.accepted, outcome.problem);
            m_allAccepted = m_allAccepted && outcome.accepted;
            emit channelChanged(outcome.channel);
            emit writeProgress(m_writeTotal - static_cast<int>(m_toWrite.size()), m_writeTotal);
            writeNext();
        });
}

void MemoryManager::waitForRadio() {
    m_waiting = true;
    m_lookAgain.start();
    emit waitingForRadio();
}

bool MemoryManager::lineUp() const {
    const RadioLink& link = m_session.link();
    return link.isOpen() && link.problem().empty() && link.lineDown().empty();
}

// A silent radio is asked again (a read) whenever the line is up: its answer is what ends the
// silence. A write waits until the radio has answered.
void MemoryManager::resumeWhenBack() {
    if (!m_waiting || !lineUp())
        return;
    const bool reads = !m_toRead.empty();
    if (!reads && m_session.link().radioSilent())
        return;
    m_waiting = false;
    m_lookAgain.stop();
    m_unanswered.invalidate();
    if (reads)
        readNext();
    else
        writeNext();
}

void MemoryManager::clearChannel(int channel) {
    if (available())
        m_book->setEdit(channel, std::nullopt);
    emit channelChanged(channel);
}

bool MemoryManager::storeVfo(int channel) {
    const RadioState state = m_session.status();
    const MemoryRow* row = available() ? m_book->row(channel) : nullptr;
    if (row == nullptr || state.radioFreqMHz <= 0.0)
        return false;
    MemoryChannel stored;
    if (const auto held = row->contents())
        stored.name = held->name;
    stored.main.hz = std::llround(state.radioFreqMHz * 1e6);
    const int code = ModeCodeForIndex(state.modeIndex);
    if (code >= 0)
        stored.main.mode = static_cast<std::uint8_t>(code);
    stored.main.filter = state.narrow ? kFilterNarrow : kFilterNormal;
    stored.main.data = state.dataMode ? 0x01 : 0x00;
    stored.sub = stored.main;
    if (!MemoryChannelMisfit(m_book->layout(), m_session.link().model(), stored).empty())
        return false;
    m_book->setEdit(channel, stored);
    emit channelChanged(channel);
    return true;
}

void MemoryManager::recall(int channel) {
    if (available() && channel >= 1 && channel <= m_book->layout().channels)
        m_session.recallMemory(channel);
}
