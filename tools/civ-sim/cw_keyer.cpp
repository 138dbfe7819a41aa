// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/cw_keyer.h"

#include "tools/civ-sim/bcd.h"
#include "tools/civ-sim/radio_model.h"
#include "tools/civ-sim/radio_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

namespace civsim {

namespace {

constexpr std::uint8_t kKeyText = 0x17;
constexpr std::uint8_t kLevels = 0x14;
constexpr std::uint8_t kKeySpeed = 0x0C;
constexpr std::uint8_t kStop = 0xFF;
constexpr std::size_t kFrameCharacters = 30;
constexpr int kSlowest = 6;
constexpr int kFastest = 48;
// 20 words per minute.
constexpr int kStartLevel = 85;

// The radios that key Morse sent as text, as Hamlib 4.5.4's Icom backends list them.
constexpr std::array<std::string_view, 8> kMorseRadios{"IC-7600", "IC-9100", "IC-7410", "IC-7100",
                                                       "IC-7300", "IC-7610", "IC-9700", "IC-705"};

using Kind = TransmitCommands::Answer::Kind;
const TransmitCommands::Answer kAccepted{Kind::Accepted, {}};
const TransmitCommands::Answer kRefused{Kind::Refused, {}};

bool keyable(std::uint8_t c) {
    static constexpr std::string_view kMarks = "/?.-,:'()=+\"@ ^";
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           kMarks.find(static_cast<char>(c)) != std::string_view::npos;
}

} // namespace

CwKeyer::CwKeyer(RadioState& state, const RadioModel& model)
    : m_state(state), m_keysMorse(std::find(kMorseRadios.begin(), kMorseRadios.end(), model.name) !=
                                  kMorseRadios.end()),
      m_level(kStartLevel) {}

std::optional<TransmitCommands::Answer> CwKeyer::answer(std::uint8_t command, const Bytes& data,
                                                        Nanos now) {
    // The other levels are the controls' (control_commands.h).
    if (command == kKeyText)
        return m_keysMorse ? key(data, now) : kRefused;
    if (command == kLevels && m_keysMorse && !data.empty() && data[0] == kKeySpeed)
        return speed(data, now);
    return std::nullopt;
}

// 17 FF stops in any mode; text keys only in CW (and CW-R, code 07, which this radio's mode
// table does not hold).
TransmitCommands::Answer CwKeyer::key(const Bytes& data, Nanos now) {
    follow(now);
    if (data.size() == 1 && data[0] == kStop) {
        if (!m_waiting.empty())
            m_note = "cw: stopped, \"" + m_waiting + "\" not keyed";
        m_waiting.clear();
        return kAccepted;
    }
    if (data.empty() || data.size() > kFrameCharacters ||
        !std::all_of(data.begin(), data.end(), keyable))
        return kRefused;
    if (m_state.operating().mode != Mode::CW) {
        m_note = "cw refused: the radio is in " + std::string(modeName(m_state.operating().mode));
        return kRefused;
    }
    const std::string text(data.begin(), data.end());
    if (m_waiting.empty())
        m_waitingFrom = now;
    m_waiting += text;
    m_note = "cw: " + text;
    return kAccepted;
}

// 14 0C reads the speed; 14 0C and two BCD bytes, 00 00 to 02 55, set it.
TransmitCommands::Answer CwKeyer::speed(const Bytes& data, Nanos now) {
    if (data.size() == 1)
        return {Kind::Reply,
                {kLevels, kKeySpeed, encodeBcdByte(m_level / 100), encodeBcdByte(m_level % 100)}};
    const auto high = data.size() == 3 ? decodeBcdByte(data[1]) : std::nullopt;
    const auto low = data.size() == 3 ? decodeBcdByte(data[2]) : std::nullopt;
    if (!high || !low || *high * 100 + *low > 255)
        return kRefused;
    follow(now); // what was keyed so far went at the old speed
    m_level = *high * 100 + *low;
    m_note = "cw speed " + std::to_string(wpm()) + " wpm";
    return kAccepted;
}

std::string CwKeyer::report(Nanos now) {
    if (!m_keysMorse)
        return "error: this radio does not key Morse";
    follow(now);
    return "cw " + std::to_string(wpm()) + " wpm keyed \"" + m_keyed + "\" waiting \"" + m_waiting +
           "\"";
}

// A character of "PARIS " takes a sixth of 50 dot lengths; the joining ^ takes none.
void CwKeyer::follow(Nanos now) {
    while (!m_waiting.empty()) {
        const bool join = m_waiting.front() == '^';
        const Nanos takes = join ? 0 : characterNanos();
        if (now - m_waitingFrom < takes)
            break;
        m_waitingFrom += takes;
        m_keyed += m_waiting.front();
        m_waiting.erase(0, 1);
    }
}

Nanos CwKeyer::characterNanos() const {
    return 10'000 * kNanosPerMilli / wpm();
}

int CwKeyer::wpm() const {
    return static_cast<int>(std::lround(m_level * (kFastest - kSlowest) / 255.0 + kSlowest));
}

} // namespace civsim
