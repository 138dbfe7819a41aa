// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stations/station_file.h"

#include <string>

// Where a station file that could not be read goes before the list is saved over its name, so
// that the operator's stations are never replaced by the empty list the window opened with.
struct StationFileAsideResult {
    bool ok = false;
    std::string newPath;    // the name it now has
    std::string reason;     // why it could not be moved, for the operator; empty on success
    bool directory = false; // it is a directory, left where it is
};

// Renames whatever is at path (a file, a FIFO, a symbolic link: the link, not its target) to the
// first free name of path.unread, path.unread.1, ... path.unread.999. An existing file is never
// replaced, and a directory is left where it is: a save does not replace one either.
StationFileAsideResult SetAsideStationFile(const std::string& path = kStationFileName);
