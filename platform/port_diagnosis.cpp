// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/port_diagnosis.h"

#include "platform/first_line.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// "minicom (process 1234)", or empty for a process that is not there.
std::string ProcessName(const std::string& procFolder, long pid) {
    const std::string name =
        FirstLineOf((fs::path(procFolder) / std::to_string(pid) / "comm").string());
    if (name.empty()) {
        return {};
    }
    return name + " (process " + std::to_string(pid) + ")";
}

// A UUCP lock file holds the owner's process number, as ten characters of text.
std::string HolderFromLockFile(const std::string& path, const std::string& lockFolder,
                               const std::string& procFolder) {
    const fs::path lock = fs::path(lockFolder) / ("LCK.." + fs::path(path).filename().string());
    const std::string text = FirstLineOf(lock.string());
    char* end = nullptr;
    const long pid = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || pid <= 0) {
        return {};
    }
    return ProcessName(procFolder, pid);
}

// The first process, other than this one, with an open file that is the device.
std::string HolderFromOpenFiles(const std::string& path, const std::string& procFolder) {
    std::error_code error;
    const fs::path device = fs::canonical(path, error);
    if (error) {
        return {};
    }
    const std::string self = std::to_string(::getpid());
    for (fs::directory_iterator it(procFolder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string pid = it->path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos ||
            pid == self) {
            continue;
        }
        std::error_code fdError;
        for (fs::directory_iterator fd(it->path() / "fd", fdError), fdEnd; !fdError && fd != fdEnd;
             fd.increment(fdError)) {
            std::error_code linkError;
            if (fs::read_symlink(fd->path(), linkError) == device) {
                return ProcessName(procFolder, std::stol(pid));
            }
        }
    }
    return {};
}

std::string KindOf(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    switch (status.type()) {
    case fs::file_type::regular:
        return "a regular file";
    case fs::file_type::directory:
        return "a folder";
    case fs::file_type::fifo:
        return "a pipe";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::block:
        return "a disk";
    default:
        return {};
    }
}

std::string NameOfUser() {
    if (const passwd* entry = ::getpwuid(::getuid())) {
        return entry->pw_name;
    }
    return "$USER";
}

bool GroupLists(const group& entry, const std::string& user) {
    for (char** member = entry.gr_mem; member != nullptr && *member != nullptr; ++member) {
        if (user == *member) {
            return true;
        }
    }
    return false;
}

void ReadGroupFacts(const std::string& path, PortFacts& facts) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return;
    }
    const group* entry = ::getgrgid(status.st_gid);
    if (entry == nullptr) {
        return;
    }
    facts.group = entry->gr_name;
    facts.listedInGroup = GroupLists(*entry, facts.user);
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr) {
        facts.listedInGroup = facts.listedInGroup || user->pw_gid == status.st_gid;
    }
    gid_t groups[256];
    const int count = ::getgroups(256, groups);
    facts.inGroupNow = ::getegid() == status.st_gid;
    for (int i = 0; i < count; ++i) {
        facts.inGroupNow = facts.inGroupNow || groups[i] == status.st_gid;
    }
}

std::string PresentDevices(const PortFacts& facts) {
    if (facts.present.empty()) {
        return "No USB serial device is plugged in (" + std::string(kSerialByIdFolder) +
               " is empty): check the radio's USB cable and that the radio is on.";
    }
    std::string text = "The USB serial devices plugged in:";
    for (const SerialDevice& device : facts.present) {
        text += "\n  " + DescribeSerialDevice(device);
    }
    return text;
}

std::string PermissionAdvice(const std::string& path, const PortFacts& facts) {
    const std::string group = facts.group.empty() ? "dialout" : facts.group;
    const std::string user = facts.user.empty() ? "$USER" : facts.user;
    std::string text = "You may not use " + path + ": it belongs to the group " + group;
    if (facts.listedInGroup && !facts.inGroupNow) {
        return text + ", which you (" + user +
               ") joined after this login began. Log out and in again (or restart), then try "
               "again.";
    }
    return text + ", and you (" + user + ") are not in it. Join it with\n  sudo usermod -aG " +
           group + " " + user + "\nthen log out and in again.";
}

std::string BusyAdvice(const std::string& path, const PortFacts& facts) {
    if (!facts.holder.empty()) {
        return path + " is in use by another program: " + facts.holder +
               ". Close that program (or stop it), then try again.";
    }
    return path + " is in use by another program. Close any other program that talks to the "
                  "radio (a logger, rigctld, a terminal), then try again.";
}

} // namespace

PortFacts GatherPortFacts(const std::string& path, int error) {
    PortFacts facts;
    facts.user = NameOfUser();
    facts.present = ListSerialDevices();
    facts.kind = error == ENOTTY || error == EISDIR ? KindOf(path) : std::string();
    if (error == EACCES || error == EPERM) {
        ReadGroupFacts(path, facts);
    }
    if (error == EBUSY) {
        facts.holder = FindPortHolder(path);
    }
    return facts;
}

std::string ExplainOpenFailure(const std::string& path, int error, const PortFacts& facts) {
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return path +
               " is not there: the cable is not plugged in, the radio is off, or the "
               "device has another name. " +
               PresentDevices(facts);
    case EACCES:
    case EPERM:
        return PermissionAdvice(path, facts);
    case EBUSY:
        return BusyAdvice(path, facts);
    case ENOTTY:
    case EISDIR:
        return path + " is not a serial port" + (facts.kind.empty() ? "" : " but " + facts.kind) +
               ". Choose the device of the radio's cable. " + PresentDevices(facts);
    default:
        return path + ": " + std::strerror(error) + ".";
    }
}

std::string FindPortHolder(const std::string& path, const std::string& lockFolder,
                           const std::string& procFolder) {
    if (std::string holder = HolderFromLockFile(path, lockFolder, procFolder); !holder.empty()) {
        return holder;
    }
    return HolderFromOpenFiles(path, procFolder);
}
