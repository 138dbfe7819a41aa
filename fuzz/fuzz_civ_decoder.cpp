// SPDX-License-Identifier: GPL-3.0-or-later
// The CI-V decoder fed arbitrary line bytes, then well-formed traffic: no fault, only calls
// the window can carry out, the same calls however the bytes are split into reads, and after
// whatever the arbitrary bytes left half read, the traffic shows exactly what it shows alone.
#include "fuzz/fuzz_require.h"
#include "radio/civ_decoder.h"
#include "radio/display.h"
#include "radio/modes.h"
#include "radio/radio_state.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class CallList : public RadioDisplay {
  public:
    void ShowFrequency(const std::string& text) override {
        FuzzRequire(IsShowableFrequencyText(text), "a frequency text built from five bytes");
        calls.push_back("freq " + text);
    }
    void ShowVfo(bool vfoB) override { calls.push_back(vfoB ? "vfo 1" : "vfo 0"); }
    void ShowMode(int modeIndex) override {
        FuzzRequire(ModeAt(modeIndex) != nullptr, "a mode of the mode table");
        calls.push_back("mode " + std::to_string(modeIndex));
    }
    void ShowNarrow(bool narrow) override { calls.push_back(narrow ? "narrow 1" : "narrow 0"); }
    void ShowLongFrame(std::uint8_t command, std::uint8_t subCommand,
                       std::span<const std::uint8_t> data) override {
        FuzzRequire(data.size() < 720, "a long frame no longer than a whole sweep");
        calls.push_back("long " + std::to_string(command) + " " + std::to_string(subCommand) + " " +
                        std::to_string(data.size()));
    }

    std::vector<std::string> calls;

  private:
    // Empty (the "fe" rule), or the high byte in one or two hexadecimal digits, four more, a point
    // and six.
    static bool IsShowableFrequencyText(const std::string& text) {
        if (text.empty())
            return true;
        if (text.size() != 10 && text.size() != 11)
            return false;
        const std::size_t point = text.size() - 7;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
            if (i == point ? c != '.' : !hex)
                return false;
        }
        return text.substr(2, 2) != "fe";
    }
};

std::vector<std::string> CallsFedWhole(std::uint8_t radio, const std::uint8_t* data,
                                       std::size_t size) {
    CallList display;
    RadioState state;
    CivDecoder decoder(display, state, radio);
    decoder.feed(data, size);
    return display.calls;
}

// Pieces of 1 to 7 bytes in turn, as short reads of a slow line bring them.
std::vector<std::string> CallsFedInPieces(std::uint8_t radio, const std::uint8_t* data,
                                          std::size_t size) {
    CallList display;
    RadioState state;
    CivDecoder decoder(display, state, radio);
    std::size_t piece = 1;
    for (std::size_t at = 0; at < size; at += piece, piece = piece % 7 + 1) {
        decoder.feed(data + at, std::min(piece, size - at));
    }
    decoder.feed(data + size, 0);
    return display.calls;
}

struct Radio {
    std::uint8_t address;
    std::vector<std::uint8_t> traffic; // answers, echoes, acknowledgement, refusal, reports
};

const Radio kRadios[] = {
    {0x48, {0xFE, 0xFE, 0x48, 0xE0, 0x03, 0xFD, 0xFE, 0xFE, 0xE0, 0x48, 0x03, 0x00, 0x50,
            0x52, 0x45, 0x01, 0xFD, 0xFE, 0xFE, 0x48, 0xE0, 0x04, 0xFD, 0xFE, 0xFE, 0xE0,
            0x48, 0x04, 0x05, 0x01, 0xFD, 0xFE, 0xFE, 0x48, 0xE0, 0x06, 0x05, 0xFD, 0xFE,
            0xFE, 0xE0, 0x48, 0xFB, 0xFD, 0xFE, 0xFE, 0x48, 0xE0, 0x06, 0x09, 0xFD, 0xFE,
            0xFE, 0xE0, 0x48, 0xFA, 0xFD, 0xFE, 0xFE, 0x00, 0x48, 0x00, 0x00, 0x00, 0x05,
            0x07, 0x00, 0xFD, 0xFE, 0xFE, 0x00, 0x48, 0x01, 0x03, 0x02, 0xFD}},
    // The IC-7300: transmit, meter and data-mode answers, and a frame of a scope sweep.
    {0x94, {0xFE, 0xFE, 0xE0, 0x94, 0x1C, 0x00, 0x01, 0xFD, 0xFE, 0xFE, 0xE0, 0x94, 0x15,
            0x02, 0x01, 0x20, 0xFD, 0xFE, 0xFE, 0xE0, 0x94, 0x1A, 0x06, 0x01, 0x01, 0xFD,
            0xFE, 0xFE, 0xE0, 0x94, 0x27, 0x00, 0x00, 0x02, 0x11, 0x10, 0x20, 0x30, 0x40,
            0xFD, 0xFE, 0xFE, 0x00, 0x94, 0x00, 0x00, 0x00, 0x05, 0x07, 0x00, 0xFD}},
    // The IC-735: four frequency bytes, no filter byte.
    {0x04, {0xFE, 0xFE, 0x04, 0xE0, 0x03, 0xFD, 0xFE, 0xFE, 0xE0, 0x04, 0x03, 0x00, 0x00, 0x20,
            0x14, 0xFD, 0xFE, 0xFE, 0x04, 0xE0, 0x04, 0xFD, 0xFE, 0xFE, 0xE0, 0x04, 0x04, 0x01,
            0xFD, 0xFE, 0xFE, 0x04, 0xE0, 0x05, 0x00, 0x00, 0x50, 0x45, 0xFD, 0xFE, 0xFE, 0xE0,
            0x04, 0xFB, 0xFD, 0xFE, 0xFE, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x07, 0xFD}},
};

void CheckRadio(const Radio& radio, const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> stream(data, data + size);
    stream.insert(stream.end(), radio.traffic.begin(), radio.traffic.end());

    const auto whole = CallsFedWhole(radio.address, stream.data(), stream.size());
    FuzzRequire(whole == CallsFedInPieces(radio.address, stream.data(), stream.size()),
                "the same display calls however the bytes are split");

    auto expected = CallsFedWhole(radio.address, data, size);
    const auto traffic = CallsFedWhole(radio.address, radio.traffic.data(), radio.traffic.size());
    FuzzRequire(!traffic.empty(), "the traffic shows something");
    expected.insert(expected.end(), traffic.begin(), traffic.end());
    FuzzRequire(whole == expected, "after any bytes the traffic shows what it shows alone");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const Radio& radio : kRadios)
        CheckRadio(radio, data, size);
    return 0;
}
