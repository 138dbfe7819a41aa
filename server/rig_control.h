// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/radio_controls.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the network server asks of the program: act on the radio the way the operator's own
// actions do, and tell what is known of the radio. Every call is made on the server's thread.
// status() and limits() answer at once from what is known; a set returns at once and tells how
// it went later, through its RigDone.

enum class RigVfo { A, B };

struct RigModeSetting {
    int modeIndex = 0; // an index of the mode table (radio/modes.h)
    bool narrow = false;
    // The radio's data mode (USB-D and the like): Hamlib's PKTUSB is USB with data on.
    bool data = false;
};

// The radio's raw meter readings, 0 to 255 (radio/meter_scale.h); empty while not read.
struct RigMeters {
    std::optional<int> signal, power, swr, alc;
};

// How a set went. Ok: the radio acknowledged it (or it is out, on a radio that sends no
// acknowledgement). NoRadio: nothing was sent, as there is no open link. Refused: the program
// or the radio would not do it. NoAnswer: the radio said nothing in time, or is silent.
// Unavailable: the radio has no such control, or refused it (FA).
enum class RigResult { Ok, NoRadio, Refused, NoAnswer, Unavailable };
// Called once for each set, on the server's thread, after the call that started the set has
// returned or before; never from another thread.
using RigDone = std::function<void(RigResult)>;

// Whether the radio's values can be read: Unplugged (no open link), Silent (asked and not
// answering), NotYet (open, but the radio has not answered since).
enum class RigReach { Answering, Unplugged, Silent, NotYet };

// What is known of one VFO: 0 and empty while nothing is.
struct RigVfoState {
    std::int64_t frequencyHz = 0;
    std::optional<RigModeSetting> mode;
};

struct RigStatus {
    // The VFO the radio is on.
    RigVfo vfo = RigVfo::A;
    // The VFO the radio is on holds what the radio last reported while on it; the other holds
    // what it was last reported or programmed with.
    RigVfoState vfoA;
    RigVfoState vfoB;
    // On split the radio receives on VFO A and transmits on VFO B.
    bool split = false;
    int memoryChannel = 0;
    // The link to the radio is open and the radio answers.
    bool radioOn = false;
    RigReach reach = RigReach::Answering;
    bool transmitting = false;
    RigMeters meters;
    // The other controls (radio/radio_controls.h) as the radio reported or acknowledged them,
    // and those it refused.
    ControlValues controls{};
    std::array<bool, kControlCount> controlRefused{};
    // The keyer's speed in words per minute, as the radio answered it; empty before.
    std::optional<int> keyerWpm;

    const RigVfoState& of(RigVfo which) const { return which == RigVfo::A ? vfoA : vfoB; }
    RigVfoState& of(RigVfo which) { return which == RigVfo::A ? vfoA : vfoB; }
    const RigVfoState& current() const { return of(vfo); }
};

struct RigFrequencyRange {
    std::int64_t lowHz;
    std::int64_t highHz;
};

struct RigLimits {
    // What the radio tunes, low to high; a frequency outside every range is refused.
    std::vector<RigFrequencyRange> ranges{{30'000, 200'000'000}};
    // Where it transmits, low to high, as a client is told.
    std::vector<RigFrequencyRange> txRanges{{30'000, 200'000'000}};
    int minMemoryChannel = 1;
    int maxMemoryChannel = 99;
    // What the radio has beyond tuning (radio/radio_capabilities.h).
    bool ptt = false;
    bool dataMode = false;
    bool readsEitherVfo = false;
    bool signalMeter = false, powerMeter = false, swrMeter = false, alcMeter = false;
    // Full output: what the power meter's 100 % means.
    double ratedWatts = 0.0;
    // Gains, levels, attenuator, preamplifier, RIT/XIT and the VFO swap, where it has them.
    ControlSet controls;
    // Keys Morse sent as text, at a keyer speed that can be set and read.
    bool cw = false;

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
    // ready is called once the radio has first answered, or after bound, on the server's thread
    // (at once where nothing is awaited).
    virtual void awaitRadio(std::function<void()> ready) { ready(); }
    // On a radio that reads either VFO without switching (limits().readsEitherVfo), VFO B is
    // read; ready is called once it has answered or the bound has passed.
    virtual void readVfoB(std::function<void()> ready) { ready(); }

    // Each set is sent the way the operator's own action of the same kind is, after the sets
    // asked for before it; done tells when its frames are out.
    virtual void setFrequency(std::int64_t hz, RigDone done) = 0;
    virtual void setMode(RigModeSetting mode, RigDone done) = 0;
    virtual void selectVfo(RigVfo vfo, RigDone done) = 0;
    // The split frame and nothing else: VFO B and the offsets stay as they are.
    virtual void setSplit(bool on, RigDone done) = 0;
    // VFO B programmed to the frequency, in the mode it was last given.
    virtual void setSplitFrequency(std::int64_t hz, RigDone done) = 0;
    // VFO B programmed in the mode, at the frequency it was last given.
    virtual void setSplitMode(RigModeSetting mode, RigDone done) = 0;
    virtual void recallMemory(int channel, RigDone done) = 0;
    // Keys (true) or unkeys the transmitter; done as the other sets.
    virtual void setPtt(bool on, RigDone done) = 0;

    // A control set to a value in its own terms (radio/radio_controls.h): done once the radio
    // acknowledged it (Ok), refused it or has no such control (Unavailable).
    virtual void setControl(Control /*control*/, int /*value*/, RigDone done) {
        done(RigResult::Unavailable);
    }
    // Before a client reads a control: done at once when its value is fresh, else once the
    // radio has been asked for it and answered; status() then holds the answer.
    virtual void refreshControl(Control /*control*/, RigDone done) { done(RigResult::Ok); }
    // The VFO operations: A=B, the radio's swap, and the VFO button's change of VFO.
    enum class VfoOperation { Copy, Exchange, Toggle };
    virtual void vfoOperation(VfoOperation /*operation*/, RigDone done) {
        done(RigResult::Unavailable);
    }
    // Morse, where limits() says cw. The text (checked already) is done once the radio has
    // acknowledged its first frame, Refused when the radio refused one.
    virtual void sendMorse(std::string text, RigDone done) = 0;
    // Stops the keying at once and drops what waits.
    virtual void stopMorse(RigDone done) = 0;
    // Done once everything sent should have been keyed at the keyer's speed.
    virtual void waitMorse(RigDone done) = 0;
    virtual void setKeyerSpeed(int wpm, RigDone done) = 0;
};
