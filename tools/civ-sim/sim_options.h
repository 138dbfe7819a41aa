// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace civsim {

struct RadioModel;

struct SimOptions {
    const RadioModel* model = nullptr;
    std::uint8_t address = 0;
    bool echo = true;
    bool transceive = true; // reports of dial and mode changes
    bool refusePtt = false; // answers FA to 1C 00 01
    int replyMs = 5;
    long baud = 0; // 0: no pacing
    std::string logPath;
    std::string linkPath;
    bool quitOnEof = false;
    bool console = false; // read a terminal even from the background
    bool showHelp = false;
    bool listModels = false;
};

// Reads the command line; on a bad argument gives nothing and says why in error.
std::optional<SimOptions> parseOptions(int argc, char** argv, std::string& error);

std::string usageText();
std::string modelListText();

} // namespace civsim
