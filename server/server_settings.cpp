// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/server_settings.h"

#include "platform/settings.h"
#include "server/rig_server.h"

#include <QHostAddress>

ServerSettings ReadServerSettings() {
    ServerSettings settings;
    settings.enabled =
        GetProfileInt(kSettingsSection, kServerEnabledEntry, kDefaultServerEnabled ? 1 : 0) != 0;
    settings.address = GetProfileString(kSettingsSection, kServerAddressEntry, settings.address);
    settings.port = GetProfileInt(kSettingsSection, kServerPortEntry, settings.port);
    return settings;
}

QString StartRigServer(RigServer& server, const ServerSettings& settings) {
    server.close();
    if (!settings.enabled)
        return QStringLiteral("rigctl server off");
    const QString name = QString::fromStdString(settings.address).trimmed();
    const QString where = QStringLiteral("%1:%2").arg(name).arg(settings.port);
    const QString notRunning = QStringLiteral("rigctl server not running: %1: %2").arg(where);
    QHostAddress address;
    if (name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        address = QHostAddress::LocalHost;
    else if (!address.setAddress(name))
        return notRunning.arg(QStringLiteral("not an IP address"));
    if (settings.port < 0 || settings.port > 65535)
        return notRunning.arg(QStringLiteral("not a port number"));
    if (!server.listen(address, static_cast<quint16>(settings.port)))
        return notRunning.arg(server.errorString());
    return QStringLiteral("rigctl server on %1:%2").arg(name).arg(server.port());
}
