// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/simulator.h"

#include "tools/civ-sim/console_input.h"
#include "tools/civ-sim/radio_model.h"
#include "tools/civ-sim/write_all.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace civsim {

namespace {

std::atomic<int> g_stopSignal{0};

void noteStopSignal(int signal) {
    g_stopSignal = signal;
}

// Stop signals are let through only inside ppoll, so one cannot slip in between a check of the
// flag and the wait.
sigset_t blockStopSignals() {
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
        sigaddset(&stopSignals, signal);
    }
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &stopSignals, &previous);
    return previous;
}

// While no client holds the device, the master only says "hung up"; look again this often.
constexpr Nanos kAttachPollNanos = 5 * kNanosPerMilli;
// While in the background of its terminal, whether it has been brought to the foreground.
constexpr Nanos kForegroundPollNanos = 100 * kNanosPerMilli;

// An operator line longer than this is not a command; it is dropped rather than kept growing.
constexpr std::size_t kLongestLine = 64 * 1024;

constexpr std::uint8_t kScopeCommand = 0x27;

Nanos nanosPerByte(long baud) {
    // Start bit, eight data bits, stop bit.
    return baud > 0 ? 10'000'000'000LL / baud : 0;
}

} // namespace

Simulator::Simulator(const SimOptions& options)
    : m_options(options), m_state(*options.model->start),
      m_handler(m_state, *options.model, options.address),
      m_scope(m_state, *options.model, options.address),
      m_console(m_state, m_handler, *options.model, options.address, *this),
      m_output(nanosPerByte(options.baud)) {
    m_state.setTransceive(options.transceive);
    m_state.transmit().setRefusesPtt(options.refusePtt);
}

