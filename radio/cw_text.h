// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text the radios key as Morse (command 17): what they take, how a message is cut into frames,
// how long it lasts and how the keyer speed (level 14 0C) is coded.

// Longest message taken at once.
inline constexpr std::size_t kLongestCwMessage = 1024;
// Most characters one 17 frame carries.
inline constexpr std::size_t kCwFrameCharacters = 30;
// The keyer's range, in words per minute.
inline constexpr int kSlowestWpm = 6;
inline constexpr int kFastestWpm = 48;

// The first character the radios cannot key (they take 0-9, A-Z, a-z, / ? . - , : ' ( ) = + "
// @, the space, and ^ joining two characters), or nothing when all can be keyed.
std::optional<char> FirstUnkeyable(std::string_view text);
// Why the text is not sent ("CW: '~' cannot be sent"), empty when it can be.
std::string CwTextProblem(std::string_view text);

// The message cut into frames of at most kCwFrameCharacters, in order; a ^ is kept in one frame
// with the two characters it joins.
std::vector<std::string> SplitCwFrames(std::string_view text);

// How long the radio takes to key the text at the speed, by the PARIS word (50 dot lengths for
// the six characters of "PARIS "); a ^ takes no time of its own.
std::chrono::milliseconds CwDuration(std::string_view text, int wpm);
// How many characters of the text (from its start) are keyed after that long.
std::size_t CwCharactersKeyedIn(std::string_view text, std::chrono::milliseconds elapsed, int wpm);

// Level 14 0C: 0 to 255 spread evenly over 6 to 48 words per minute, as Hamlib codes it; a speed
// outside the range is held to it.
int KeyerLevelForWpm(int wpm);
int WpmForKeyerLevel(int level);
