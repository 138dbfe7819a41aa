// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

inline constexpr bool kDefaultServerEnabled = true;
inline constexpr const char* kDefaultServerAddress = "127.0.0.1";
inline constexpr int kDefaultServerPort = 4532; // the protocol's usual port

struct ServerSettings {
    bool enabled = kDefaultServerEnabled;
    std::string address = kDefaultServerAddress;
    int port = kDefaultServerPort;
    std::string allow;
};

ServerSettings ReadServerSettings();

// Starts the server as the settings ask and returns one line that says how it went, for the
// log: "rigctl server on 127.0.0.1:4532", "rigctl server off", or "rigctl server not running:
// 127.0.0.1:4532: The bound address is already in use". The server's state() says the same
// for the window. An address of "0.0.0.0" listens on every IPv4 address, "::" on every address
// of both families.
QString StartRigServer(RigServer& server, const ServerSettings& settings);
