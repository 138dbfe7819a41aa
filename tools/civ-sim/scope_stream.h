// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/civ-sim/civ_frame.h"
#include "tools/civ-sim/clock.h"
#include "tools/civ-sim/hex.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace civsim {

class RadioState;
struct RadioModel;
struct ScopeModel;

// The radio's spectrum scope: its settings (27 10 on/off, 27 11 data output, 27 14 centre or
// fixed, 27 15 span), the signals the operator has placed on the band, and the stream of sweeps
// (27 00) it sends while the scope and its data output are both on. A sweep goes out one frame
// at a time whenever the line is free, so the radio's answers slip in between its frames, and
// sweeps follow each other as fast as the line carries them (at most kSweepsPerSecond).
class ScopeStream {
  public:
    static constexpr int kSweepsPerSecond = 20;

    ScopeStream(const RadioState& state, const RadioModel& model, std::uint8_t address);

    bool hasScope() const { return m_scope != nullptr; }

    // The answer to a 27 command.
    Bytes answer(const CivFrame& frame);

    // The operator's scope commands ("signal 14.074 -60", "signal clear", "signals", "scope");
    // nothing for a line that is none of them.
    std::optional<std::string> consoleCommand(std::string_view line);

    // The next frame of the stream, when one is due by now.
    std::optional<Bytes> nextFrame(Nanos now);
    // When the next frame falls due; nothing while the stream is stopped.
    std::optional<Nanos> nextDue(Nanos now) const;

    // A frame of the stream has gone out, or was lost on a closed line: after a sweep's last
    // frame, the one line for the log that stands for the whole sweep.
    std::optional<std::string> noteSent(std::size_t bytes);

  private:
    struct Signal {
        std::uint64_t hz;
        double dbm;
    };

    bool streaming() const;
    void startSweep(Nanos now);
    std::vector<std::uint8_t> sweepPoints(std::uint64_t lowHz, std::uint64_t highHz);
    double noiseDbm();
    Bytes reply(std::uint8_t to, const Bytes& data) const;
    Bytes answerSwitch(std::uint8_t to, bool& setting, const Bytes& data) const;
    Bytes answerMode(std::uint8_t to, const Bytes& data);
    Bytes answerSpan(std::uint8_t to, const Bytes& data);
    std::string placeSignal(std::string_view args);
    std::string listSignals() const;
    std::string describe() const;

    const RadioState& m_state;
    const RadioModel& m_model;
    const ScopeModel* m_scope;
    std::uint8_t m_address;

    bool m_on = false;
    bool m_output = false;
    bool m_fixed = false;
    std::uint64_t m_halfSpanHz = 25'000;
    std::uint64_t m_fixedLowHz = 0;
    std::uint64_t m_fixedHighHz = 0;
    std::vector<Signal> m_signals;
    std::uint32_t m_noise = 12345;

    // The sweep going out: its frames still to send, and what the log says of it.
    std::deque<Bytes> m_frames;
    Nanos m_sweepStartedAt = 0;
    bool m_everStarted = false;
    int m_framesSent = 0;
    std::size_t m_bytesSent = 0;
    std::string m_sweepText;
    std::uint64_t m_sweeps = 0;
};

} // namespace civsim
