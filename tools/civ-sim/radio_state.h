// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/civ-sim/control_state.h"
#include "tools/civ-sim/transmit_state.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace civsim {

struct RadioModel;
struct StartPlan;

// CI-V mode codes 0x00 to 0x06.
enum class Mode : std::uint8_t { LSB, USB, AM, CW, RTTY, FM, WFM };

std::string_view modeName(Mode mode);
std::optional<Mode> modeFromCode(std::uint8_t code);
std::optional<Mode> modeFromName(std::string_view name); // any case

// What one VFO or memory channel holds. Data mode (USB-D and the like) goes with it, as on the
// IC-7300: each VFO and each channel has its own.
struct Setting {
    std::uint64_t hz = 0;
    Mode mode = Mode::USB;
    bool narrow = false;
    std::uint8_t dataFilter = 0; // 0 while data mode is off, else its filter 1 to 3

    bool data() const { return dataFilter != 0; }
};

// The radio's front panel: two VFOs, split, 99 memory channels and the power switch. While a
// memory channel is selected the radio works on a copy of it; copying it to the VFO (or selecting a
// VFO) leaves memory mode.
class RadioState {
  public:
    static constexpr int kChannels = 99;

    explicit RadioState(const StartPlan& start);

    const Setting& operating() const;
    const Setting& vfo(int index) const { return m_vfos.at(index); }
    const Setting& channel(int number) const { return m_channels.at(number - 1); }
    int selectedVfo() const { return m_selectedVfo; }
    bool inMemoryMode() const { return m_memoryMode; }
    int currentChannel() const { return m_channel; }
    bool split() const { return m_split; }
    bool poweredOn() const { return m_poweredOn; }
    // The radio's own reports of dial and mode changes (its "CI-V transceive" menu setting).
    bool transceive() const { return m_transceive; }

    void tune(std::uint64_t hz);
    // A mode without a data form (CW, RTTY, WFM) ends data mode, on whichever VFO it is set.
    void setMode(Mode mode, bool narrow);
    // Data mode of what the radio works on (filter 1 to 3), or off.
    void setDataMode(bool on, std::uint8_t filter);
    // The VFO not selected, whatever the radio works on now.
    int otherVfo() const { return 1 - m_selectedVfo; }
    void tuneVfo(int index, std::uint64_t hz) { m_vfos.at(index).hz = hz; }
    void setVfoMode(int index, Mode mode, bool narrow);
    void setVfoDataMode(int index, bool on, std::uint8_t filter);
    void selectVfo(int index);
    void equalizeVfos();
    void exchangeVfos();
    void selectChannel(int number);
    void copyChannelToVfo();
    void setChannel(int number, const Setting& setting) { m_channels.at(number - 1) = setting; }
    void setSplit(bool on) { m_split = on; }
    // Switched off, the radio stops transmitting.
    void setPower(bool on);
    void setTransceive(bool on) { m_transceive = on; }

    // "model=IC-706 address=48 power=on ..." (the line format is documented with the fixture);
    // lineFields describe the line ("line=plugged device=/dev/pts/3").
    std::string describe(const RadioModel& model, std::uint8_t address,
                         const std::string& lineFields) const;
    std::string describeChannel(int number) const;

    TransmitState& transmit() { return m_transmit; }
    const TransmitState& transmit() const { return m_transmit; }
    ControlState& controls() { return m_controls; }
    const ControlState& controls() const { return m_controls; }

  private:
    Setting& operatingSetting();

    std::array<Setting, 2> m_vfos;
    std::array<Setting, kChannels> m_channels;
    Setting m_memoryWork;
    int m_selectedVfo = 0;
    int m_channel = 1;
    bool m_memoryMode = false;
    bool m_split = false;
    bool m_poweredOn = true;
    bool m_transceive = true;
    TransmitState m_transmit;
    ControlState m_controls;
};

// 14.200000: megahertz with six decimals, exact to the hertz.
std::string formatMegahertz(std::uint64_t hz);

} // namespace civsim
