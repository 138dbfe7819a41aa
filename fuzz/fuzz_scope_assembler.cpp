// SPDX-License-Identifier: GPL-3.0-or-later
// The scope's sweep assembler fed arbitrary frames (two input bytes before a frame give its
// length, low byte first), then a well-formed sweep: no fault, every sweep handed out is whole and
// on the scale, and after whatever the arbitrary frames left half done, the sweep comes out exactly
// as sent.
#include "fuzz/fuzz_require.h"
#include "radio/scope_assembler.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void RequireWhole(const ScopeLayout& layout, const ScopeSweep& sweep) {
    FuzzRequire(sweep.points.size() == static_cast<std::size_t>(layout.points),
                "a sweep has the layout's number of points");
    FuzzRequire(sweep.pointMax == layout.pointMax, "a sweep carries the layout's scale");
    for (const std::uint8_t point : sweep.points)
        FuzzRequire(point <= layout.pointMax, "every point on the scale");
    FuzzRequire(sweep.lowHz < sweep.highHz, "the low edge below the high edge");
    FuzzRequire(sweep.receiver == 0 || (sweep.receiver == 1 && layout.dualScope),
                "a receiver the radio has");
}

std::uint8_t Bcd(int value) {
    return static_cast<std::uint8_t>((value / 10) << 4 | value % 10);
}

// Centre 14.074 MHz, half-width 25 kHz, points 0, 1, 2, ... as the radio cuts them.
std::vector<Bytes> WellFormedSweep(const ScopeLayout& layout) {
    const std::uint8_t count = Bcd(layout.sequences);
    std::vector<Bytes> frames{{0x00, 0x01, count, 0x00, 0x00, 0x40, 0x07, 0x14, 0x00, 0x00, 0x50,
                               0x02, 0x00, 0x00, 0x00}};
    int point = 0;
    for (int sequence = 2; sequence <= layout.sequences; ++sequence) {
        Bytes frame{0x00, Bcd(sequence), count};
        const int last = sequence == layout.sequences ? layout.points : point + 50;
        for (; point < last; ++point)
            frame.push_back(static_cast<std::uint8_t>(point % (layout.pointMax + 1)));
        frames.push_back(frame);
    }
    return frames;
}

void CheckLayout(const ScopeLayout& layout, const std::uint8_t* data, std::size_t size) {
    ScopeAssembler assembler(layout);
    std::uint64_t handedOut = 0;
    std::uint64_t dropped = 0;
    // A little past the longest frame, so that too long a frame comes up too.
    constexpr std::size_t kLengths = kScopeLongestPayload + 8;
    for (std::size_t at = 0; at + 2 <= size;) {
        const std::size_t wanted = (data[at] | std::size_t{data[at + 1]} << 8) % kLengths;
        const std::size_t length = std::min(wanted, size - at - 2);
        const std::span<const std::uint8_t> payload(data + at + 2, length);
        at += 2 + length;
        if (auto sweep = assembler.takeFrame(payload)) {
            RequireWhole(layout, *sweep);
            ++handedOut;
        }
        FuzzRequire(assembler.droppedSweeps() >= dropped, "the drop count never goes back");
        dropped = assembler.droppedSweeps();
    }
    FuzzRequire(assembler.deliveredSweeps() == handedOut, "the count of sweeps handed out");

    std::optional<ScopeSweep> last;
    const auto frames = WellFormedSweep(layout);
    for (const Bytes& frame : frames) {
        FuzzRequire(!last, "a sweep only with its last frame");
        last = assembler.takeFrame(frame);
    }
    FuzzRequire(last.has_value(), "a well-formed sweep after any frames");
    RequireWhole(layout, *last);
    FuzzRequire(last->lowHz == 14'049'000 && last->highHz == 14'099'000, "the sweep's edges");
    for (std::size_t i = 0; i < last->points.size(); ++i)
        FuzzRequire(last->points[i] == i % static_cast<std::size_t>(layout.pointMax + 1),
                    "the sweep's points as sent");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const int address : {0x94, 0x98})
        CheckLayout(*ScopeLayoutForAddress(address), data, size);
    return 0;
}
