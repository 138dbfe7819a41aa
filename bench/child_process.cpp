// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/child_process.h"

#include "bench/bench_clock.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Starts a program with pipes on its standard input and output, talks to it line by line and ends
// it. start sets m_pid and the two pipe ends; writeLine and readLine use them, and m_buffer keeps
// output that was read beyond the last line handed out. The child is reaped in running, which stop
// calls repeatedly while it waits. A -1 in m_pid, m_in or m_out means there is nothing left to
// wait for, write to or read from.
extern char** environ;

namespace {

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& x : extra) {
            // Names are compared up to the equals sign, so XDG_CONFIG_HOME=/a gives way to
            // XDG_CONFIG_HOME=/b instead of both reaching the child.
            replaced = replaced || x.substr(0, x.find('=')) == name;
        }
        if (!replaced) {
            env.push_back(entry);
        }
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The pointers lead into the caller's strings, which must stay alive and unchanged until the exec.
// The closing null is how execve finds the end of the list.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ChildProcess::~ChildProcess() {
    if (m_pid > 0) {
        stop(0);
    }
}

bool ChildProcess::start(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extraEnv, const std::string& workDir,
                         const std::string& errorPath, std::string& error) {
    int in[2];
    int out[2];
    // Close-on-exec keeps the original pipe ends out of the new program, while the dup2 copies on
    // 0 and 1 stay open. A child holding a write end of its own input would never see that input
    // end.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // Everything the child needs is made before the fork: after it only exec-safe calls.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = MergedEnvironment(extraEnv);
    std::vector<char*> argp = CStrings(args);
    std::vector<char*> envp = CStrings(env);
    const char* dir = workDir.empty() ? nullptr : workDir.c_str();
    int err = -1;
    if (!errorPath.empty()) {
        err = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }

    // Taken before the fork, so a start-up time counted from here includes the fork itself.
    m_spawnNanos = NowNanos();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        if (err >= 0) {
            ::dup2(err, 2);
        }
        if (dir != nullptr && ::chdir(dir) != 0) {
            ::_exit(126);
        }
        ::execve(argp[0], argp.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    if (err >= 0) {
        ::close(err);
    }
    m_pid = pid;
    m_in = in[1];
    m_out = out[0];
    // True means the fork worked. A failed chdir or exec shows up later, as a child that ended
    // with exit code 126 or 127.
    return true;
}

bool ChildProcess::running() {
    if (m_pid <= 0) {
        return false;
    }
    int status = 0;
    const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
    if (done == m_pid) {
        m_status = status;
        // Once reaped, the number may be given to another process, so it is forgotten and cannot
        // be signalled by mistake.
        m_pid = -1;
        return false;
    }
    return true;
}

bool ChildProcess::writeLine(const std::string& line) {
    if (m_in < 0) {
        return false;
    }
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(m_in, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ChildProcess::readLine(std::string& line, int timeoutMs) {
    const std::int64_t deadline = NowNanos() + static_cast<std::int64_t>(timeoutMs) * 1'000'000;
    for (;;) {
        // Buffered lines are served before the time is checked, so one read that brought three
        // lines satisfies three calls without waiting.
        if (const auto end = m_buffer.find('\n'); end != std::string::npos) {
            line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            return true;
        }
        const std::int64_t left = deadline - NowNanos();
        if (m_out < 0 || left <= 0) {
            return false;
        }
        pollfd p{m_out, POLLIN, 0};
        // Rounded up, since under a millisecond left would otherwise become 0 and make the loop
        // spin: 2.5 ms waits 3.
        const int ready = ::poll(&p, 1, static_cast<int>(left / 1'000'000) + 1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        char chunk[4096];
        const ssize_t n = ::read(m_out, chunk, sizeof chunk);
        if (n <= 0) {
            ::close(m_out);
            m_out = -1;
            continue;
        }
        m_buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

void ChildProcess::closeInput() {
    if (m_in >= 0) {
        ::close(m_in);
        m_in = -1;
    }
}

int ChildProcess::stop(int graceMs) {
    closeInput();
    const auto waitFor = [this](int ms) {
        // A grace of 0 still gives two checks about 10 ms apart.
        for (int waited = 0; waited <= ms; waited += 10) {
            if (!running()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !running();
    };
    if (m_pid > 0 && !waitFor(graceMs)) {
        ::kill(m_pid, SIGTERM);
        if (!waitFor(2000)) {
            ::kill(m_pid, SIGKILL);
            waitFor(2000);
        }
    }
    if (m_out >= 0) {
        ::close(m_out);
        m_out = -1;
    }
    // This is the raw status from waitpid, not the exit code; it stays 0 if no child was reaped.
    return m_status;
}
