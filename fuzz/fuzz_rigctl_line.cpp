// SPDX-License-Identifier: GPL-3.0-or-later
// The rigctld command parser and its answers on any bytes a client may send, a line at a time.
#include "fuzz/fuzz_require.h"
#include "server/rigctl_answer.h"

#include <cstdint>
#include <string_view>

namespace {

// A radio that checks what it is asked to do: only values the server has checked reach it.
class CheckingRig : public RigControl {
  public:
    RigStatus state;
    RigLimits range;
    int actions = 0;

    RigStatus status() const override { return state; }
    RigLimits limits() const override { return range; }
    void setFrequency(std::int64_t hz) override {
        requireInRange(hz);
        state.frequencyHz = hz;
    }
    void setMode(RigModeSetting mode) override {
        requireMode(mode);
        state.mode = mode;
    }
    void selectVfo(RigVfo vfo) override {
        FuzzRequire(vfo == RigVfo::A || vfo == RigVfo::B, "a VFO of the two");
        ++actions;
        state.vfo = vfo;
    }
    void setSplit(bool on) override {
        ++actions;
        state.split = on;
    }
    void setSplitFrequency(std::int64_t hz) override {
        requireInRange(hz);
        state.splitFrequencyHz = hz;
    }
    void setSplitMode(RigModeSetting mode) override {
        requireMode(mode);
        state.splitMode = mode;
    }
    void recallMemory(int channel) override {
        FuzzRequire(channel >= range.minMemoryChannel && channel <= range.maxMemoryChannel,
                    "a memory channel the radio has");
        ++actions;
        state.memoryChannel = channel;
    }

  private:
    void requireInRange(std::int64_t hz) {
        FuzzRequire(range.tunes(hz), "a frequency within the radio's range");
        ++actions;
    }
    void requireMode(RigModeSetting mode) {
        FuzzRequire(mode.mode >= RigMode::Usb && mode.mode <= RigMode::Rtty, "one of the modes");
        ++actions;
    }
};

void CheckLine(std::string_view line, CheckingRig& rig) {
    const auto commands = ParseRigctlLine(line);
    FuzzRequire(commands.size() <= line.size(), "at most one command a byte");
    std::size_t known = 0;
    for (const RigctlCommand& command : commands) {
        if (!command.info)
            FuzzRequire(&command == &commands.back(), "nothing read after an unknown command");
        else
            ++known;
        if (command.info && !command.argumentsMissing)
            FuzzRequire(command.arguments.size() == std::size_t(command.info->argumentCount),
                        "every argument, or a mark that some are missing");
    }
    const int before = rig.actions;
    const RigctlAnswer answer = AnswerRigctlLine(line, rig);
    FuzzRequire(rig.actions - before <= int(known), "at most one action a command");
    FuzzRequire(commands.empty() == answer.text.empty(), "an answer for every command");
    if (!answer.text.empty())
        FuzzRequire(answer.text.back() == '\n', "an answer ends its line");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckingRig rig;
    rig.range.ranges = {
        {1'800'000, 2'000'000}, {3'500'000, 30'000'000}, {144'000'000, 146'000'000}};
    rig.state.frequencyHz = 14'074'000;
    rig.state.mode = RigModeSetting{};
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        CheckLine(rest.substr(0, end), rig);
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return 0;
}
