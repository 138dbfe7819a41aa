#include "app/no_display.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler g_previousHandler = nullptr;

bool ChoosesPlatform(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("-platform")) ||
           arguments.contains(QStringLiteral("--platform"));
}

void PrintError(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

void ExitOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (g_previousHandler != nullptr) {
            g_previousHandler(type, context, message);
        } else {
            PrintError(qFormatLogMessage(type, context, message) + QLatin1Char('\n'));
        }
        return;
    }
    QString reason = QStringLiteral("Qt's display platform could not start");
    if (const QByteArray display = qgetenv("DISPLAY"); !display.isEmpty()) {
        reason =
            QStringLiteral("DISPLAY=%1 could not be opened").arg(QString::fromLocal8Bit(display));
    }
    PrintError(NoDisplayMessage(reason));
    std::_Exit(kExitNoDisplay);
}

} // namespace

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

PlatformStartGuard::PlatformStartGuard() {
    g_previousHandler = qInstallMessageHandler(ExitOnFatal);
}

PlatformStartGuard::~PlatformStartGuard() {
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
}