int Simulator::run() {
    std::string error;
    if ((!m_options.logPath.empty() && !m_log.open(m_options.logPath, error)) ||
        !m_line.open(m_options.linkPath, error)) {
        std::fprintf(stderr, "civ-sim: %s\n", error.c_str());
        return 1;
    }
    const sigset_t waitMask = blockStopSignals();
    const Nanos start = nowNanos();
    m_log.event(start,
                "started " + std::string(m_options.model->name) + " on " + m_line.devicePath());
    printLine(m_line.devicePath());

    while (!m_quit && g_stopSignal == 0) {
        Nanos now = nowNanos();
        std::optional<Nanos> deadline = pumpOutput(now);
        if (const auto stale = m_splitter.staleAt())
            deadline = deadline ? std::min(*deadline, *stale) : *stale;
        // While the device is gone there is nothing to look at until the operator brings it back.
        if (!m_attached && !m_line.devicePath().empty())
            deadline =
                deadline ? std::min(*deadline, now + kAttachPollNanos) : now + kAttachPollNanos;

        const bool console = m_consoleOpen && consoleReadable(m_options.console);
        if (m_consoleOpen && !console)
            deadline = deadline ? std::min(*deadline, now + kForegroundPollNanos)
                                : now + kForegroundPollNanos;

        pollfd fds[2];
        nfds_t count = 0;
        const int consoleSlot = console ? static_cast<int>(count++) : -1;
        if (consoleSlot >= 0)
            fds[consoleSlot] = {0, POLLIN, 0};
        const int lineSlot = m_attached ? static_cast<int>(count++) : -1;
        if (lineSlot >= 0)
            fds[lineSlot] = {m_line.fd(),
                             static_cast<short>(POLLIN | (m_output.blocked() ? POLLOUT : 0)), 0};

        timespec timeout{};
        if (deadline) {
            const Nanos wait = std::max<Nanos>(0, *deadline - now);
            timeout.tv_sec = static_cast<time_t>(wait / 1'000'000'000);
            timeout.tv_nsec = static_cast<long>(wait % 1'000'000'000);
        }
        const int ready = ::ppoll(fds, count, deadline ? &timeout : nullptr, &waitMask);
        if (ready < 0 && errno != EINTR)
            break;
        now = nowNanos();

        if (lineSlot >= 0 && (fds[lineSlot].revents & (POLLIN | POLLHUP | POLLERR)))
            receive(now);
        if (!m_attached && m_line.clientAttached())
            setAttached(true, now);
        if (consoleSlot >= 0 && (fds[consoleSlot].revents & (POLLIN | POLLHUP | POLLERR)))
            readConsole();
        if (auto piece = m_splitter.takeStale(now))
            handlePiece(*piece, now);
        if (!m_consoleOpen && m_options.quitOnEof)
            m_quit = true;
    }
    const Nanos end = nowNanos();
    m_log.event(end, g_stopSignal != 0 ? "stopped by signal " + std::to_string(g_stopSignal.load())
                                       : std::string("quit"));
    return 0;
}

void Simulator::receive(Nanos now) {
    Bytes bytes;
    const bool stillAttached = m_line.readAvailable(bytes);
    if (!bytes.empty()) {
        // The controller hears its own bytes at once, before any answer.
        if (m_options.echo && m_plugged)
            m_output.push(bytes, now, OutputQueue::Kind::Echo);
        for (const auto& piece : m_splitter.feed(bytes, now))
            handlePiece(piece, now);
    }
    if (!stillAttached || !m_line.clientAttached())
        setAttached(false, now);
}

void Simulator::handlePiece(const FrameSplitter::Piece& piece, Nanos now) {
    m_log.received(now, piece.bytes);
    if (!piece.complete) {
        m_log.event(now, "ignored: not a whole frame");
        return;
    }
    if (!m_plugged)
        return;
    const auto frame = parseCivFrame(piece.bytes);
    if (!frame) {
        m_log.event(now, "ignored: not a frame");
        return;
    }
    if (frame->to != m_options.address)
        return;
    if (!m_state.poweredOn()) {
        m_log.event(now, "no answer: the radio is off");
        return;
    }
    const bool scope = frame->command == kScopeCommand && m_scope.hasScope();
    m_output.push(scope ? m_scope.answer(*frame) : m_handler.answer(*frame),
                  now + m_options.replyMs * kNanosPerMilli, OutputQueue::Kind::Answer);
    if (const auto note = m_handler.takeNote())
        m_log.event(now, *note);
}

void Simulator::readConsole() {
    char buffer[4096];
    const ssize_t n = ::read(0, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        m_consoleOpen = false;
        if (!m_consoleBuffer.empty() && !m_skippingLongLine)
            runConsoleLine(std::exchange(m_consoleBuffer, {}));
        return;
    }
    m_consoleBuffer.append(buffer, static_cast<std::size_t>(n));
    std::size_t newline;
    while (!m_quit && (newline = m_consoleBuffer.find('\n')) != std::string::npos) {
        const std::string line = m_consoleBuffer.substr(0, newline);
        m_consoleBuffer.erase(0, newline + 1);
        if (std::exchange(m_skippingLongLine, false))
            printLine("error: line too long");
        else
            runConsoleLine(line);
    }
    if (m_consoleBuffer.size() > kLongestLine) {
        // Not a command: drop it up to its end, and answer it once there.
        m_consoleBuffer.clear();
        m_skippingLongLine = true;
    }
}

void Simulator::runConsoleLine(const std::string& line) {
    auto reply = m_scope.consoleCommand(line);
    if (!reply)
        reply = m_console.execute(line);
    if (reply) {
        m_log.event(nowNanos(), "operator: " + line);
        printLine(*reply);
    }
}

void Simulator::setAttached(bool attached, Nanos now) {
    if (attached == m_attached)
        return;
    if (attached)
        m_attached = true;
    else
        dropClient(now);
    m_log.event(now, attached ? "device opened" : "device closed");
}

void Simulator::dropClient(Nanos now) {
    if (!m_attached)
        return;
    m_attached = false;
    if (auto piece = m_splitter.takeStale(now, true))
        handlePiece(*piece, now);
}

void Simulator::removeDevice() {
    const Nanos now = nowNanos();
    const std::string old = m_line.devicePath();
    dropClient(now);
    m_line.vanish();
    m_log.event(now, "device gone: " + old);
}

bool Simulator::restoreDevice(std::string& error) {
    if (!m_line.appear(error))
        return false;
    m_log.event(nowNanos(), "device back: " + m_line.devicePath());
    return true;
}

bool Simulator::replaceDevice(std::string& error) {
    const Nanos now = nowNanos();
    const std::string old = m_line.devicePath();
    if (!m_line.replace(error))
        return false;
    dropClient(now);
    m_log.event(now, "hung up: " + old + ", device now " + m_line.devicePath());
    return true;
}

void Simulator::sendReport(Bytes frame) {
    m_output.push(std::move(frame), nowNanos(), OutputQueue::Kind::Report);
}

void Simulator::sendRaw(Bytes bytes) {
    m_output.push(std::move(bytes), nowNanos(), OutputQueue::Kind::Raw);
}

void Simulator::setPlugged(bool plugged) {
    m_plugged = plugged;
}

std::optional<Nanos> Simulator::pumpOutput(Nanos now) {
    // With nobody listening the bytes are lost, as on a real line; they still take their time.
    const bool deliver = m_attached && m_plugged;
    const auto write = [&](const std::uint8_t* data, std::size_t size) {
        return deliver ? m_line.write(data, size) : size;
    };
    const auto sent = [&](const OutputQueue::Chunk& chunk, Nanos at) {
        noteChunkSent(chunk, at, deliver);
    };
    std::optional<Nanos> next = m_output.pump(now, write, sent);
    // The scope's frames take the line only while nothing else waits for it.
    while (m_output.empty()) {
        queueScopeFrame(now);
        if (m_output.empty())
            break;
        next = m_output.pump(now, write, sent);
    }
    if (const auto scope = m_output.empty() ? m_scope.nextDue(now) : std::nullopt)
        next = next ? std::min(*next, *scope) : *scope;
    return next;
}

void Simulator::queueScopeFrame(Nanos now) {
    if (auto frame = m_scope.nextFrame(now))
        m_output.push(std::move(*frame), now, OutputQueue::Kind::Scope);
}

void Simulator::noteChunkSent(const OutputQueue::Chunk& chunk, Nanos at, bool delivered) {
    if (chunk.kind == OutputQueue::Kind::Echo)
        return;
    // A sweep is one line of the log, not the eleven or fifteen frames it takes.
    if (chunk.kind == OutputQueue::Kind::Scope) {
        if (const auto line = m_scope.noteSent(chunk.bytes.size()))
            m_log.event(at, delivered ? *line : lossNote() + *line);
        return;
    }
    if (delivered)
        m_log.sent(at, chunk.bytes);
    else
        m_log.event(at, lossNote() + toHex(chunk.bytes));
}

std::string Simulator::lossNote() const {
    if (!m_plugged)
        return "lost, unplugged: ";
    return m_line.devicePath().empty() ? "lost, device gone: " : "lost, device closed: ";
}

void Simulator::printLine(const std::string& line) {
    const std::string text = line + "\n";
    WriteAll(1, text.data(), text.size());
}

} // namespace civsim
