// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the program sends: from 0.03 MHz to a top that is 200 MHz but for the radios whose bands
// go higher (radio_models.h); typed values above the top count as kHz.
inline constexpr double kMinFrequencyMHz = 0.03;
inline constexpr double kMaxFrequencyMHz = 200.0;

// The IC-735 has no 100 MHz / 1 GHz byte: its frequencies go both ways as four bytes.
inline constexpr int kIc735Address = 0x04;
inline constexpr std::size_t kFullFrequencyBytes = 5;
inline constexpr std::size_t kShortFrequencyBytes = 4;
// How many frequency bytes the radio at this CI-V address takes, from its row of the model
// table: four for the IC-735, five for every other radio.
std::size_t FrequencyByteCount(int radioAddress);

// 16 x first digit + last digit, 8 bits; a character that is not a decimal digit counts as 0.
std::uint8_t BcdFromDigits(std::string_view digits);

// Values above the top are kHz and are divided by 1000; the result is held to 0.03..top MHz
// (a value that is not a number becomes 0.03).
double NormaliseFrequency(double mhz, double topMHz = kMaxFrequencyMHz);

struct EncodedFrequency {
    double mhz;                        // the limited value
    std::string text;                  // to the hertz (nine significant digits below 1 GHz)
    std::array<std::uint8_t, 5> bytes; // wire order, 1 Hz/10 Hz pair first
};
EncodedFrequency EncodeFrequency(double mhz, double topMHz = kMaxFrequencyMHz);

// Leading spaces, optional sign, digits, optional point and digits, optional exponent; reading
// stops at the first other character; no number gives 0. Independent of the locale.
double LeadingNumber(std::string_view text);

// The six-decimal form of the frequency field ("%f"): 145.525000.
std::string FormatFrequency(double mhz);
// What the frequency field shows for a text: FormatFrequency(LeadingNumber(text)).
std::string FrequencyDisplayText(std::string_view text);

struct DecodedFrequency {
    std::string text; // as built from the hexadecimal digits, before the "fe" rule
    double mhz;
};
// count is 5, or 4 for a frame without the 100 MHz / 1 GHz byte, which then counts as 00: four
// bytes give the same text and value as the five a radio with that byte would send.
DecodedFrequency DecodeFrequency(const std::uint8_t* bytes,
                                 std::size_t count = kFullFrequencyBytes);
// True when the text's third and fourth characters are "fe": the window then shows the empty text.
bool IsFeText(std::string_view text);
