// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace civsim {

struct RadioModel;

// The radio's other front-panel controls: AF, RF and mic gain, squelch, RF power, attenuator,
// preamplifier, noise blanker and reduction, AGC, dial lock and the RIT/ΔTX offset with its two
// switches. Only the later radios have them (controlCapsFor); the operator may make the radio
// refuse one (FA), as a radio does that lacks it after all.
enum class Knob {
    Af,
    Rf,
    Squelch,
    RfPower,
    Mic,
    Attenuator,
    Preamp,
    NoiseBlanker,
    NoiseReduction,
    Agc,
    Lock,
    Offset,
    Rit,
    Xit
};
inline constexpr int kKnobCount = 14;

// What a radio has of them, as Hamlib 4.5's Icom backends list it.
struct ControlCaps {
    std::array<bool, kKnobCount> has{};
    std::array<int, 3> attenuatorDb{}; // the steps it takes besides 0 (off); 0 ends the list
    int preampSteps = 0;               // 16 02 takes 0 to this

    bool hasKnob(Knob knob) const { return has[static_cast<std::size_t>(knob)]; }
    bool takesAttenuation(int db) const;
};

const ControlCaps& controlCapsFor(const RadioModel& model);

// "af", "rf", "sql", "txpower", "mic", "att", "preamp", "nb", "nr", "agc", "lock", "offset",
// "rit", "xit", and back.
std::string_view knobName(Knob knob);
std::optional<Knob> knobFromName(std::string_view name);

// The lowest and highest value a knob takes (the attenuator in dB, the offset in Hz).
int knobLowest(Knob knob);
int knobHighest(Knob knob, const ControlCaps& caps);

class ControlState {
  public:
    int value(Knob knob) const { return m_values[static_cast<std::size_t>(knob)]; }
    void setValue(Knob knob, int value) { m_values[static_cast<std::size_t>(knob)] = value; }
    bool refuses(Knob knob) const { return m_refused[static_cast<std::size_t>(knob)]; }
    void setRefuses(Knob knob, bool refuses) {
        m_refused[static_cast<std::size_t>(knob)] = refuses;
    }

    // " af=128 rf=255 ... refused=nb,nr" for the knobs the radio has; empty for a radio with
    // none.
    std::string describe(const ControlCaps& caps) const;

  private:
    // AF a little under half, RF gain and power full, squelch open, AGC mid, the rest off.
    std::array<int, kKnobCount> m_values{100, 255, 0, 255, 128, 0, 0, 0, 0, 2, 0, 0, 0, 0};
    std::array<bool, kKnobCount> m_refused{};
};

} // namespace civsim
