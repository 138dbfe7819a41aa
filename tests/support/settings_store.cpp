// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/settings_store.h"

#include "platform/port_names.h"
#include "platform/settings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Points the process's settings at a temporary folder and writes the entries a test needs there.
// UseTemporarySettings has to run first: the Save functions do not call it themselves, while
// SettingsFilePath and ClearSettings do.
constexpr int kSimPortIndex = 4; // COM5

} // namespace

QString UseTemporarySettings() {
    // Static, so the folder lasts until the process exits and is then removed with its contents.
    static QTemporaryDir folder;
    // The initialiser of a static runs once, so later calls only return the path.
    static const bool set = [] {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        return true;
    }();
    (void)set;
    return folder.path();
}

QString SettingsFilePath() {
    return UseTemporarySettings() + QStringLiteral("/OrvexRadioCntl/orvex3.conf");
}

void ClearSettings() {
    // Redirects first, so that the clear below cannot reach the user's own settings.
    UseTemporarySettings();
    QSettings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication))
        .clear();
}

void SaveConnection(int portIndex, int baudIndex, const std::string& radioRow) {
    WriteProfileInt(kSettingsSection, "port", portIndex);
    WriteProfileInt(kSettingsSection, "baud", baudIndex);
    WriteProfileString(kSettingsSection, "radio", radioRow);
}

void SavePortDevice(int portIndex, const std::string& device) {
    WriteProfileString(kPortsSection, ComPortName(portIndex), device);
}

// The same index goes to both calls, so the saved port and the "Ports" entry naming its device
// agree.
void SaveConnectionToSim(const QString& device, const std::string& radioRow, int baudIndex) {
    SaveConnection(kSimPortIndex, baudIndex, radioRow);
    SavePortDevice(kSimPortIndex, device.toStdString());
}

void SavePolling(bool on, int intervalMs) {
    WriteProfileInt(kSettingsSection, "poll", on ? 1 : 0);
    WriteProfileInt(kSettingsSection, "pollMs", intervalMs);
}
