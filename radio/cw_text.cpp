// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/cw_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::string_view kPunctuation = "/?.-,:'()=+\"@ ^";
constexpr char kJoin = '^';
// One character of "PARIS " at one word a minute: 60 000 ms over six characters.
constexpr long long kCharacterMsAtOneWpm = 10'000;

bool Keyable(char c) {
    const bool letterOrDigit =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return letterOrDigit || kPunctuation.find(c) != std::string_view::npos;
}

int HeldWpm(int wpm) {
    return std::clamp(wpm, kSlowestWpm, kFastestWpm);
}

// The characters that take time: every one but the joining ^.
std::size_t TimedCharacters(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count_if(text, [](char c) { return c != kJoin; }));
}

} // namespace

std::optional<char> FirstUnkeyable(std::string_view text) {
    const auto found = std::ranges::find_if(text, [](char c) { return !Keyable(c); });
    if (found == text.end())
        return std::nullopt;
    return *found;
}

std::string CwTextProblem(std::string_view text) {
    if (text.size() > kLongestCwMessage)
        return "CW: a message is at most " + std::to_string(kLongestCwMessage) + " characters";
    const std::optional<char> bad = FirstUnkeyable(text);
    if (!bad)
        return {};
    const auto byte = static_cast<unsigned char>(*bad);
    if (byte < 0x20 || byte >= 0x7F) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", byte);
        return std::string("CW: the byte ") + hex + " cannot be sent";
    }
    return std::string("CW: '") + *bad + "' cannot be sent";
}

std::vector<std::string> SplitCwFrames(std::string_view text) {
    std::vector<std::string> frames;
    while (!text.empty()) {
        std::size_t cut = std::min(text.size(), kCwFrameCharacters);
        // A ^ in the frame's last two places would leave a character it joins to the next one.
        const std::size_t join = text.substr(0, cut).rfind(kJoin);
        if (cut < text.size() && join != std::string_view::npos && join + 2 >= cut && join > 0)
            cut = join;
        frames.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
    }
    return frames;
}

std::chrono::milliseconds CwDuration(std::string_view text, int wpm) {
    return std::chrono::milliseconds(static_cast<long long>(TimedCharacters(text)) *
                                     kCharacterMsAtOneWpm / HeldWpm(wpm));
}

std::size_t CwCharactersKeyedIn(std::string_view text, std::chrono::milliseconds elapsed, int wpm) {
    if (elapsed.count() <= 0)
        return 0;
    auto timed = static_cast<std::size_t>(elapsed.count() * HeldWpm(wpm) / kCharacterMsAtOneWpm);
    std::size_t keyed = 0;
    while (keyed < text.size() && (timed > 0 || text[keyed] == kJoin)) {
        if (text[keyed] != kJoin)
            --timed;
        ++keyed;
    }
    return keyed;
}

int KeyerLevelForWpm(int wpm) {
    const int held = std::clamp(wpm, kSlowestWpm, kFastestWpm);
    return static_cast<int>(
        std::lround((held - kSlowestWpm) * 255.0 / (kFastestWpm - kSlowestWpm)));
}

int WpmForKeyerLevel(int level) {
    const int held = std::clamp(level, 0, 255);
    return static_cast<int>(std::lround(held * (kFastestWpm - kSlowestWpm) / 255.0 + kSlowestWpm));
}
