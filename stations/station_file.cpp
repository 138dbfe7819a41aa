// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/station_file.h"

#include "stations/station_list.h"

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Moves station lines between a list and a file on disk. A load reads the whole file into memory,
// within a size limit, and only then splits it and fills the list. A save joins the lines in
// memory, writes them to a temporary file beside the target, flushes and closes it, and renames it
// over the target, so the old file stays whole until the new one is complete. When no temporary
// file can be made, WriteInPlace rewrites the target itself. The function that makes temporary
// files is the only state kept between calls.
constexpr std::string_view kLineBreak = "\r\n";

// Owns one descriptor and closes it on every return path. It cannot be copied, since two owners
// would close the same number twice. A negative descriptor from a failed open is allowed and is
// not closed.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    // Closes now so that a failing close (a late write error) can be seen.
    int release() {
        const int rc = ::close(m_fd);
        // Cleared even when close fails, so the destructor does not close a number that may by
        // then belong to another file.
        m_fd = -1;
        return rc;
    }

  private:
    int m_fd;
};

std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

StationFileResult Failure(std::string reason) {
    StationFileResult result;
    result.reason = std::move(reason);
    return result;
}

StationFileResult LoadFailure(const std::string& path, const std::string& why) {
    return Failure("cannot load " + path + ": " + why);
}

StationFileResult SaveFailure(const std::string& path, const std::string& why) {
    return Failure("cannot save " + path + ": " + why);
}

std::string TooLargeText(long long size) {
    return "it is " + std::to_string(size) + " bytes, more than the " +
           std::to_string(kMaxStationFileBytes) + " a station file may hold";
}

// Cuts one line off the front of content per turn. A line break at the very end leaves content
// empty and so adds no extra blank line to the dropped count.
void AddLines(StationList& list, std::string_view content, StationFileResult& result) {
    while (!content.empty()) {
        const auto end = content.find('\n');
        std::string_view line = content.substr(0, end);
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        // A CR is part of the line break only when an LF follows it. In a last line without LF it
        // stays as a byte of the line.
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Measured after the CR is gone: 15 characters and CR LF are kept, 14 and CR LF are
        // dropped and counted.
        if (line.size() < kMinStationLineLength) {
            ++result.dropped;
            continue;
        }
        list.AddString(std::string(line));
        ++result.stations;
    }
}

// One write may take fewer bytes than it was given, so the rest is offered again until nothing is
// left. A write interrupted by a signal is repeated. After a failed write errno is still set for
// the caller's message.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The file a save replaces: the target of a symbolic link, so that the link stays a link.
std::filesystem::path SaveTarget(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path given(path);
    // symlink_status looks at the link itself, where status would follow it and never report a
    // link.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(given, ec))) {
        auto target = std::filesystem::canonical(given, ec);
        if (!ec)
            return target;
    }
    return given;
}

