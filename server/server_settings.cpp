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

void SaveChangedServerSettings(const ServerSettings& before, const ServerSettings& after) {
    if (after.enabled != before.enabled)
        WriteProfileInt(kSettingsSection, kServerEnabledEntry, after.enabled ? 1 : 0);
    if (after.address != before.address)
        WriteProfileString(kSettingsSection, kServerAddressEntry, after.address);
    if (after.port != before.port)
        WriteProfileInt(kSettingsSection, kServerPortEntry, after.port);
    if (after.allow != before.allow)
        WriteProfileString(kSettingsSection, kServerAllowEntry, after.allow);
    if (after.password != before.password)
        WriteProfileString(kSettingsSection, kServerPasswordEntry, after.password);
    if (after.loginMs != before.loginMs)
        WriteProfileInt(kSettingsSection, kServerLoginMsEntry, after.loginMs);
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

QString ServerSettingsProblem(const ServerSettings& settings) {
    if (!settings.enabled)
        return {};
    bool isAddress = false;
    ListenAddress(QString::fromStdString(settings.address).trimmed(), isAddress);
    if (!isAddress)
        return QStringLiteral("not an IP address");
    if (settings.port < 0 || settings.port > 65535)
        return QStringLiteral("not a port number");
    QString bad;
    ParseAllowList(QString::fromStdString(settings.allow), bad);
    if (!bad.isEmpty())
        return QStringLiteral("%1 is not a network: %2").arg(kServerAllowEntry, bad);
    QString why;
    if (!settings.password.empty() && SecretOfSettings(settings, why).empty())
        return why;
    return {};
}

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
    if (const QString problem = ServerSettingsProblem(settings); !problem.isEmpty())
        return notRunning(problem);
    bool isAddress = false;
    const QHostAddress address = ListenAddress(name, isAddress);
    QString bad;
    server.setAllowList(ParseAllowList(QString::fromStdString(settings.allow), bad));
    QString why;
    server.setLogin(SecretOfSettings(settings, why), settings.loginMs);
    if (!server.listen(address, static_cast<quint16>(settings.port)))
        return notRunning(server.errorString());
    return QStringLiteral("rigctl server on %1:%2").arg(name).arg(server.port());
}
