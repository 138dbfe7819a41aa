// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Whether the window has somewhere to go: a platform the operator chose (-platform, or
// QT_QPA_PLATFORM), or a display for the default one (DISPLAY or WAYLAND_DISPLAY).
bool DisplayFound(const QStringList& arguments);

// Says that no display was found, and why, and names the ways that work.
QString NoDisplayMessage(const QString& reason);

// Says that the platform plugin chosen (-platform or QT_QPA_PLATFORM) is not there, with the
// ones Qt has, when it named them.
QString MissingPlatformMessage(const QString& plugin, const QString& available);

// While it lives, a fatal error from Qt (its platform plugin could not start, e.g. DISPLAY names
// a display that is gone) ends the process with NoDisplayMessage (MissingPlatformMessage for a
// platform plugin that is not there) and kExitNoDisplay instead of an
// abort and a core dump. Meant for the construction of the application object only.
class PlatformStartGuard {
  public:
    PlatformStartGuard();
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;
};

inline constexpr int kExitNoDisplay = 1;
