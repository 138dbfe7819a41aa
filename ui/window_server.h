#pragma once

#include "server/rig_server.h"
#include "ui/window_rig_control.h"

#include <QString>

class COrvex3Dlg;
struct ServerSettings;

// The network server of the main window: other programs reach the radio through the window's
// own operations. Made after the window and destroyed before it.
class WindowServer {
  public:
    explicit WindowServer(COrvex3Dlg& window);
    ~WindowServer();
    WindowServer(const WindowServer&) = delete;
    WindowServer& operator=(const WindowServer&) = delete;

    // Starts listening as the settings ask and returns how that went. A server that cannot
    // start leaves the window working and its caption saying why.
    QString start(const ServerSettings& settings);
    RigServer& server() { return m_server; }

  private:
    COrvex3Dlg& m_window;
    WindowRigControl m_control;
    RigServer m_server;
};

// What the caption says of the server after the link's words: why it is not running, or that
// it listens beyond this computer without an allow-list; nothing while all is well.
QString ServerCaptionTail(const RigServerState& state);
