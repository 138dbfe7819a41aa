// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_server.h"

#include "server/server_settings.h"
#include "ui/orvex3_dlg.h"

WindowServer::WindowServer(COrvex3Dlg& window, RadioSession& session)
    : m_window(window), m_control(session), m_server(m_control) {
    // The link and the server each have their say, whichever changes.
    QObject::connect(&m_server, &RigServer::stateChanged, &window,
                     [this](const RigServerState& state) {
                         m_window.SetCaptionTail(ServerCaptionTail(state));
                         m_window.ShowServerState(state);
                     });
    window.AttachServer(this);
}

WindowServer::~WindowServer() {
    m_window.AttachServer(nullptr);
    QObject::disconnect(&m_server, nullptr, &m_window, nullptr);
    m_server.close();
}

QString WindowServer::start(const ServerSettings& settings) {
    m_settings = settings;
    return StartRigServer(m_server, settings);
}

QString ServerCaptionTail(const RigServerState& state) {
    if (state.failed())
        return QStringLiteral("rigctl server not running: %1: %2").arg(state.where, state.problem);
    if (state.warning())
        return state.text();
    return {};
}
