// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/scope_stream.h"

#include "tools/civ-sim/bcd.h"
#include "tools/civ-sim/radio_model.h"
#include "tools/civ-sim/radio_state.h"
#include "tools/civ-sim/scope_model.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace civsim {

namespace {

// Plays the radio's spectrum scope: it answers the controller's scope commands, sends sweeps at a
// steady rate and takes console commands that place signals on the band. nextDue tells the caller
// when to come back, nextFrame hands out one frame at a time and builds a whole sweep when its
// queue is empty, and noteSent is to be told of each frame sent so that it can report a finished
// sweep. Time is passed in by the caller rather than read here. A radio without a scope has a null
// m_scope, which the entry points test before the helpers use it.
constexpr std::uint8_t kScope = 0x27;
constexpr std::uint8_t kWaveform = 0x00;
constexpr std::uint8_t kOnOff = 0x10;
constexpr std::uint8_t kDataOutput = 0x11;
constexpr std::uint8_t kCentreFixed = 0x14;
constexpr std::uint8_t kSpan = 0x15;
constexpr std::uint8_t kMain = 0x00;
constexpr std::uint8_t kOk = 0xFB;
constexpr std::uint8_t kNg = 0xFA;

// For 475 points, frames 2 to 10 carry 50 each and frame 11 the last 25; for 689, frames 2 to 14
// are full and frame 15 carries 39.
constexpr std::size_t kPointsPerFrame = 50;
// Measured from the start of one sweep to the start of the next, not as a pause between them.
constexpr Nanos kSweepNanos = 1'000'000'000 / ScopeStream::kSweepsPerSecond;
// The only spans a controller may set, each counted from the centre to one edge: 2'500 means a
// window 5 kHz wide.
constexpr std::array<std::uint64_t, 8> kHalfSpansHz{2'500,  5'000,   10'000,  25'000,
                                                    50'000, 100'000, 250'000, 500'000};

// The scope's scale: a point of 0 is this weak, its top value this strong; the band's noise sits
// a fifth of the way up.
constexpr double kBottomDbm = -140;
// The scale covers 100 dB, so with a top value of 160 a signal of -60 dBm stands at 0.8 of the
// height, 128.
constexpr double kTopDbm = -40;
constexpr double kNoiseDbm = -120;
// A carrier's skirt: this many dB down at 500 Hz from it.
constexpr double kSkirtDb = 30;
// The loss grows with the square of the distance: 30 dB at 500 Hz, 120 dB at 1 kHz.
constexpr double kSkirtHz = 500;

// Returns a view into the caller's text, valid no longer than that text; blank input gives an
// empty view.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool parseDouble(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The number must fill the whole text, so "14.074x" fails. from_chars also reads "inf" and
    // "nan", which the last test turns away.
    return !text.empty() && result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

} // namespace

// Frames are sent from the address given here, not from the model's own default.
ScopeStream::ScopeStream(const RadioState& state, const RadioModel& model, std::uint8_t address)
    : m_state(state), m_model(model), m_scope(findScopeModel(model.name)), m_address(address) {}

bool ScopeStream::streaming() const {
    // The test of m_scope comes first and also protects startSweep, which is reached only while
    // this holds.
    return m_scope && m_on && m_output && m_state.poweredOn();
}

Bytes ScopeStream::reply(std::uint8_t to, const Bytes& data) const {
    return buildCivFrame(to, m_address, kScope, data);
}

Bytes ScopeStream::answer(const CivFrame& frame) {
    const std::uint8_t to = frame.from;
    const Bytes& data = frame.data;
    // Without a scope every scope command gets NG; the test for empty data makes data[0] below
    // valid.
    if (!m_scope || data.empty())
        return buildCivFrame(to, m_address, kNg, {});
    switch (data[0]) {
    case kOnOff:
        return answerSwitch(to, m_on, data);
    case kDataOutput:
        return answerSwitch(to, m_output, data);
    case kCentreFixed:
        return answerMode(to, data);
    case kSpan:
        return answerSpan(to, data);
    default:
        // Includes kWaveform, which is only ever sent from here, never accepted as a request.
        return buildCivFrame(to, m_address, kNg, {});
    }
}

