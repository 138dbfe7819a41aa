// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/command_line.h"

#include <QApplication>

class COrvex3Dlg;

// The application: names the settings store, runs the main window modally and ends when the
// window has been quit. There is no message loop of its own.
class COrvex3App : public QApplication {
    Q_OBJECT
  public:
    COrvex3App(int& argc, char** argv);

    // Returns once the window's modal run is over, and the program ends. The options of the
    // command line override the settings for this run.
    void InitInstance(const RunOptions& options = {});

  private:
    // SIGTERM, SIGINT or SIGHUP: the program ends as Quit ends it.
    void OnQuitSignal();
    void CancelDialogsThenQuit();

    COrvex3Dlg* m_window = nullptr; // from the end of its construction to the end of its run
    bool m_quitSignalled = false;
};
