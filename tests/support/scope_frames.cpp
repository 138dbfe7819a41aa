// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/scope_frames.h"

#include <algorithm>

namespace {

// Builds the CI-V bytes a radio sends for one scope sweep and takes such bytes apart again.
// SweepPayloads cuts a sweep into payloads, ScopeFrame wraps one of them, ScopeLine joins the
// frames, and ScopePayloadsOnLine gets the payloads back from the joined bytes. KnownSweep makes a
// predictable sweep to start from. The functions share no state.
constexpr std::size_t kPointsPerFrame = 50;

// Packs two decimal digits into one byte, tens in the high half: 25 gives 0x25. Only 0 to 99 fit.
std::uint8_t Bcd(int value) {
    return static_cast<std::uint8_t>((value / 10) << 4 | value % 10);
}

// Writes ten decimal digits as five bytes, lowest pair first: 14251000 gives 00 10 25 14 00.
// Higher digits are dropped.
void AppendFrequency(Bytes& bytes, std::int64_t hz) {
    const bool negative = hz < 0;
    std::int64_t rest = negative ? -hz : hz;
    for (int i = 0; i < 5; ++i) {
        std::uint8_t pair = Bcd(static_cast<int>(rest % 100));
        // The sign takes the place of the top digit: -5000 gives 00 50 00 00 F0. The byte stays
        // within F0 to F9, clear of the FD and FE that mark frames.
        if (i == 4 && negative)
            pair = static_cast<std::uint8_t>(0xF0 | (pair & 0x0F));
        bytes.push_back(pair);
        rest /= 100;
    }
}

} // namespace

std::vector<Bytes> SweepPayloads(const ScopeLayout& layout, const ScopeSweep& sweep, bool whole) {
    const int count = whole ? 1 : layout.sequences;
    Bytes first{static_cast<std::uint8_t>(sweep.receiver), Bcd(1), Bcd(count),
                static_cast<std::uint8_t>(sweep.mode)};
    if (sweep.mode == ScopeMode::Centre) {
        // Edges 14000000 and 14100000 go out as centre 14050000 and half-width 50000.
        AppendFrequency(first, (sweep.lowHz + sweep.highHz) / 2);
        AppendFrequency(first, (sweep.highHz - sweep.lowHz) / 2);
    } else {
        AppendFrequency(first, sweep.lowHz);
        AppendFrequency(first, sweep.highHz);
    }
    first.push_back(sweep.outOfRange ? 0x01 : 0x00);
    if (whole) {
        first.insert(first.end(), sweep.points.begin(), sweep.points.end());
        return {first};
    }
    std::vector<Bytes> payloads{first};
    for (int sequence = 2; sequence <= count; ++sequence) {
        Bytes frame{static_cast<std::uint8_t>(sweep.receiver), Bcd(sequence), Bcd(count)};
        // Sequence 1 holds no points, so sequence 2 starts at point 0 and sequence 3 at 50. With
        // 475 points in 11 sequences, the last one takes 450 to 474.
        const std::size_t from = (sequence - 2) * kPointsPerFrame;
        const std::size_t to = sequence == count
                                   ? sweep.points.size()
                                   : std::min(sweep.points.size(), from + kPointsPerFrame);
        // When the points run out early, the remaining frames still go out with their three
        // leading bytes, so the announced count holds.
        if (from < to)
            frame.insert(frame.end(), sweep.points.begin() + static_cast<long>(from),
                         sweep.points.begin() + static_cast<long>(to));
        payloads.push_back(frame);
    }
    return payloads;
}

Bytes ScopeFrame(int radioAddress, const Bytes& payload) {
    Bytes frame{0xFE, 0xFE, 0xE0, static_cast<std::uint8_t>(radioAddress), 0x27, 0x00};
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(0xFD);
    return frame;
}

Bytes ScopeLine(int radioAddress, const std::vector<Bytes>& payloads) {
    Bytes line;
    for (const Bytes& payload : payloads) {
        const Bytes frame = ScopeFrame(radioAddress, payload);
        line.insert(line.end(), frame.begin(), frame.end());
    }
    return line;
}

std::vector<Bytes> ScopePayloadsOnLine(const Bytes& line) {
    std::vector<Bytes> payloads;
    std::size_t at = 0;
    while (at + 1 < line.size()) {
        if (line[at] != 0xFE || line[at + 1] != 0xFE) {
            ++at;
            continue;
        }
        std::size_t start = at + 2;
        while (start < line.size() && line[start] == 0xFE)
            ++start;
        const auto end = std::find(line.begin() + static_cast<long>(start), line.end(), 0xFD);
        if (end == line.end())
            break;
        // A new preamble inside the frame ends it unfinished: the reader starts again there.
        const auto restart = std::find(line.begin() + static_cast<long>(start), end, 0xFE);
        // The restart lies beyond the preamble just read, so the loop moves forward even when a
        // lone FE turns out to start nothing.
        if (restart != end) {
            at = static_cast<std::size_t>(restart - line.begin());
            continue;
        }
        const Bytes frame(line.begin() + static_cast<long>(start), end);
        // The first two bytes are the addresses, which are not compared. A frame that ends right
        // after 27 00 gives an empty payload.
        if (frame.size() >= 4 && frame[2] == 0x27 && frame[3] == 0x00)
            payloads.emplace_back(frame.begin() + 4, frame.end());
        at = static_cast<std::size_t>(end - line.begin()) + 1;
    }
    return payloads;
}

ScopeSweep KnownSweep(const ScopeLayout& layout, ScopeMode mode, std::int64_t lowHz,
                      std::int64_t highHz, int strongIndex) {
    ScopeSweep sweep;
    sweep.mode = mode;
    sweep.lowHz = lowHz;
    sweep.highHz = highHz;
    sweep.pointMax = layout.pointMax;
    sweep.points.resize(static_cast<std::size_t>(layout.points));
    for (std::size_t i = 0; i < sweep.points.size(); ++i)
        sweep.points[i] = static_cast<std::uint8_t>(10 + i % 7);
    // at() throws for an index outside the sweep; a negative one becomes a huge unsigned value and
    // throws too.
    sweep.points.at(static_cast<std::size_t>(strongIndex)) =
        static_cast<std::uint8_t>(layout.pointMax);
    return sweep;
}
