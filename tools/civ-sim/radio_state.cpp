// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/radio_state.h"

#include "tools/civ-sim/radio_model.h"
#include "tools/civ-sim/transmit_caps.h"
#include "tools/civ-sim/transmit_commands.h"

#include <cctype>
#include <cstdio>

namespace civsim {

namespace {

constexpr std::array<std::string_view, 7> kModeNames{"LSB", "USB", "AM", "CW", "RTTY", "FM", "WFM"};

// Memory channel n (1 to 99) sits on one of the ten band bases of the radio's start plan, 10 kHz
// higher for every ten channels, and cycles through the seven modes; every third channel has the
// narrow filter. The HF plan stays below 100 MHz so that the four-byte radio can report it too.
Setting memoryChannelSetting(const StartPlan& start, int number) {
    const int index = number - 1;
    Setting setting;
    setting.hz = start.channelBasesHz[static_cast<std::size_t>(index % 10)] +
                 static_cast<std::uint64_t>(index / 10) * 10'000;
    setting.mode = static_cast<Mode>(index % 7);
    setting.narrow = number % 3 == 0;
    return setting;
}

void applyMode(Setting& setting, Mode mode, bool narrow) {
    setting.mode = mode;
    setting.narrow = narrow;
    if (!modeTakesData(static_cast<std::uint8_t>(mode)))
        setting.dataFilter = 0;
}

void applyDataMode(Setting& setting, bool on, std::uint8_t filter) {
    setting.dataFilter = on ? filter : 0;
}

std::string describeSetting(const std::string& prefix, const Setting& setting) {
    return prefix + "freq=" + formatMegahertz(setting.hz) + " " + prefix +
           "mode=" + std::string(modeName(setting.mode)) + " " + prefix +
           "filter=" + (setting.narrow ? "narrow" : "normal");
}

} // namespace

std::string_view modeName(Mode mode) {
    return kModeNames[static_cast<std::size_t>(mode)];
}

std::optional<Mode> modeFromCode(std::uint8_t code) {
    if (code < kModeNames.size())
        return static_cast<Mode>(code);
    return std::nullopt;
}

std::optional<Mode> modeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kModeNames.size(); ++i) {
        const std::string_view candidate = kModeNames[i];
        if (candidate.size() != name.size())
            continue;
        bool same = true;
        for (std::size_t k = 0; k < name.size() && same; ++k)
            same = std::toupper(static_cast<unsigned char>(name[k])) == candidate[k];
        if (same)
            return static_cast<Mode>(i);
    }
    return std::nullopt;
}

std::string formatMegahertz(std::uint64_t hz) {
    char text[32];
    std::snprintf(text, sizeof text, "%llu.%06llu", static_cast<unsigned long long>(hz / 1'000'000),
                  static_cast<unsigned long long>(hz % 1'000'000));
    return text;
}

RadioState::RadioState(const StartPlan& start) {
    m_vfos[0] = {start.vfoAHz, Mode::USB, false, 0};
    m_vfos[1] = {start.vfoBHz, Mode::LSB, false, 0};
    for (int n = 1; n <= kChannels; ++n)
        m_channels[static_cast<std::size_t>(n - 1)] = memoryChannelSetting(start, n);
}

const Setting& RadioState::operating() const {
    return m_memoryMode ? m_memoryWork : m_vfos[m_selectedVfo];
}

Setting& RadioState::operatingSetting() {
    return m_memoryMode ? m_memoryWork : m_vfos[m_selectedVfo];
}

void RadioState::tune(std::uint64_t hz) {
    operatingSetting().hz = hz;
}

void RadioState::setMode(Mode mode, bool narrow) {
    applyMode(operatingSetting(), mode, narrow);
}

void RadioState::setDataMode(bool on, std::uint8_t filter) {
    applyDataMode(operatingSetting(), on, filter);
}

void RadioState::setPower(bool on) {
    m_poweredOn = on;
    if (!on)
        m_transmit.setTransmitting(false);
}

void RadioState::setVfoMode(int index, Mode mode, bool narrow) {
    applyMode(m_vfos.at(index), mode, narrow);
}

void RadioState::setVfoDataMode(int index, bool on, std::uint8_t filter) {
    applyDataMode(m_vfos.at(index), on, filter);
}

void RadioState::selectVfo(int index) {
    m_selectedVfo = index;
    m_memoryMode = false;
}

void RadioState::equalizeVfos() {
    m_vfos[1] = m_vfos[0];
}

void RadioState::exchangeVfos() {
    std::swap(m_vfos[0], m_vfos[1]);
}

void RadioState::selectChannel(int number) {
    m_channel = number;
    m_memoryMode = true;
    m_memoryWork = channel(number);
}

void RadioState::copyChannelToVfo() {
    m_vfos[m_selectedVfo] = m_memoryMode ? m_memoryWork : channel(m_channel);
    m_memoryMode = false;
}

std::string RadioState::describe(const RadioModel& model, std::uint8_t address,
                                 const std::string& lineFields) const {
    char addressText[8];
    std::snprintf(addressText, sizeof addressText, "%02X", address);
    std::string line = "model=" + std::string(model.name) + " address=" + addressText;
    line += std::string(" power=") + (m_poweredOn ? "on" : "off");
    line += " " + lineFields;
    line += std::string(" transceive=") + (m_transceive ? "on" : "off");
    line += std::string(" vfo=") + (m_selectedVfo == 0 ? "A" : "B");
    line += std::string(" memory=") + (m_memoryMode ? "on" : "off");
    line += " channel=" + std::to_string(m_channel);
    line += std::string(" split=") + (m_split ? "on" : "off");
    line += " " + describeSetting("", operating());
    line += " " + describeSetting("a.", m_vfos[0]);
    line += " " + describeSetting("b.", m_vfos[1]);
    line += m_transmit.describe(transmitCapsFor(model));
    if (transmitCapsFor(model).dataMode != DataModeForm::None) {
        const auto onOff = [](const Setting& setting) { return setting.data() ? "on" : "off"; };
        line += std::string(" data=") + onOff(operating());
        line += " data.filter=" + std::to_string(operating().dataFilter);
        line += std::string(" a.data=") + onOff(m_vfos[0]) + " b.data=" + onOff(m_vfos[1]);
    }
    return line + m_controls.describe(controlCapsFor(model));
}

std::string RadioState::describeChannel(int number) const {
    return "channel=" + std::to_string(number) + " " + describeSetting("", channel(number));
}

} // namespace civsim
