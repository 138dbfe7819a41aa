// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/scope_assembler.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr std::size_t kFrequencyBytes = 5;
constexpr std::uint8_t kNegativeDigit = 0xF;

// Both digits must be 0 to 9: 0x47 gives 47, while 0x4A gives nothing.
std::optional<int> BcdByte(std::uint8_t byte) {
    const int high = byte >> 4;
    const int low = byte & 0x0F;
    if (high > 9 || low > 9)
        return std::nullopt;
    return high * 10 + low;
}

// Five BCD bytes, lowest pair first. With mayBeNegative, an F in the top digit is a minus sign.
std::optional<std::int64_t> Frequency(std::span<const std::uint8_t> bytes, bool mayBeNegative) {
    std::int64_t hz = 0;
    bool negative = false;
    // Runs from the last byte, the highest pair, down to the first: 00 00 10 14 00 builds 0, 14,
    // 1410, 141000, 14100000 Hz.
    for (std::size_t i = kFrequencyBytes; i-- > 0;) {
        std::uint8_t byte = bytes[i];
        // The F must be masked off before BcdByte, which would refuse it as a digit. With the sign
        // allowed, 00 00 01 00 F0 is -10000 Hz.
        if (i == kFrequencyBytes - 1 && mayBeNegative && byte >> 4 == kNegativeDigit) {
            negative = true;
            byte &= 0x0F;
        }
        const auto pair = BcdByte(byte);
        if (!pair)
            return std::nullopt;
        hz = hz * 100 + *pair;
    }
    return negative ? -hz : hz;
}

} // namespace

// The layout is held by reference and must outlive the assembler.
ScopeAssembler::ScopeAssembler(const ScopeLayout& layout) : m_layout(layout) {}

std::optional<ScopeSweep> ScopeAssembler::takeFrame(std::span<const std::uint8_t> payload) {
    // Checked first, because the three header bytes are indexed right after.
    if (payload.size() < kScopeFrameHeaderBytes || payload.size() > kScopeLongestPayload) {
        reject();
        return std::nullopt;
    }
    const int receiver = payload[0];
    const auto sequence = BcdByte(payload[1]);
    const auto count = BcdByte(payload[2]);
    const bool knownReceiver = receiver == 0 || (receiver == 1 && m_layout.dualScope);
    // A sweep comes either in one frame or in exactly the layout's number: with 11 sequences, a
    // count of 15 is refused.
    const bool knownCount = count && (*count == 1 || *count == m_layout.sequences);
    if (!knownReceiver || !knownCount || !sequence || *sequence < 1 || *sequence > *count) {
        reject();
        return std::nullopt;
    }
    // The receiver is 0 or 1 by now, so it is a valid index.
    Progress& progress = m_receivers[static_cast<std::size_t>(receiver)];
    if (*sequence == 1)
        return begin(progress, payload, *count);
    return append(progress, payload.subspan(kScopeFrameHeaderBytes), *sequence, *count);
}

void ScopeAssembler::reset() {
    // The counters are kept. Clearing discarding too means that a leftover tail arriving after a
    // reset counts as one dropped sweep.
    for (Progress& progress : m_receivers)
        progress = Progress{};
}

