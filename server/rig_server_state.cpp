// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/rig_server_state.h"

QString RigServerState::text() const {
    if (!enabled)
        return QStringLiteral("rigctl off");
    if (!listening)
        return QStringLiteral("rigctl not running: %1: %2").arg(where, problem);
    QString text = QStringLiteral("rigctl %1").arg(where);
    if (clients > 0)
        text += clients == 1 ? QStringLiteral(", 1 client")
                             : QStringLiteral(", %1 clients").arg(clients);
    if (password)
        text += QStringLiteral(", %1 logged in").arg(loggedIn);
    if (beyondLoopback && allowList)
        text += QStringLiteral(", allow-list");
    else if (exposed())
        text += QStringLiteral(", open to the network");
    return text;
}
