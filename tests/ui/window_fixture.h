#pragma once

#include "tests/support/settings_store.h"
#include "tests/support/transcript.h"
#include "ui/orvex3_dlg.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The main window under test, talking to a recording port instead of a radio.
//
// Each fixture starts from fresh shared state with the radio at 0x48, puts the Transcript's
// recording port into g_hComm and its recorder into the pause hook (so pauses are recorded, not
// slept), and runs in a working directory of its own, where "freqs.txt" is read and written.
// The settings store is the test process's temporary one (tests/support/settings_store.h):
// UseTemporarySettings() before anything reads settings.
//
//     WindowFixture f;
//     f.writeStationFile({"..."});            // optional, before open()
//     COrvex3Dlg& w = f.open();               // constructed, opened, shown
//     f.transcript().clear();
//     QTest::mouseClick(&w.m_rbFm, Qt::LeftButton);
//     QCOMPARE(f.transcript().events(), (QStringList{"FE FE 48 E0 06 05 FD"}));
class WindowFixture {
  public:
    WindowFixture();
    ~WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    // Builds the window without connecting (the recording port is the radio), runs its opening
    // sequence and shows it. The opening frames stay in the transcript.
    COrvex3Dlg& open();
    // Builds the window only (no opening, not shown). ConnectRadio runs the real connection
    // from the settings store (and the Set Serial Port dialog when it fails).
    COrvex3Dlg&
    construct(COrvex3Dlg::Connection connection = COrvex3Dlg::Connection::KeepCurrentPort);
    COrvex3Dlg& window() { return *m_window; }
    bool isOpen() const { return m_window != nullptr; }
    // Destroys the window (the reader is joined).
    void destroy();

    Transcript& transcript() { return *m_transcript; }
    QString workDir() const { return m_workDir.path(); }
    // Writes lines with CR LF, Latin-1, to freqs.txt in the working directory.
    void writeStationFile(const QStringList& lines) const;
    QByteArray readStationFile() const;

  private:
    QTemporaryDir m_workDir;
    QString m_previousDir;
    std::unique_ptr<Transcript> m_transcript;
    std::unique_ptr<COrvex3Dlg> m_window;
};
