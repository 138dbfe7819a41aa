// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/radio_session.h"
#include "server/server_settings.h"
#include "tests/support/settings_store.h"
#include "tests/support/transcript.h"
#include "ui/orvex3_dlg.h"
#include "ui/window_server.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The main window under test, talking to a recording port instead of a radio.
//
// Each fixture holds a Transcript, whose link goes to a radio at radioAddress over a recording
// port and whose recorder is in the pause hook (so pauses are recorded, not slept); the window is
// built on that link. It runs in a working directory of its own, where "freqs.txt" is read and
// written. Its radio session waits for each operation, so that a handler returns once its frames
// are out and the controls show what the radio session told, as a window that waited for the
// radio would. The settings store is the test process's temporary one
// (tests/support/settings_store.h): UseTemporarySettings() before anything reads settings.
//
//     WindowFixture f;
//     f.writeStationFile({"..."});            // optional, before open()
//     COrvex3Dlg& w = f.open();               // constructed, opened, shown
//     f.transcript().clear();
//     QTest::mouseClick(&w.m_rbFm, Qt::LeftButton);
//     QCOMPARE(f.transcript().events(), (QStringList{"FE FE 48 E0 06 05 FD"}));
class WindowFixture {
  public:
    explicit WindowFixture(std::uint8_t radioAddress = 0x48);
    ~WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    // How the window's link is set up: the recording port as the radio, or the program's own
    // connection from the settings store (and the Set Serial Port dialog when it fails).
    enum class Link { Recording, FromSettings };

    // Builds the window (on the recording port, or connected from the settings), runs its
    // opening sequence and shows it. The opening frames stay in the transcript.
    COrvex3Dlg& open(Link link = Link::Recording);
    // Builds the window only (no opening, not shown).
    COrvex3Dlg& construct(Link link = Link::Recording);
    COrvex3Dlg& window() { return *m_window; }
    bool isOpen() const { return m_window != nullptr; }
    RadioSession& session() { return *m_session; }
    // Starts the window's rigctl server on a free port (so that runs side by side never meet),
    // with the other settings given; returns the port, 0 when it could not listen. Stopped
    // before the window goes.
    quint16 startServer(ServerSettings settings = {});
    WindowServer* server() { return m_server.get(); }
    // Destroys the window and its session (the worker is joined).
    void destroy();

    Transcript& transcript() { return *m_transcript; }
    RadioLink& link() { return m_transcript->link(); }
    QString workDir() const { return m_workDir.path(); }
    // Writes lines with CR LF, Latin-1, to freqs.txt in the working directory.
    void writeStationFile(const QStringList& lines) const;
    QByteArray readStationFile() const;

  private:
    QTemporaryDir m_workDir;
    QString m_previousDir;
    std::unique_ptr<Transcript> m_transcript;
    std::unique_ptr<RadioSession> m_session;
    std::unique_ptr<COrvex3Dlg> m_window;
    std::unique_ptr<WindowServer> m_server;
};

// The radio worker's first reading of the radio's other controls is done: each control the
// radio has is known or refused. The reading starts once the line has had no operation for a
// while, so a test that compares the frames of a quiet line waits for it first.
bool ControlsFirstReadDone(const RadioSession& session);

// Quits the window as the operator's Quit does (its last frames still reach a radio that
// listens), then stops the simulator; either may already be gone.
template <class Simulator>
void CloseWindowThenSimulator(std::unique_ptr<WindowFixture>& fixture,
                              std::unique_ptr<Simulator>& simulator) {
    if (fixture && fixture->isOpen())
        fixture->window().OnQuit();
    fixture.reset();
    if (simulator)
        simulator->stop();
    simulator.reset();
}