std::optional<ScopeSweep> ScopeAssembler::begin(Progress& progress,
                                                std::span<const std::uint8_t> payload, int count) {
    // A new first frame while a sweep is open means the old one never finished. It is counted
    // here, and a reject() below does not count it again.
    if (progress.active)
        drop(progress);
    const bool whole = count == 1;
    // Only a sweep sent whole may carry points after the 15 header bytes; the first frame of a
    // divided sweep must end there.
    if (payload.size() < kScopeFirstFrameBytes ||
        (!whole && payload.size() != kScopeFirstFrameBytes)) {
        reject();
        return std::nullopt;
    }
    const std::uint8_t modeByte = payload[3];
    const std::uint8_t rangeByte = payload[14];
    // Checked before the cast, so the mode is always one of the four enumerators.
    if (modeByte > static_cast<std::uint8_t>(ScopeMode::ScrollFixed) || rangeByte > 1) {
        reject();
        return std::nullopt;
    }
    const auto mode = static_cast<ScopeMode>(modeByte);
    const bool centred = mode == ScopeMode::Centre;
    const auto first = Frequency(payload.subspan(4, kFrequencyBytes), !centred);
    const auto second = Frequency(payload.subspan(9, kFrequencyBytes), false);
    if (!first || !second) {
        reject();
        return std::nullopt;
    }
    // In centre mode the pair is centre and half-width: 14100000 and 25000 give 14075000 to
    // 14125000. Otherwise the two values are the edges themselves.
    const std::int64_t low = centred ? *first - *second : *first;
    const std::int64_t high = centred ? *first + *second : *second;
    // Also refuses a half-width of zero, so a delivered sweep has a window wider than nothing.
    if (low >= high) {
        reject();
        return std::nullopt;
    }
    // Progress is written only after every check has passed, so a refused first frame opens no
    // sweep and its later frames are treated as a tail.
    progress.active = true;
    progress.discarding = false;
    progress.count = count;
    progress.next = 2;
    progress.sweep = ScopeSweep{};
    progress.sweep.mode = mode;
    progress.sweep.receiver = payload[0];
    progress.sweep.lowHz = low;
    progress.sweep.highHz = high;
    progress.sweep.outOfRange = rangeByte == 1;
    progress.sweep.pointMax = m_layout.pointMax;
    progress.sweep.points.reserve(static_cast<std::size_t>(m_layout.points));
    if (!whole)
        return std::nullopt;
    // The points of a whole sweep go through append() as sequence 1 of 1, which must match next;
    // the 2 set above would drop it.
    progress.next = 1;
    return append(progress, payload.subspan(kScopeFirstFrameBytes), 1, 1);
}

std::optional<ScopeSweep> ScopeAssembler::append(Progress& progress,
                                                 std::span<const std::uint8_t> points, int sequence,
                                                 int count) {
    if (!progress.active) {
        // The tail of a sweep whose start never came (or was dropped already).
        if (!std::exchange(progress.discarding, true))
            ++m_dropped;
        return std::nullopt;
    }
    std::vector<std::uint8_t>& kept = progress.sweep.points;
    // The length is tested before anything is added, so the kept points never exceed the layout's
    // number.
    if (sequence != progress.next || count != progress.count ||
        kept.size() + points.size() > static_cast<std::size_t>(m_layout.points)) {
        drop(progress);
        return std::nullopt;
    }
    const auto top = static_cast<std::uint8_t>(m_layout.pointMax);
    // Values above the scale are cut to its top: with a pointMax of 160, a 200 is stored as 160.
    std::transform(points.begin(), points.end(), std::back_inserter(kept),
                   [top](std::uint8_t value) { return std::min(value, top); });
    ++progress.next;
    if (sequence < count)
        return std::nullopt;
    return finish(progress);
}

std::optional<ScopeSweep> ScopeAssembler::finish(Progress& progress) {
    ScopeSweep& sweep = progress.sweep;
    const auto wanted = static_cast<std::size_t>(m_layout.points);
    // Out of range the radio has no points to give; the sweep still says where the window is.
    if (sweep.outOfRange)
        sweep.points.assign(wanted, 0);
    // Too many points were stopped in append(), so this catches a sweep that is short, such as 470
    // of 475.
    if (sweep.points.size() != wanted) {
        drop(progress);
        return std::nullopt;
    }
    progress.active = false;
    ++m_delivered;
    // The moved-from sweep is not read again: active is false, and begin() assigns a fresh one
    // before the next use.
    return std::move(sweep);
}

void ScopeAssembler::drop(Progress& progress) {
    progress.active = false;
    // Keeps append() from counting the remaining frames of this sweep again; the next accepted
    // first frame clears it.
    progress.discarding = true;
    ++m_dropped;
}

// A broken frame may have been one of any sweep in progress: none of them can be trusted whole.
void ScopeAssembler::reject() {
    // Counts the frame once, then drops the open sweep of each receiver, which adds to the dropped
    // count separately.
    ++m_malformed;
    for (Progress& progress : m_receivers) {
        if (progress.active)
            drop(progress);
    }
}
