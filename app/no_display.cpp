// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/no_display.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

// Checks for a display before the start and turns Qt's abort over a failed platform into a
// readable message and an exit status. PlatformStartGuard puts ExitOnFatal in as Qt's message
// handler and later restores the one before it. A warning about a missing plugin is only
// remembered; the fatal message that follows picks the text and ends the process. A Qt message
// handler is a plain function with no context, so the state is file-wide and only one guard may
// live at a time.
QtMessageHandler g_previousHandler = nullptr;
// The platform plugin Qt said it could not find, before it gave up; empty when it found it.
QString g_missingPlugin;

// Qt's warning 'Could not find the Qt platform plugin "nosuch" in ""': the name in quotes.
QString MissingPluginIn(const QString& message) {
    static const QString kNotFound = QStringLiteral("Could not find the Qt platform plugin \"");
    if (!message.startsWith(kNotFound)) {
        return {};
    }
    // The search starts after the opening quote, which is part of kNotFound, so the first quote
    // found closes the name.
    const qsizetype end = message.indexOf(QLatin1Char('"'), kNotFound.size());
    return end < 0 ? QString() : message.mid(kNotFound.size(), end - kNotFound.size());
}

// "eglfs, minimal, offscreen, vnc, xcb" from Qt's fatal message, empty when it has no such list.
QString AvailablePluginsIn(const QString& message) {
    static const QString kAvailable = QStringLiteral("Available platform plugins are: ");
    const qsizetype start = message.indexOf(kAvailable);
    if (start < 0) {
        return {};
    }
    // Keeps the rest of that line only; a full stop at its end belongs to the sentence and not to
    // the last plugin's name.
    QString list = message.mid(start + kAvailable.size()).section(QLatin1Char('\n'), 0, 0);
    if (list.endsWith(QLatin1Char('.'))) {
        list.chop(1);
    }
    return list.trimmed();
}

bool ChoosesPlatform(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("-platform")) ||
           arguments.contains(QStringLiteral("--platform"));
}

void PrintError(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stderr);
    // std::_Exit, which follows in ExitOnFatal, need not flush any stream.
    std::fflush(stderr);
}

void ExitOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (const QString plugin = MissingPluginIn(message); !plugin.isEmpty()) {
            g_missingPlugin = plugin;
            return; // said in full below, when Qt gives up
        }
        if (g_previousHandler != nullptr) {
            g_previousHandler(type, context, message);
        } else {
            PrintError(qFormatLogMessage(type, context, message) + QLatin1Char('\n'));
        }
        return;
    }
    if (!g_missingPlugin.isEmpty()) {
        PrintError(MissingPlatformMessage(g_missingPlugin, AvailablePluginsIn(message)));
        // Returning from a fatal message would let Qt abort. std::_Exit leaves at once and runs no
        // destructors, which suits an application object that is only half constructed.
        std::_Exit(kExitNoDisplay);
    }
    QString reason = QStringLiteral("Qt's display platform could not start");
    // DisplayFound only tests that DISPLAY is set, so a display that cannot be opened first shows
    // up here.
    if (const QByteArray display = qgetenv("DISPLAY"); !display.isEmpty()) {
        reason =
            QStringLiteral("DISPLAY=%1 could not be opened").arg(QString::fromLocal8Bit(display));
    }
    PrintError(NoDisplayMessage(reason));
    std::_Exit(kExitNoDisplay);
}

} // namespace

// A chosen platform is enough without any display, since some, such as vnc and offscreen, need
// none.
bool DisplayFound(const QStringList& arguments) {
    return ChoosesPlatform(arguments) || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString NoDisplayMessage(const QString& reason) {
    return QStringLiteral(
               "orvex3: no display was found (%1), so the window cannot open.\n"
               "orvex3 opens its window:\n"
               "  - in a desktop session on this computer;\n"
               "  - over SSH with X forwarding: log in with ssh -X, then run orvex3;\n"
               "  - on a computer without a screen, through Qt's VNC platform: run\n"
               "    orvex3 -platform vnc, then connect a VNC viewer to port 5900 of that "
               "computer.\n")
        .arg(reason);
}

QString MissingPlatformMessage(const QString& plugin, const QString& available) {
    QString text = QStringLiteral("orvex3: Qt's platform plugin \"%1\" is not available, so the "
                                  "window cannot open.\n")
                       .arg(plugin);
    if (!available.isEmpty()) {
        text += QStringLiteral("The platforms this Qt has: %1.\n").arg(available);
    }
    return text + QStringLiteral("Without -platform (and QT_QPA_PLATFORM) orvex3 uses the "
                                 "desktop's own; -platform vnc serves the window over VNC.\n");
}

PlatformStartGuard::PlatformStartGuard() {
    // A name left from an earlier guard would otherwise be blamed for this start's failure.
    g_missingPlugin.clear();
    g_previousHandler = qInstallMessageHandler(ExitOnFatal);
}

PlatformStartGuard::~PlatformStartGuard() {
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
}