// 27 10 / 27 11: read, or set with 00 or 01. Switched off, the sweep going out stops at once.
Bytes ScopeStream::answerSwitch(std::uint8_t to, bool& setting, const Bytes& data) const {
    // The sub-command alone is a read and is echoed in front of the value.
    if (data.size() == 1)
        return reply(to, {data[0], static_cast<std::uint8_t>(setting ? 0x01 : 0x00)});
    if (data.size() != 2 || data[1] > 0x01)
        return buildCivFrame(to, m_address, kNg, {});
    // The reference stands for m_on or m_output, whichever answer() passed in, so this changes the
    // stream even though the method is const.
    setting = data[1] == 0x01;
    return buildCivFrame(to, m_address, kOk, {});
}

Bytes ScopeStream::answerMode(std::uint8_t to, const Bytes& data) {
    // One scope here: only the main one answers.
    if (data.size() < 2 || data.size() > 3 || data[1] != kMain ||
        (data.size() == 3 && data[2] > 0x01))
        return buildCivFrame(to, m_address, kNg, {});
    // Two bytes are a read; a third byte, 00 or 01, sets centre or fixed.
    if (data.size() == 2)
        return reply(to, {kCentreFixed, kMain, static_cast<std::uint8_t>(m_fixed ? 0x01 : 0x00)});
    const bool fixed = data[2] == 0x01;
    // The edges are taken from the dial only on the change from centre to fixed, so a repeated
    // "fixed" does not move the window. With the dial on 14.200 MHz and a half span of 25 kHz they
    // become 14.175 and 14.225 MHz.
    if (fixed && !m_fixed) {
        const std::uint64_t dial = m_state.operating().hz;
        // The frequencies are unsigned, so a dial nearer to zero than the half span must stop at 0
        // instead of wrapping round to a huge value.
        m_fixedLowHz = dial > m_halfSpanHz ? dial - m_halfSpanHz : 0;
        m_fixedHighHz = dial + m_halfSpanHz;
    }
    m_fixed = fixed;
    return buildCivFrame(to, m_address, kOk, {});
}

Bytes ScopeStream::answerSpan(std::uint8_t to, const Bytes& data) {
    if (data.size() == 2 && data[1] == kMain) {
        Bytes answer{kSpan, kMain};
        const Bytes span = encodeFrequency(m_halfSpanHz, 5);
        answer.insert(answer.end(), span.begin(), span.end());
        return reply(to, answer);
    }
    // A set is the sub-command, the main scope's number and five frequency bytes, seven in all.
    if (data.size() != 7 || data[1] != kMain)
        return buildCivFrame(to, m_address, kNg, {});
    const auto hz = decodeFrequency(std::span(data).subspan(2));
    // Only an exact entry of the list will do; a value between two of them is refused, not
    // rounded.
    if (!hz || std::find(kHalfSpansHz.begin(), kHalfSpansHz.end(), *hz) == kHalfSpansHz.end())
        return buildCivFrame(to, m_address, kNg, {});
    // Centre mode uses the new span from the next sweep on. Fixed edges already set keep their
    // width until they are next taken from the dial.
    m_halfSpanHz = *hz;
    return buildCivFrame(to, m_address, kOk, {});
}

// Nothing means there is no reason to wake up until a setting changes. Waiting frames, or a first
// sweep still to come, are due at once.
std::optional<Nanos> ScopeStream::nextDue(Nanos now) const {
    if (!streaming())
        return std::nullopt;
    if (!m_frames.empty() || !m_everStarted)
        return now;
    // A start time already past is reported as now, so the answer never lies behind the caller's
    // clock.
    return std::max(now, m_sweepStartedAt + kSweepNanos);
}

std::optional<Bytes> ScopeStream::nextFrame(Nanos now) {
    if (!streaming()) {
        // Drops the rest of a sweep cut short, so that its tail does not go out when the stream is
        // switched on again.
        m_frames.clear();
        return std::nullopt;
    }
    if (m_frames.empty()) {
        // If sending the frames took longer than the period, the next sweep starts on the first
        // call after the queue runs empty, and missed sweeps are not made up.
        if (m_everStarted && now < m_sweepStartedAt + kSweepNanos)
            return std::nullopt;
        // Always queues at least the header frame, so front() below has something to return.
        startSweep(now);
    }
    Bytes frame = std::move(m_frames.front());
    m_frames.pop_front();
    return frame;
}

