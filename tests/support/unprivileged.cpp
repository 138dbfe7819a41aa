// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/unprivileged.h"

#include <chrono>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kCannotDrop = 3;

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

// Everything the child writes until it closes its end, for up to timeoutMs; false on timeout.
bool ReadUntilClosed(int fd, std::string& text, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd pfd{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&pfd, 1, static_cast<int>(left)) <= 0)
            return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0 && errno != EINTR)
            return true;
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

UnprivilegedRun RunUnprivileged(const std::function<std::string()>& check, int timeoutMs) {
    UnprivilegedRun run;
    const bool root = ::geteuid() == 0;
    // Looked up before the fork: the child calls nothing that may need a lock.
    uid_t uid = 65534;
    gid_t gid = 65534;
    if (const passwd* nobody = ::getpwnam("nobody"); nobody != nullptr) {
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        run.why = std::string("no pipe to the child: ") + std::strerror(errno);
        return run;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        run.why = std::string("cannot fork: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return run;
    }
    if (pid == 0) {
        ::close(fds[0]);
        if (root && (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
                     ::setresuid(uid, uid, uid) != 0 || ::geteuid() == 0))
            ::_exit(kCannotDrop);
        WriteAll(fds[1], check());
        ::_exit(0);
    }
    ::close(fds[1]);
    const bool ended = ReadUntilClosed(fds[0], run.text, timeoutMs);
    ::close(fds[0]);
    if (!ended)
        ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!ended) {
        run.why = "the unprivileged child did not end within " + std::to_string(timeoutMs) + " ms";
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDrop) {
        run.why = "as root, the child could not become the user nobody (setresuid to " +
                  std::to_string(uid) + "): this test needs a user without privileges";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.why = "the unprivileged child ended badly (wait status " + std::to_string(status) + ")";
    } else {
        run.ran = true;
    }
    return run;
}
