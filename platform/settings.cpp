// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings.h"

#include <QSettings>
#include <QString>

namespace {

// Organisation and application are given explicitly, so no application object is needed.
QSettings OpenStore() {
    // QSettings cannot be copied; returning the unnamed object works because it is built directly
    // in the caller.
    return QSettings(QString::fromLatin1(kSettingsOrganisation),
                     QString::fromLatin1(kSettingsApplication));
}

// The slash is QSettings' group separator, so section "OrvexRadioCntl" with entry "port" is stored
// as port inside that group.
QString KeyFor(const std::string& section, const std::string& entry) {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(entry);
}

} // namespace

int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) {
    const QVariant value = OpenStore().value(KeyFor(section, entry));
    if (!value.isValid()) {
        return defaultValue;
    }
    bool ok = false;
    // Going through text reads a stored number and a stored string alike: " 7 " gives 7, while
    // "7x" or a value too big for int clears ok.
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : defaultValue;
}

std::string GetProfileString(const std::string& section, const std::string& entry,
                             const std::string& defaultValue) {
    const QVariant value = OpenStore().value(KeyFor(section, entry));
    // Only an absent entry gives the default; one stored as empty text comes back empty.
    if (!value.isValid()) {
        return defaultValue;
    }
    return value.toString().toStdString();
}

void WriteProfileInt(const std::string& section, const std::string& entry, int value) {
    // The temporary store is destroyed at the end of this statement, which writes the change out.
    OpenStore().setValue(KeyFor(section, entry), value);
}

void WriteProfileString(const std::string& section, const std::string& entry,
                        const std::string& value) {
    OpenStore().setValue(KeyFor(section, entry), QString::fromStdString(value));
}
