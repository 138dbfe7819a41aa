// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "memories/memory_book.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <memory>
#include <string>
#include <vector>

class RadioSession;

// Reads and writes the radio's memory channels through the radio session, one channel an
// operation, so that the window, the server and the operator's other operations go on between
// two channels. The book keeps what was read and edited: when the line goes or the radio falls
// silent, a read pauses and goes on where it stopped once the radio answers again, and writes
// wait for it the same way. A channel the radio refuses or does not acknowledge keeps its edit,
// with the reason, until written again on the operator's asking. Before the session's first
// write the channels as read go to a dated backup file beside the station file. Lives on the
// session's thread.
class MemoryManager : public QObject {
    Q_OBJECT
  public:
    MemoryManager(RadioSession& session, std::string stationFile, QObject* parent = nullptr);
    ~MemoryManager() override;

    // False for a radio whose memory layout is not known: it has no book, and nothing is sent.
    bool available() const { return m_book != nullptr; }
    MemoryBook& book() { return *m_book; }
    const MemoryBook& book() const { return *m_book; }

    // Every channel, one after the other; those asked (in order) with readChannels().
    void readAll();
    void readChannels(std::vector<int> channels);
    void cancelRead();
    bool reading() const { return !m_toRead.empty(); }

    // Writes the channels given (all that changed when none are given), each only if changed,
    // the backup first on the session's first write. False when nothing could start (the
    // backup failed: then nothing is written).
    bool writeChanged(std::vector<int> channels = {});
    bool writing() const { return !m_toWrite.empty(); }
    // Edits, written by writeChanged(): the channel emptied, or given the VFO's frequency, mode,
    // filter and data mode as the radio last reported them (its name kept). False when the
    // radio has reported no frequency yet, or the channel could not hold what it reported.
    void clearChannel(int channel);
    bool storeVfo(int channel);
    // Tunes the channel with the program's memory recall (channels 1 to 99).
    void recall(int channel);

    // The backup written before the first write (empty until then).
    const QString& backupPath() const { return m_backupPath; }

  signals:
    void readProgress(int done, int total);
    void readFinished(bool complete);
    void channelChanged(int channel);
    void writeProgress(int done, int total);
    void writeFinished(bool allAccepted);
    // Why the backup, and so the write, could not go ahead; or where the backup went.
    void backupFailed(const QString& why);
    void backupWritten(const QString& path);
    // The radio fell silent or the line went: the read or the writes wait for it.
    void waitingForRadio();

  private:
    void readNext();
    void writeNext();
    void resumeWhenBack();
    void waitForRadio();
    // The port is open and has not failed (the radio may still be silent).
    bool lineUp() const;
    bool backUpOnce();

    RadioSession& m_session;
    std::string m_stationFile;
    std::unique_ptr<MemoryBook> m_book;
    std::deque<int> m_toRead;
    int m_readTotal = 0;
    bool m_readOut = false; // a channel's read is with the worker
    // Since when the channel at the front has gone unanswered (invalid while it has not).
    QElapsedTimer m_unanswered;
    std::deque<int> m_toWrite;
    int m_writeTotal = 0;
    bool m_writeOut = false;
    bool m_allAccepted = true;
    bool m_waiting = false;
    // While waiting: the link is looked at again now and then, as well as when it changes.
    QTimer m_lookAgain;
    QString m_backupPath;
    // Cleared when the manager goes: answers still on their way find nobody to tell.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
