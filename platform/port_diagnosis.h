// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/serial_devices.h"

#include <string>
#include <vector>

// Why a serial device would not open, told the way an operator can act on it: the cable, the
// group to join (only one that may read and write the device; else its owner and mode, and a
// udev rule), the program that holds the port. The facts are gathered from the system
// (GatherPortFacts); the wording is a plain function of them, so that every case can be shown.

struct PortFacts {
    std::vector<SerialDevice> present; // the USB serial devices plugged in
    std::string kind;                  // what the path is when not a character device: "a
                                       // regular file", "a folder"; empty otherwise
    std::string owner;                 // the device's owner, e.g. "root"
    std::string group;                 // the device's group, e.g. "dialout"
    unsigned mode = 0;                 // its permission bits, e.g. 0660
    std::string kernelName;            // the node the path leads to, e.g. "ttyUSB0"
    bool groupMayReadWrite = false;    // the mode lets the group read and write it
    std::string user;                  // the login name of the program's user
    bool listedInGroup = false;        // the group database has the user in the group...
    bool inGroupNow = false;           // ...and so does this login (it began after joining)
    std::string holder;                // "minicom (process 1234)"; empty when nothing tells
};

// Reads the facts about path (error is the errno of the failed open).
PortFacts GatherPortFacts(const std::string& path, int error);

// One or more sentences on why the open of path failed with error (an errno value; ENOTTY for a
// device that is not a serial port, EISDIR for a folder) and what to do about it.
std::string ExplainOpenFailure(const std::string& path, int error, const PortFacts& facts);

// The first process other than this one that has the device open, found among the open files
// in /proc: "minicom (process 1234)". Empty when none has (or none this user may look into).
std::string FindOtherOpener(const std::string& path, const std::string& procFolder = "/proc");

// Who holds the device, from its UUCP lock file or else from the open files in /proc:
// "minicom (process 1234)". Empty when neither tells. The folders are parameters for the tests.
std::string FindPortHolder(const std::string& path, const std::string& lockFolder = "/run/lock",
                           const std::string& procFolder = "/proc");
