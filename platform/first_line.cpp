// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/first_line.h"

#include <fstream>

// Reads up to the first LF; a failed open leaves line empty.
std::string FirstLineOf(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}
