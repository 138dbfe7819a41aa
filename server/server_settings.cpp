// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/server_settings.h"

#include "platform/settings.h"
#include "server/rig_server.h"
#include "server/rigctl_secret.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <vector>

ServerSettings ReadServerSettings() {
    ServerSettings settings;
    settings.enabled =
        GetProfileInt(kSettingsSection, kServerEnabledEntry, kDefaultServerEnabled ? 1 : 0) != 0;
    settings.address = GetProfileString(kSettingsSection, kServerAddressEntry, settings.address);
    settings.port = GetProfileInt(kSettingsSection, kServerPortEntry, settings.port);
    settings.allow = GetProfileString(kSettingsSection, kServerAllowEntry, settings.allow);
    settings.password = GetProfileString(kSettingsSection, kServerPasswordEntry, {});
    const int loginMs = GetProfileInt(kSettingsSection, kServerLoginMsEntry, settings.loginMs);
    // Only ever shorter than the protocol's time.
    if (loginMs > 0 && loginMs < settings.loginMs)
        settings.loginMs = loginMs;
    return settings;
}

std::string SecretOfSettings(const ServerSettings& settings, QString& why) {
    if (settings.password.empty()) {
        why = QStringLiteral("%1 is not set").arg(QLatin1String(kServerPasswordEntry));
        return {};
    }
    auto secret = RigctlSecretOf(settings.password);
    if (!secret) {
        why = QStringLiteral("%1 is longer than %2 bytes")
                  .arg(QLatin1String(kServerPasswordEntry))
                  .arg(kRigctlPasswordMaxBytes);
        return {};
    }
    return *secret;
}

namespace {

// The networks of the allow setting; empty with the first entry that is not one.
std::vector<RigServer::Network> ParseAllowList(const QString& text, QString& bad) {
    std::vector<RigServer::Network> networks;
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    for (const QString& entry : text.split(separators, Qt::SkipEmptyParts)) {
        const auto network = QHostAddress::parseSubnet(entry);
        if (network.second < 0) {
            bad = entry;
            return {};
        }
        networks.push_back(network);
    }
    return networks;
}

QHostAddress ListenAddress(const QString& name, bool& ok) {
    ok = true;
    if (name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return QHostAddress::LocalHost;
    if (name == QLatin1String("::"))
        return QHostAddress::Any; // both families, as an operator naming every address means
    QHostAddress address;
    ok = address.setAddress(name);
    return address;
}

} // namespace

QString StartRigServer(RigServer& server, const ServerSettings& settings) {
    server.close();
    const QString name = QString::fromStdString(settings.address).trimmed();
    const QString where = QStringLiteral("%1:%2").arg(name).arg(settings.port);
    const auto notRunning = [&server, &where](const QString& why) {
        server.noteNotListening(where, why, true);
        return QStringLiteral("rigctl server not running: %1: %2").arg(where, why);
    };
    if (!settings.enabled) {
        server.noteNotListening(where, {}, false);
        return QStringLiteral("rigctl server off");
    }
    bool isAddress = false;
    const QHostAddress address = ListenAddress(name, isAddress);
    if (!isAddress)
        return notRunning(QStringLiteral("not an IP address"));
    if (settings.port < 0 || settings.port > 65535)
        return notRunning(QStringLiteral("not a port number"));
    QString bad;
    auto allow = ParseAllowList(QString::fromStdString(settings.allow), bad);
    if (!bad.isEmpty())
        return notRunning(QStringLiteral("%1 is not a network: %2").arg(kServerAllowEntry, bad));
    server.setAllowList(std::move(allow));
    QString why;
    std::string secret = SecretOfSettings(settings, why);
    if (secret.empty() && !settings.password.empty())
        return notRunning(why);
    server.setLogin(std::move(secret), settings.loginMs);
    if (!server.listen(address, static_cast<quint16>(settings.port)))
        return notRunning(server.errorString());
    return QStringLiteral("rigctl server on %1:%2").arg(name).arg(server.port());
}
