// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_server.h"

#include "server/server_settings.h"
#include "ui/orvex3_dlg.h"

WindowServer::WindowServer(COrvex3Dlg& window, RadioSession& session)
    : m_window(window), m_caption(window.windowTitle()), m_control(session), m_server(m_control) {}

WindowServer::~WindowServer() {
    m_server.close();
}

QString WindowServer::start(const ServerSettings& settings) {
    const QString status = StartRigServer(m_server, settings);
    const bool failed = settings.enabled && !m_server.isListening();
    m_window.setWindowTitle(failed ? m_caption + QStringLiteral(" - ") + status : m_caption);
    return status;
}
