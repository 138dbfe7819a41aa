// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/station_file_aside.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Moves a station file out of the way by renaming it to the first free numbered name.
// SetAsideStationFile tries the names in order through RenameNoReplace, which reports a taken name
// as EEXIST; that error alone leads to the next name, and any other ends the search with a reason.
constexpr int kMaxAsideNumber = 999;

std::string AsideName(const std::string& path, int number) {
    // Number 0 gives "freqs.txt.unread", number 1 "freqs.txt.unread.1".
    std::string name = path + ".unread";
    if (number > 0)
        name += "." + std::to_string(number);
    return name;
}

// Renames only when nothing has the new name; -1 with errno EEXIST when something has.
int RenameNoReplace(const std::string& from, const std::string& to) {
    // The kernel checks the new name and renames in one step, so no file can appear there in
    // between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the flag: look, then rename. Only this program's own run races it.
    struct stat taken {};
    // lstat also finds a symbolic link whose target is gone, which stat would report as a free
    // name.
    if (::lstat(to.c_str(), &taken) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

} // namespace

StationFileAsideResult SetAsideStationFile(const std::string& path) {
    StationFileAsideResult result;
    struct stat info {};
    // Does not follow a link, so a link to a directory is renamed like a file.
    if (::lstat(path.c_str(), &info) != 0) {
        result.reason = path + ": " + std::generic_category().message(errno);
        return result;
    }
    if (S_ISDIR(info.st_mode)) {
        result.reason = path + " is a directory";
        result.directory = true;
        return result;
    }
    for (int number = 0; number <= kMaxAsideNumber; ++number) {
        const std::string name = AsideName(path, number);
        if (RenameNoReplace(path, name) == 0) {
            result.ok = true;
            result.newPath = name;
            return result;
        }
        if (errno != EEXIST) {
            result.reason = "cannot rename " + path + " to " + name + ": " +
                            std::generic_category().message(errno);
            return result;
        }
    }
    result.reason = "every name from " + AsideName(path, 0) + " to " +
                    AsideName(path, kMaxAsideNumber) + " is taken";
    return result;
}
