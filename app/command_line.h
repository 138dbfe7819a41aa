// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/connection.h"
#include "server/server_settings.h"
#include "stations/station_file.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

// What the operator asked for on the command line for this one run. Every value here overrides
// the settings store for the run only and is not written back to it by itself (a connection the
// operator makes in Set Serial Port saves what that dialog shows); an absent value leaves the
// stored one in charge.
struct RunOptions {
    ConnectionOverrides connection;             // --device, --radio and --baud
    std::string stationFile = kStationFileName; // --stations: "freqs.txt" in the working folder
    std::optional<bool> rigctlServer;           // --rigctl on|off: the network server's switch
    std::optional<int> rigctlPort;              // --rigctl-port: the network server's TCP port
    // --memories-export / --memories-import FILE: the radio's memory channels to or from a
    // CHIRP CSV file, without the window; --yes lets the import write.
    std::optional<QString> memoriesExport;
    std::optional<QString> memoriesImport;
    bool memoriesYes = false;
};

enum class CommandLineAction { Run, ShowHelp, ShowVersion, ShowRigctlSecret, Memories, Fail };

struct ParsedCommandLine {
    CommandLineAction action = CommandLineAction::Run;
    RunOptions options;
    QString error; // what is wrong, for Fail
};

// Reads the program's arguments (the first is the program's name). Qt's own options such as
// "-platform vnc" or "-style fusion" are let through for QApplication to take.
ParsedCommandLine ParseCommandLine(const QStringList& arguments);

// The network server's settings as read from the store, with the run's --rigctl and
// --rigctl-port in their place.
ServerSettings WithRunOptions(ServerSettings saved, const RunOptions& options);

// The usage and option list that --help prints and a bad command line is followed by.
QString CommandLineHelp();
// "orvex3 1.0.0.1": what --version prints.
QString VersionLine();

// What --rigctl-secret prints: the secret of the saved rigctlPassword, for the operator to give
// to clients, with its line end; empty with why (on stderr, with status 1) when there is none.
// The password itself is never printed.
QString RigctlSecretLine(QString& why);

// The process's exit status for a command line that cannot be run.
inline constexpr int kExitBadCommandLine = 2;