int OpenNewFile(const std::string& path) {
    // O_EXCL makes the open fail with EEXIST when the name is taken, even by a symbolic link, so
    // an existing file is never opened and overwritten here.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

// Returned by reference so that SetTemporaryFileMaker can assign to the one stored function.
TemporaryFileMaker& TemporaryMaker() {
    static TemporaryFileMaker maker = OpenNewFile;
    return maker;
}

// Creates a temporary file of its own beside the target; -1 with errno set when it cannot.
int CreateTemporary(const std::filesystem::path& target, std::string& tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For "freqs.txt" and process 4321 the names are "freqs.txt.4321.0.tmp", then
        // "freqs.txt.4321.1.tmp" and so on. The file has to be in the target's directory because a
        // rename cannot cross file systems.
        tempPath = target.string() + "." + std::to_string(::getpid()) + "." +
                   std::to_string(attempt) + ".tmp";
        const int fd = TemporaryMaker()(tempPath);
        // Only a taken name is worth another try; any other error would meet the next name as
        // well. After 100 taken names errno is still EEXIST.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Not atomic, but where nothing can be made beside the file this keeps the stations that a
// failed save would lose at Quit. A file that is not a regular one is left as it is.
StationFileResult WriteInPlace(const std::string& path, const std::filesystem::path& target,
                               std::string_view content, int written) {
    // Non-blocking so that a FIFO in the file's place cannot hang the window.
    FileDescriptor file(::open(target.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
    if (file.get() < 0)
        return SaveFailure(path, "cannot write it: " + ErrorText(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return SaveFailure(path, "cannot write it: " + ErrorText(errno));
    if (!S_ISREG(info.st_mode))
        return SaveFailure(path, "it is not a regular file");
    // The file is emptied here and not by O_TRUNC in the open, so that the check for a regular
    // file comes before the first change to it.
    if (::ftruncate(file.get(), 0) != 0 || !WriteAll(file.get(), content))
        return SaveFailure(path, "cannot write it: " + ErrorText(errno));
    if (::fsync(file.get()) != 0)
        return SaveFailure(path, "cannot flush it to disk: " + ErrorText(errno));
    if (file.release() != 0)
        return SaveFailure(path, "cannot write it: " + ErrorText(errno));

    StationFileResult result;
    result.ok = true;
    result.stations = written;
    return result;
}

// A rename is durable once the directory that holds the entry is on disk too.
void SyncDirectory(const std::filesystem::path& target) {
    auto directory = target.parent_path();
    // A bare "freqs.txt" has an empty parent path, which open would reject; its directory is the
    // current one.
    if (directory.empty())
        directory = ".";
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is passed over: the rename has already happened, and the save is reported as
    // done.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void SetTemporaryFileMaker(TemporaryFileMaker maker) {
    TemporaryMaker() = maker ? std::move(maker) : TemporaryFileMaker(OpenNewFile);
}

StationFileResult LoadStationFile(StationList& list, const std::string& path) {
    // Non-blocking so that a FIFO in the file's place cannot hang the window while it opens.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        // With no file yet the load succeeds, adds nothing and sets missing, so the caller can
        // tell this from an empty file.
        if (errno == ENOENT) {
            StationFileResult result;
            result.ok = true;
            result.missing = true;
            return result;
        }
        return LoadFailure(path, ErrorText(errno));
    }
    struct stat info {};
    // Asks the open descriptor and not the path, so the checks are about the very file that is
    // read below, even if the name is given to another one meanwhile.
    if (::fstat(file.get(), &info) != 0)
        return LoadFailure(path, ErrorText(errno));
    if (S_ISDIR(info.st_mode))
        return LoadFailure(path, "it is a directory");
    if (!S_ISREG(info.st_mode))
        return LoadFailure(path, "it is not a regular file");
    // Refuses a large file before reading any of it. Exactly 1048576 bytes is still accepted.
    if (info.st_size > static_cast<off_t>(kMaxStationFileBytes))
        return LoadFailure(path, TooLargeText(info.st_size));

    // Read whole before anything is added, so a failing read leaves the list as it was.
    std::string content;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return LoadFailure(path, ErrorText(errno));
        if (n == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(n));
        // Checked again while reading, since the file may grow after its size was taken. At most
        // one buffer beyond the limit is held in memory.
        if (content.size() > kMaxStationFileBytes)
            return LoadFailure(path, TooLargeText(static_cast<long long>(content.size())));
    }

    StationFileResult result;
    result.ok = true;
    AddLines(list, content, result);
    return result;
}

StationFileResult SaveStationFile(const StationList& list, const std::string& path) {
    std::string content;
    int written = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        const std::string text = list.GetText(i);
        // A blank line would only be dropped by the next load, so it is neither written nor
        // counted.
        if (text.empty())
            continue;
        content += text;
        content += kLineBreak;
        ++written;
    }

    const std::filesystem::path target = SaveTarget(path);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    // Found out before a temporary file is made; a file cannot be renamed over a directory.
    if (replacing && S_ISDIR(old.st_mode))
        return SaveFailure(path, "it is a directory");

    std::string tempPath;
    FileDescriptor temp(CreateTemporary(target, tempPath));
    if (temp.get() < 0)
        return WriteInPlace(path, target, content, written);
    // Removes the temporary file and words the reason. Callers copy errno into a variable first,
    // because unlink may overwrite it.
    auto discard = [&tempPath](const std::string& why, int error) {
        ::unlink(tempPath.c_str());
        return why + ": " + ErrorText(error);
    };
    // The replacement keeps the permissions of the file it replaces.
    if (replacing)
        ::fchmod(temp.get(), old.st_mode & 07777);
    if (!WriteAll(temp.get(), content)) {
        const int error = errno;
        return SaveFailure(path, discard("cannot write", error));
    }
    // Flushed before the rename: otherwise a crash could leave the station file's name on data
    // that never reached the disk.
    if (::fsync(temp.get()) != 0) {
        const int error = errno;
        return SaveFailure(path, discard("cannot flush to disk", error));
    }
    // Closed before the rename too, so that a write error reported only by close still leaves the
    // old file in place.
    if (temp.release() != 0) {
        const int error = errno;
        return SaveFailure(path, discard("cannot write", error));
    }
    // The switch happens in one step: whoever opens the name gets either the whole old file or the
    // whole new one.
    if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        const int error = errno;
        return SaveFailure(path, discard("cannot replace it", error));
    }
    SyncDirectory(target);

    StationFileResult result;
    result.ok = true;
    result.stations = written;
    return result;
}
