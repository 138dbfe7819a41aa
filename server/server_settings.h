// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "server/rigctl_gate.h"

#include <QString>

#include <string>

class RigServer;

// The settings entries of the network server, in the program's settings section. The server is
// on by default and listens on this computer only; another address is used only when named.
inline constexpr const char* kServerEnabledEntry = "rigctlServer"; // 1 on, 0 off
inline constexpr const char* kServerAddressEntry = "rigctlAddress";
inline constexpr const char* kServerPortEntry = "rigctlPort";
// Networks other computers may connect from, in CIDR form and separated by commas or blanks
// ("192.168.1.0/24, fd00::/8"); empty lets every computer that reaches the address connect.
// This computer itself is always let in.
inline constexpr const char* kServerAllowEntry = "rigctlAllow";
// The password clients log in with (1 to 64 bytes); empty asks for no login. It is read only to
// make the secret clients send (RigctlSecretOf()), and never logged.
inline constexpr const char* kServerPasswordEntry = "rigctlPassword";
// Milliseconds a connection has to log in, at most the protocol's 30 s (shorter for tests).
inline constexpr const char* kServerLoginMsEntry = "rigctlLoginMs";

inline constexpr bool kDefaultServerEnabled = true;
inline constexpr const char* kDefaultServerAddress = "127.0.0.1";
inline constexpr int kDefaultServerPort = 4532; // the protocol's usual port

struct ServerSettings {
    bool enabled = kDefaultServerEnabled;
    std::string address = kDefaultServerAddress;
    int port = kDefaultServerPort;
    std::string allow;
    std::string password;
    int loginMs = static_cast<int>(kRigctlLoginMs);

    bool operator==(const ServerSettings&) const = default;
};

ServerSettings ReadServerSettings();
// Writes the entries whose value differs from before (the values read, or shown to the
// operator), so that what a run was given on its command line is never saved by the way.
void SaveChangedServerSettings(const ServerSettings& before, const ServerSettings& after);
// Why the server could not listen as these settings ask, before it tries: "not an IP address",
// "not a port number", "rigctlAllow is not a network: 192.168.1/33"; empty when they are good or
// the server is off.
QString ServerSettingsProblem(const ServerSettings& settings);

// The secret of the password setting, for clients to log in with; empty with why when the
// setting is empty or not 1 to 64 bytes.
std::string SecretOfSettings(const ServerSettings& settings, QString& why);

// Starts the server as the settings ask and returns one line that says how it went, for the
// log: "rigctl server on 127.0.0.1:4532", "rigctl server off", or "rigctl server not running:
// 127.0.0.1:4532: The bound address is already in use". The server's state() says the same
// for the window. A password that cannot be one keeps the server from running rather than
// letting it run without a login. An address of "0.0.0.0" listens on every IPv4 address, "::" on
// every address of both families.
QString StartRigServer(RigServer& server, const ServerSettings& settings);
