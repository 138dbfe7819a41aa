// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"
#include "app/memories_command.h"
#include "app/no_display.h"
#include "app/orvex3_app.h"

#include <cstdio>
#include <optional>

namespace {

QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

void Print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

// The command line is read before the application object exists: help, the version and a bad
// option need no display, and nothing is opened for them.
int main(int argc, char** argv) {
    const QStringList arguments = ArgumentsOf(argc, argv);
    const ParsedCommandLine commandLine = ParseCommandLine(arguments);
    switch (commandLine.action) {
    case CommandLineAction::ShowHelp:
        Print(stdout, CommandLineHelp());
        return 0;
    case CommandLineAction::ShowVersion:
        Print(stdout, VersionLine() + QLatin1Char('\n'));
        return 0;
    case CommandLineAction::ShowRigctlSecret: {
        QString why;
        const QString secret = RigctlSecretLine(why);
        if (secret.isEmpty()) {
            Print(stderr, QStringLiteral("orvex3: no rigctl secret: %1\n").arg(why));
            return 1;
        }
        Print(stdout, secret);
        return 0;
    }
    case CommandLineAction::Fail:
        Print(stderr, QStringLiteral("orvex3: %1\n\n%2").arg(commandLine.error, CommandLineHelp()));
        return kExitBadCommandLine;
    case CommandLineAction::Memories:
        return RunMemoriesCommand(argc, argv, commandLine.options);
    case CommandLineAction::Run:
        break;
    }
    if (!DisplayFound(arguments)) {
        Print(stderr,
              NoDisplayMessage(QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set")));
        return kExitNoDisplay;
    }

    std::optional<PlatformStartGuard> guard(std::in_place);
    COrvex3App theApp(argc, argv);
    guard.reset();
    theApp.InitInstance(commandLine.options);
    return 0;
}
