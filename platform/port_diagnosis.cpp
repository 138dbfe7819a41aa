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

} // namespace

std::string FindOtherOpener(const std::string& path, const std::string& procFolder) {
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

namespace {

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

std::string NameOfOwner(uid_t uid) {
    if (const passwd* entry = ::getpwuid(uid)) {
        return entry->pw_name;
    }
    return "user " + std::to_string(uid);
}

void ReadPermissionFacts(const std::string& path, PortFacts& facts) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return;
    }
    facts.owner = NameOfOwner(status.st_uid);
    facts.mode = status.st_mode & 07777;
    facts.groupMayReadWrite = (status.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    std::error_code error;
    facts.kernelName = fs::canonical(path, error).filename().string();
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

// "0600 (rw-------)".
std::string ModeText(unsigned mode) {
    std::string text(4, '0');
    for (int digit = 0; digit < 4; ++digit) {
        text[static_cast<std::size_t>(3 - digit)] =
            static_cast<char>('0' + ((mode >> (3 * digit)) & 7));
    }
    std::string letters;
    for (int shift = 6; shift >= 0; shift -= 3) {
        letters += (mode >> shift) & 4 ? 'r' : '-';
        letters += (mode >> shift) & 2 ? 'w' : '-';
        letters += (mode >> shift) & 1 ? 'x' : '-';
    }
    return text + " (" + letters + ")";
}

// Joining the group helps only when the group may read and write the device. Otherwise the
// device's owner and mode say why, and a udev rule gives it to a group one can join.
std::string PermissionAdvice(const std::string& path, const PortFacts& facts) {
    const std::string user = facts.user.empty() ? "$USER" : facts.user;
    const bool groupKnown = !facts.group.empty();
    if (groupKnown && facts.groupMayReadWrite && !facts.inGroupNow) {
        const std::string text =
            "You may not use " + path + ": it belongs to the group " + facts.group;
        if (facts.listedInGroup) {
            return text + ", which you (" + user +
                   ") joined after this login began. Log out and in again (or restart), then "
                   "try again.";
        }
        return text + ", and you (" + user + ") are not in it. Join it with\n  sudo usermod -aG " +
               facts.group + " " + user + "\nthen log out and in again.";
    }
    std::string text = "You may not use " + path;
    if (!facts.owner.empty()) {
        text += ": it belongs to " + facts.owner +
                (groupKnown ? " and the group " + facts.group : std::string()) + ", with mode " +
                ModeText(facts.mode);
        text += facts.groupMayReadWrite
                    ? ", and something else (an access list or a security module) refuses you (" +
                          user + ")."
                    : ", which does not let " +
                          (groupKnown ? "the group " + facts.group : std::string("its group")) +
                          " read and write it.";
    } else {
        text += " (" + user + ").";
    }
    const std::string node =
        facts.kernelName.empty() ? fs::path(path).filename().string() : facts.kernelName;
    return text + " A udev rule can give it to the group dialout: put the line\n  KERNEL==\"" +
           node +
           "\", GROUP=\"dialout\", MODE=\"0660\"\ninto /etc/udev/rules.d/70-orvex3.rules, run\n  "
           "sudo udevadm control --reload && sudo udevadm trigger\nand, if you are not in that "
           "group, join it (sudo usermod -aG dialout " +
           user + ") and log out and in again.";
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
        ReadPermissionFacts(path, facts);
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
    return FindOtherOpener(path, procFolder);
}
