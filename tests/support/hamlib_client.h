// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Hamlib's own command-line client, rigctl, as NET rigctl (model 2): a client of the network
// server that nobody here wrote. Everything it does is waited for with the caller's event loop
// running, so a server on the test's own thread keeps answering.
class HamlibClient {
  public:
    // Empty when rigctl is not installed (Debian package libhamlib-utils).
    static QString program();
    // The test command needs rigctl (scripts/setup.sh installs it or stops), so a test that runs
    // it fails without it: QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing).
    static bool installed() { return !program().isEmpty(); }
    static constexpr const char* kMissing =
        "rigctl is not installed: the Debian package libhamlib-utils, which scripts/setup.sh "
        "installs";

    // Opens "rigctl -m 2 -r 127.0.0.1:port", types each command with a pause after it, then
    // "q", and returns everything rigctl printed. Its own cache is turned off first, so every
    // read goes to the server. Empty with a warning when rigctl did not end within the time.
    static QString run(quint16 port, const QStringList& commands, int pauseMs = 150);
    // The same, to the server at this address ("192.0.2.1", "[2001:db8::1]").
    static QString runAt(const QString& host, quint16 port, const QStringList& commands,
                         int pauseMs = 150);

    // The values rigctl printed after "Key: " (for example "Frequency"), in order.
    static QStringList values(const QString& output, const QString& key);
};
