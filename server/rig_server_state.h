// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the network server is doing, for the window to show at all times.
struct RigServerState {
    bool enabled = false;
    bool listening = false;
    // "127.0.0.1:4532": where it listens, or where it was asked to.
    QString where;
    // Why it is not listening while it is on; empty otherwise.
    QString problem;
    int clients = 0;
    // It takes connections from other computers.
    bool beyondLoopback = false;
    // Connections are taken only from the networks of the rigctlAllow setting.
    bool allowList = false;
    // Clients log in with the secret of the rigctlPassword setting.
    bool password = false;
    // Clients logged in, while a login is asked for.
    int loggedIn = 0;
    // Said once, the first time it happens: why a client's transmission was refused.
    QString note;

    // "rigctl 127.0.0.1:4532, 2 clients", "rigctl 0.0.0.0:4532, 2 clients, 1 logged in",
    // "rigctl off", or "rigctl not running: 127.0.0.1:4532: The bound address is already in use".
    QString text() const;
    // Worth the operator's attention: open to every computer that reaches this one, or not
    // running although it is on.
    bool warning() const { return exposed() || failed(); }
    // Listening beyond this computer with neither a password nor an allow-list.
    bool exposed() const { return listening && beyondLoopback && !allowList && !password; }
    bool failed() const { return enabled && !listening; }

    bool operator==(const RigServerState&) const = default;
};
