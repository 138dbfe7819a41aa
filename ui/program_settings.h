// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/connection.h"
#include "server/server_settings.h"

#include <chrono>

// What the Settings dialog shows and gives back: the settings that take effect while the program
// runs, under their usual entries (server_settings.h, transmit_settings.h, connection.h). A new
// setting of the dialog gets a member here, its entry in SaveChangedSettings and its row in the
// dialog; the window applies it in ApplySettings.
struct ProgramSettings {
    ServerSettings server;
    bool meters = false;
    std::chrono::seconds transmitLimit{0};
    PollSetting poll;

    bool operator==(const ProgramSettings&) const = default;
};

// Saves what differs from before, entry by entry: an entry the operator left alone stays as it
// was (absent, or a value the command line gave for the one run).
void SaveChangedSettings(const ProgramSettings& before, const ProgramSettings& after);
