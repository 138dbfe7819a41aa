#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr double kMinFrequencyMHz = 0.03;
inline constexpr double kMaxFrequencyMHz = 200.0;

// 16 x first digit + last digit, 8 bits; a character that is not a decimal digit counts as 0.
std::uint8_t BcdFromDigits(std::string_view digits);

// Values above 200 are kHz and are divided by 1000; the result is held to 0.03..200 MHz
// (a value that is not a number becomes 0.03).
double NormaliseFrequency(double mhz);

struct EncodedFrequency {
    double mhz;                          // the limited value
    std::string text;                    // nine significant digits, for ShowFrequency
    std::array<std::uint8_t, 5> bytes;   // wire order, 1 Hz/10 Hz pair first
};
EncodedFrequency EncodeFrequency(double mhz);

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
DecodedFrequency DecodeFrequency(const std::uint8_t* fiveBytes);
// True when the text's third and fourth characters are "fe": the window then shows the empty text.
bool IsFeText(std::string_view text);