// Call once for each frame sent, and before nextFrame starts another sweep, as that resets the
// counts and replaces the text. The report comes only with the sweep's last frame; a sweep cut
// short gives none.
std::optional<std::string> ScopeStream::noteSent(std::size_t bytes) {
    ++m_framesSent;
    m_bytesSent += bytes;
    if (!m_scope || m_framesSent != m_scope->sequences)
        return std::nullopt;
    return m_sweepText + ": " + std::to_string(m_framesSent) + " frames, " +
           std::to_string(m_bytesSent) + " bytes";
}

// In centre mode the window follows the dial; fixed edges stay where they were set unless the
// dial leaves them, which moves them to the dial as the radio's next band would.
void ScopeStream::startSweep(Nanos now) {
    const std::uint64_t dial = m_state.operating().hz;
    if (m_fixed && (dial < m_fixedLowHz || dial > m_fixedHighHz)) {
        m_fixedLowHz = dial > m_halfSpanHz ? dial - m_halfSpanHz : 0;
        m_fixedHighHz = dial + m_halfSpanHz;
    }
    // Taking off no more than the dial itself keeps the result at 0 or above: a dial of 30 kHz
    // with a half span of 100 kHz gives a window from 0 to 130 kHz.
    const std::uint64_t low = m_fixed ? m_fixedLowHz : dial - std::min(dial, m_halfSpanHz);
    const std::uint64_t high = m_fixed ? m_fixedHighHz : dial + m_halfSpanHz;
    const std::uint8_t count = encodeBcdByte(m_scope->sequences);

    Bytes first{kWaveform, kMain, encodeBcdByte(1), count,
                static_cast<std::uint8_t>(m_fixed ? 0x01 : 0x00)};
    // The same two fields mean different things by mode: lower and upper edge when fixed, dial and
    // half span in centre mode.
    const Bytes one = encodeFrequency(m_fixed ? low : dial, 5);
    const Bytes two = encodeFrequency(m_fixed ? high : m_halfSpanHz, 5);
    first.insert(first.end(), one.begin(), one.end());
    first.insert(first.end(), two.begin(), two.end());
    first.push_back(0x00); // in range
    m_frames.clear();
    m_frames.push_back(buildCivFrame(kControllerAddress, m_address, kScope, first));

    // Worked out once for the whole sweep, so turning the dial while frames are going out cannot
    // mix two windows in one picture.
    const std::vector<std::uint8_t> points = sweepPoints(low, high);
    for (int sequence = 2; sequence <= m_scope->sequences; ++sequence) {
        Bytes data{kWaveform, kMain, encodeBcdByte(sequence), count};
        // Frame 1 is the header, so frame 2 starts at point 0 and frame 11 at point 450.
        const std::size_t from = static_cast<std::size_t>(sequence - 2) * kPointsPerFrame;
        // The last frame takes all that is left, so no point is lost whatever the count.
        const std::size_t to = sequence == m_scope->sequences
                                   ? points.size()
                                   : std::min(points.size(), from + kPointsPerFrame);
        data.insert(data.end(), points.begin() + static_cast<long>(from),
                    points.begin() + static_cast<long>(to));
        m_frames.push_back(buildCivFrame(kControllerAddress, m_address, kScope, data));
    }
    m_everStarted = true;
    m_sweepStartedAt = now;
    m_framesSent = 0;
    m_bytesSent = 0;
    ++m_sweeps;
    // Kept as text now because the dial or the mode may have changed by the time noteSent reports
    // the sweep.
    m_sweepText = "scope sweep " + std::to_string(m_sweeps) + " " + formatMegahertz(low) + " to " +
                  formatMegahertz(high) + " MHz " + (m_fixed ? "fixed" : "centre");
}

// Each point is as strong as the strongest signal anywhere within its slice of the band, over
// the band's noise.
std::vector<std::uint8_t> ScopeStream::sweepPoints(std::uint64_t lowHz, std::uint64_t highHz) {
    const auto count = static_cast<std::size_t>(m_scope->points);
    // A window of 50 kHz over 475 points makes each slice about 105 Hz wide.
    const double slice = static_cast<double>(highHz - lowHz) / static_cast<double>(count);
    std::vector<std::uint8_t> points(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double middle = static_cast<double>(lowHz) + (static_cast<double>(i) + 0.5) * slice;
        double dbm = noiseDbm();
        for (const Signal& signal : m_signals) {
            // Distance from the signal to the nearest edge of the slice, and 0 inside it, so a
            // carrier between two middles still shows at full strength. Signals outside the window
            // are included, as their skirts may reach into it.
            const double away =
                std::max(0.0, std::abs(static_cast<double>(signal.hz) - middle) - slice / 2);
            // The strongest contribution wins and powers are not added. A -60 dBm carrier is down
            // to -90 dBm at 500 Hz and under the noise at 1 kHz.
            dbm = std::max(dbm, signal.dbm - kSkirtDb * std::pow(away / kSkirtHz, 2));
        }
        // Signals may be placed up to 0 dBm, so anything above -40 dBm is held at the top value
        // instead of overrunning it.
        const double share = std::clamp((dbm - kBottomDbm) / (kTopDbm - kBottomDbm), 0.0, 1.0);
        points[i] = static_cast<std::uint8_t>(std::lround(share * m_scope->pointMax));
    }
    return points;
}

