// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "server/rig_server.h"
#include "server/server_settings.h"
#include "server/session_rig_control.h"

#include <QString>

class COrvex3Dlg;
class RadioSession;

// The network server beside the main window: other programs reach the radio through the
// window's radio session, and the window's caption tells when the server could not start. Made
// after the window and destroyed before it; the window knows it meanwhile, to start it again on
// the settings its dialog gives.
class WindowServer {
  public:
    WindowServer(COrvex3Dlg& window, RadioSession& session);
    ~WindowServer();
    WindowServer(const WindowServer&) = delete;
    WindowServer& operator=(const WindowServer&) = delete;

    // Starts listening as the settings ask and returns how that went. A server that cannot
    // start leaves the window working and its caption saying why.
    QString start(const ServerSettings& settings);
    // What it was last started on (the run's command line included).
    const ServerSettings& settings() const { return m_settings; }
    RigServer& server() { return m_server; }

  private:
    COrvex3Dlg& m_window;
    SessionRigControl m_control;
    RigServer m_server;
    ServerSettings m_settings;
};

// What the caption says of the server after the link's words: why it is not running, or that
// it listens beyond this computer without an allow-list; nothing while all is well.
QString ServerCaptionTail(const RigServerState& state);
