// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// What the network server asks of the program: act on the radio the way the window does, and
// tell what the radio last reported. Every call is made on the window's thread and returns at
// once with what is known; none of them waits for the radio to answer.

// The window's seven modes, in the order of its mode buttons.
enum class RigMode { Usb, Lsb, Am, Fm, Wfm, Cw, Rtty };
enum class RigVfo { A, B };

struct RigModeSetting {
    RigMode mode = RigMode::Usb;
    bool narrow = false;
};

struct RigStatus {
    // 0 until the radio has reported a frequency.
    std::int64_t frequencyHz = 0;
    // Empty until the radio has reported a mode.
    std::optional<RigModeSetting> mode;
    RigVfo vfo = RigVfo::A;
    bool split = false;
    // What VFO B was last programmed with; 0 and empty while it has not been.
    std::int64_t splitFrequencyHz = 0;
    std::optional<RigModeSetting> splitMode;
    int memoryChannel = 0;
    // The link to the radio is open and the radio answered.
    bool radioOn = false;
};

struct RigFrequencyRange {
    std::int64_t lowHz;
    std::int64_t highHz;
};

struct RigLimits {
    // What the radio tunes, low to high; a frequency outside every range is refused.
    std::vector<RigFrequencyRange> ranges{{30'000, 200'000'000}};
    int minMemoryChannel = 1;
    int maxMemoryChannel = 99;

    bool tunes(std::int64_t hz) const {
        for (const RigFrequencyRange& range : ranges)
            if (hz >= range.lowHz && hz <= range.highHz)
                return true;
        return false;
    }
};

class RigControl {
  public:
    virtual ~RigControl() = default;

    virtual RigStatus status() const = 0;
    virtual RigLimits limits() const = 0;

    // Each of these is sent the way the operator's own action of the same kind is.
    virtual void setFrequency(std::int64_t hz) = 0;
    virtual void setMode(RigModeSetting mode) = 0;
    virtual void selectVfo(RigVfo vfo) = 0;
    virtual void setSplit(bool on) = 0;
    virtual void setSplitFrequency(std::int64_t hz) = 0;
    virtual void setSplitMode(RigModeSetting mode) = 0;
    virtual void recallMemory(int channel) = 0;
};