// The band's hiss, a few dB either way, the same on every run.
double ScopeStream::noiseDbm() {
    m_noise = m_noise * 1'103'515'245u + 12'345u;
    // The remainder gives 0 to 6.99 dB, so the noise runs from -123.5 to -116.51 dBm. The lower 16
    // bits are skipped because in a generator of this kind they repeat soonest.
    return kNoiseDbm + static_cast<double>((m_noise >> 16) % 700) / 100.0 - 3.5;
}

// Nothing means the line is not a scope command and the caller may try it elsewhere; any other
// result, errors included, is the reply to print.
std::optional<std::string> ScopeStream::consoleCommand(std::string_view line) {
    line = trim(line);
    // A single word has no blank, and the search result is then cut to the line's length so that
    // both substr calls stay in range.
    const auto space = std::min(line.find_first_of(" \t"), line.size());
    const std::string_view command = line.substr(0, space);
    const std::string_view args = trim(line.substr(space));
    if (command != "signal" && command != "signals" && command != "scope")
        return std::nullopt;
    // Must come before describe(), which reads m_scope without a test.
    if (!m_scope)
        return "error: the " + std::string(m_model.name) + " has no scope";
    if (command != "signal" && !args.empty())
        return "error: " + std::string(command) + " takes no arguments";
    if (command == "signals")
        return listSignals();
    if (command == "scope")
        return describe();
    return placeSignal(args);
}

std::string ScopeStream::placeSignal(std::string_view args) {
    if (args == "clear") {
        m_signals.clear();
        return "ok";
    }
    const auto space = std::min(args.find_first_of(" \t"), args.size());
    double mhz = 0;
    double dbm = 0;
    // Everything after the first blank has to be one number, so a missing strength or a third word
    // is an error.
    if (!parseDouble(args.substr(0, space), mhz) || !parseDouble(trim(args.substr(space)), dbm) ||
        mhz <= 0 || mhz > 1e6 || dbm < kBottomDbm || dbm > 0)
        return "error: signal takes MHz and dBm (-140 to 0), such as signal 14.074 -60, "
               "or clear";
    // Rounded, because a decimal such as 14.074 has no exact double and cutting it off could land
    // 1 Hz low, which would also defeat the match below.
    const auto hz = static_cast<std::uint64_t>(std::llround(mhz * 1e6));
    // One signal a frequency: placing it again changes its strength.
    const auto same = std::find_if(m_signals.begin(), m_signals.end(),
                                   [hz](const Signal& signal) { return signal.hz == hz; });
    if (same != m_signals.end())
        same->dbm = dbm;
    else
        m_signals.push_back({hz, dbm});
    return "ok";
}

std::string ScopeStream::listSignals() const {
    if (m_signals.empty())
        return "signals: none";
    std::string text = "signals:";
    for (const Signal& signal : m_signals) {
        char dbm[16];
        // to_chars writes the shortest text that reads back as the same number, so -60 is shown as
        // "-60".
        const auto end = std::to_chars(dbm, dbm + sizeof dbm, signal.dbm).ptr;
        text += " " + formatMegahertz(signal.hz) + " " + std::string(dbm, end);
    }
    return text;
}

// The span shown is the half span in hertz, the same figure the span command carries.
std::string ScopeStream::describe() const {
    return std::string("scope=") + (m_on ? "on" : "off") + " output=" + (m_output ? "on" : "off") +
           " mode=" + (m_fixed ? "fixed" : "centre") + " span=" + std::to_string(m_halfSpanHz) +
           " sweeps=" + std::to_string(m_sweeps) + " points=" + std::to_string(m_scope->points) +
           " frames=" + std::to_string(m_scope->sequences);
}

} // namespace civsim
