// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>

class StationList;

// "freqs.txt": one station line per line, each followed by CR LF. The character set is
// ISO 8859-1, one byte per character as the fixed columns need. Lines are kept as raw bytes and
// never re-encoded, so every byte other than the line break survives a load and a save; the
// window converts with Latin-1 and refuses name characters beyond it.

inline constexpr const char* kStationFileName = "freqs.txt";
// Shorter lines, blank ones included, are dropped on load.
inline constexpr std::size_t kMinStationLineLength = 15;
// About 20,000 stations; a larger file is refused rather than loaded into the list box.
inline constexpr std::size_t kMaxStationFileBytes = 1024 * 1024;

struct StationFileResult {
    bool ok = false;
    std::string reason;   // why it failed, for the operator; empty on success
    bool missing = false; // load only: there is no file yet, which is not a failure
    int stations = 0;     // entries added by a load, lines written by a save
    int dropped = 0;      // load only: lines shorter than kMinStationLineLength
};

// Adds every line of the file to the list, without its line break (CR LF or LF). A file that
// cannot be read whole (a directory, not a regular file, too large, unreadable) fails and adds
// nothing; a missing file succeeds with `missing` set.
StationFileResult LoadStationFile(StationList& list, const std::string& path = kStationFileName);

// Writes every non-empty entry, in list order and whole, each followed by CR LF. The lines go to
// a temporary file beside the target, which is flushed to disk and then renamed over it: a save
// that fails leaves the previous file as it was. Where no file can be made beside it (a folder
// the user may not write, with "freqs.txt" writable in it) the file is rewritten in place
// (truncated, written, flushed to disk), and only a failure of that is reported. A symbolic link
// is followed and kept.
StationFileResult SaveStationFile(const StationList& list,
                                  const std::string& path = kStationFileName);

// Creates the temporary file of a save: returns an open descriptor, or -1 with errno set. Tests
// put their own in its place to fail as a folder the user may not write fails, which does not
// happen to root; an empty one puts back the real open(2).
using TemporaryFileMaker = std::function<int(const std::string& path)>;
void SetTemporaryFileMaker(TemporaryFileMaker maker);
