// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/freq_codec.h"

#include "radio/radio_models.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <locale.h>

namespace {

int DigitValue(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Length of the digit run starting at pos.
std::size_t DigitRun(std::string_view text, std::size_t pos) {
    // A position at the end of the text gives 0, so callers may ask just past a sign, point or
    // "e".
    std::size_t end = pos;
    while (end < text.size() && IsDigit(text[end])) {
        ++end;
    }
    return end - pos;
}

// The longest prefix of text (after leading white space) that reads as a decimal number:
// sign, digits with an optional point, and an exponent only when digits follow the "e".
std::string_view NumberPrefix(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && IsSpace(text[start])) {
        ++start;
    }
    std::size_t pos = start;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        ++pos;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers while
    // "+" or "." alone gives an empty prefix.
    std::size_t digits = DigitRun(text, pos);
    pos += digits;
    if (pos < text.size() && text[pos] == '.') {
        const std::size_t fraction = DigitRun(text, pos + 1);
        digits += fraction;
        pos += 1 + fraction;
    }
    if (digits == 0) {
        return {};
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        // Looks ahead without moving pos, so "7e" and "7e+" both read as "7".
        std::size_t exp = pos + 1;
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) {
            ++exp;
        }
        const std::size_t expDigits = DigitRun(text, exp);
        if (expDigits > 0) {
            pos = exp + expDigits;
        }
    }
    return text.substr(start, pos - start);
}

// strtod in the "C" locale, whatever locale the application has set.
double ReadCNumber(const std::string& number) {
    // Static, so the locale object is made once, on the first call, and kept for the later ones.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return strtod_l(number.c_str(), nullptr, cLocale);
}

// A byte takes at most two lower-case hexadecimal digits, and to_chars writes no terminator.
// IsFeText relies on the lower case. Unpadded, 05 gives "5".
std::string HexText(std::uint8_t byte, bool padToTwo) {
    char buf[3] = {};
    const auto result = std::to_chars(buf, buf + sizeof buf - 1, byte, 16);
    std::string text(buf, result.ptr);
    if (padToTwo && text.size() < 2) {
        text.insert(0, 1, '0');
    }
    return text;
}

} // namespace

std::uint8_t BcdFromDigits(std::string_view digits) {
    if (digits.empty()) {
        return 0;
    }
    // "45" gives 16 x 4 + 5 = 0x45. A single character is both first and last, so "5" gives 0x55.
    const int value = 16 * DigitValue(digits.front()) + DigitValue(digits.back());
    return static_cast<std::uint8_t>(value & 0xFF);
}

double NormaliseFrequency(double mhz, double topMHz) {
    // Divides once only, before the limits: with a top of 200, 145500 becomes 145.5, while 300000
    // becomes 300 and is then held to 200.
    if (mhz > topMHz) {
        mhz /= 1000.0;
    }
    // NaN compares false with everything, so it needs its own test to be caught here.
    if (std::isnan(mhz) || mhz < kMinFrequencyMHz) {
        mhz = kMinFrequencyMHz;
    }
    if (mhz > topMHz) {
        mhz = topMHz;
    }
    return mhz;
}

EncodedFrequency EncodeFrequency(double mhz, double topMHz) {
    EncodedFrequency encoded{};
    encoded.mhz = NormaliseFrequency(mhz, topMHz);

    // Rounds to the nearest hertz, since a binary fraction may lie just under the intended value.
    // 145.525 gives "0145525000"; the ten digits suffice below 10000 MHz.
    const auto hz = static_cast<unsigned long long>(std::floor(encoded.mhz * 1000000.0 + 0.5));
    char digits[16] = {};
    std::snprintf(digits, sizeof digits, "%010llu", hz);
    const std::string_view ten(digits, 10);
    for (std::size_t i = 0; i < encoded.bytes.size(); ++i) {
        // Takes the pairs from the right: "0145525000" goes out as 00 50 52 45 01.
        encoded.bytes[i] = BcdFromDigits(ten.substr(8 - 2 * i, 2));
    }

    // Nine significant digits carry the hertz up to 999.999999 MHz; a frequency of 1 GHz or
    // more needs ten.
    const int precision = encoded.mhz >= 1000.0 ? 10 : 9;
    char text[32] = {};
    // The general format drops trailing zeros: 145.525 and not 145.525000.
    const auto result =
        std::to_chars(text, text + sizeof text, encoded.mhz, std::chars_format::general, precision);
    encoded.text.assign(text, result.ptr);
    return encoded;
}

double LeadingNumber(std::string_view text) {
    const std::string_view number = NumberPrefix(text);
    if (number.empty()) {
        return 0.0;
    }
    // The copy supplies the terminating null that strtod_l needs and a string_view lacks.
    return ReadCNumber(std::string(number));
}

std::string FormatFrequency(double mhz) {
    // Room for the widest double in fixed notation.
    char text[400] = {};
    const auto result = std::to_chars(text, text + sizeof text, mhz, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

std::string FrequencyDisplayText(std::string_view text) {
    return FormatFrequency(LeadingNumber(text));
}

std::size_t FrequencyByteCount(int radioAddress) {
    return ModelForAddress(radioAddress).frequencyBytes;
}

DecodedFrequency DecodeFrequency(const std::uint8_t* bytes, std::size_t count) {
    // bytes[0] to bytes[3] are read whatever the count, so the caller must supply at least four.
    const std::uint8_t top = count >= kFullFrequencyBytes ? bytes[4] : 0x00;
    DecodedFrequency decoded{};
    // The top byte goes unpadded: 00 50 52 45 01 gives "145.525000", and the four bytes 00 50 07
    // 14 give "014.075000".
    decoded.text = HexText(top, false) + HexText(bytes[3], true) + "." + HexText(bytes[2], true) +
                   HexText(bytes[1], true) + HexText(bytes[0], true);
    // A byte that is not BCD puts letters in the text, and mhz is then just the number at its
    // start: "1fe.000000" gives 1.
    decoded.mhz = LeadingNumber(decoded.text);
    return decoded;
}

bool IsFeText(std::string_view text) {
    // The size test comes first because substr throws when its start lies beyond the end.
    return text.size() >= 4 && text.substr(2, 2) == "fe";
}
