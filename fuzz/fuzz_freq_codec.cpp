// SPDX-License-Identifier: GPL-3.0-or-later
// The frequency codec on arbitrary bytes: decoding five reported bytes, the leading-number rule
// on any text, and encoding any double. Each is checked against what it promises.
#include "fuzz/fuzz_require.h"
#include "radio/freq_codec.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

bool IsBcd(std::uint8_t byte) {
    return (byte >> 4) <= 9 && (byte & 0x0F) <= 9;
}

// Hz held by five BCD bytes in wire order.
std::uint64_t HzFromBcd(const std::uint8_t* bytes) {
    std::uint64_t hz = 0;
    for (int i = 4; i >= 0; --i) {
        hz = hz * 100 + (bytes[i] >> 4) * 10u + (bytes[i] & 0x0Fu);
    }
    return hz;
}

void CheckDecoding(const std::uint8_t* bytes) {
    const DecodedFrequency decoded = DecodeFrequency(bytes);
    FuzzRequire(decoded.text.size() == 10 || decoded.text.size() == 11, "ten or eleven characters");
    FuzzRequire(decoded.mhz == LeadingNumber(decoded.text),
                "the value is the text's leading number");
    bool allBcd = true;
    for (int i = 0; i < 5; ++i)
        allBcd = allBcd && IsBcd(bytes[i]);
    if (allBcd) {
        // Both sides are the same decimal correctly rounded, so they agree exactly.
        FuzzRequire(decoded.mhz == static_cast<double>(HzFromBcd(bytes)) / 1e6,
                    "valid BCD decodes to its frequency");
        FuzzRequire(!IsFeText(decoded.text), "valid BCD never hides the frequency");
    }
}

// strtod reads the same prefix as the rule, except for the words and hexadecimal forms the rule
// leaves out on purpose.
bool StrtodReadsLikeTheRule(std::string_view text) {
    return text.find_first_of("iInNxXpP") == std::string_view::npos;
}

void CheckLeadingNumber(std::string_view text) {
    const double value = LeadingNumber(text);
    FuzzRequire(!std::isnan(value), "the rule never reads a NaN");
    if (StrtodReadsLikeTheRule(text)) {
        const std::string copy(text);
        const double expected = std::strtod(copy.c_str(), nullptr);
        FuzzRequire(value == expected, "the rule reads what strtod reads");
    }
    const std::string shown = FrequencyDisplayText(text);
    FuzzRequire(!shown.empty(), "the frequency field always shows something");
    if (std::isfinite(value)) {
        const std::size_t point = shown.find('.');
        FuzzRequire(point != std::string::npos && shown.size() - point == 7, "six decimals");
    }
}

// topMHz: 200, or the top of a radio whose bands go higher.
void CheckEncoding(double mhz, double topMHz) {
    const EncodedFrequency encoded = EncodeFrequency(mhz, topMHz);
    FuzzRequire(encoded.mhz >= kMinFrequencyMHz && encoded.mhz <= topMHz,
                "frequencies sent lie within 0.03 MHz and the top");
    for (std::uint8_t byte : encoded.bytes)
        FuzzRequire(IsBcd(byte), "the frequency goes out as BCD");
    const double sentMHz = static_cast<double>(HzFromBcd(encoded.bytes.data())) / 1e6;
    FuzzRequire(std::fabs(sentMHz - encoded.mhz) <= 0.5e-6 + 1e-12,
                "the bytes hold the value to 1 Hz");
    CheckDecoding(encoded.bytes.data());
    const double shown = LeadingNumber(encoded.text);
    FuzzRequire(std::fabs(shown - encoded.mhz) <= encoded.mhz * 1e-8,
                "the display text is the value to the hertz");
}

// Four bytes (the IC-735) read as five with a zero 100 MHz / 1 GHz byte.
void CheckShortDecoding(const std::uint8_t* bytes) {
    const std::uint8_t five[5] = {bytes[0], bytes[1], bytes[2], bytes[3], 0x00};
    const DecodedFrequency shortForm = DecodeFrequency(bytes, 4);
    const DecodedFrequency fullForm = DecodeFrequency(five);
    FuzzRequire(shortForm.text == fullForm.text && shortForm.mhz == fullForm.mhz,
                "four bytes decode as five with a zero top byte");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 4)
        CheckShortDecoding(data);
    if (size >= 5)
        CheckDecoding(data);
    if (size >= sizeof(double)) {
        double mhz = 0.0;
        std::memcpy(&mhz, data, sizeof mhz);
        CheckEncoding(mhz, kMaxFrequencyMHz);
        CheckEncoding(mhz, 1300.0);
    }
    CheckLeadingNumber(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
