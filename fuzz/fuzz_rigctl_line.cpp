// SPDX-License-Identifier: GPL-3.0-or-later
// The rigctld command parser and its answers on any bytes a client may send, cut into lines as
// the server cuts them (CR, LF or both end a line; several commands may share one, "fmv"), and
// the login gate in front of them: "\password" lines with the secret of the password "fuzz"
// (887175e515cd3b479f6ae6fb1a76138e, in the seed corpus), wrong, short and long ones.
#include "fuzz/fuzz_require.h"
#include "radio/cw_text.h"
#include "radio/modes.h"
#include "server/rigctl_answer.h"
#include "server/rigctl_gate.h"
#include "server/rigctl_lines.h"
#include "server/rigctl_secret.h"

#include <cstdint>
#include <string_view>

namespace {

// As the server takes them: the longest Morse message fits with its command.
constexpr std::size_t kLongestLine = 1100;

// A radio that checks what it is asked to do: only values the server has checked reach it.
class CheckingRig : public RigControl {
  public:
    RigStatus state;
    RigLimits range;
    int actions = 0;

    RigStatus status() const override { return state; }
    RigLimits limits() const override { return range; }
    void setFrequency(std::int64_t hz, RigDone done) override {
        requireInRange(hz);
        state.of(state.vfo).frequencyHz = hz;
        done(RigResult::Ok);
    }
    void setMode(RigModeSetting mode, RigDone done) override {
        requireMode(mode);
        state.of(state.vfo).mode = mode;
        FuzzRequire(!mode.data || range.dataMode, "data mode only on a radio that has it");
        done(RigResult::Ok);
    }
    void selectVfo(RigVfo vfo, RigDone done) override {
        FuzzRequire(vfo == RigVfo::A || vfo == RigVfo::B, "a VFO of the two");
        ++actions;
        state.vfo = vfo;
        done(RigResult::Ok);
    }
    void setSplit(bool on, RigDone done) override {
        ++actions;
        state.split = on;
        // Now and then the radio is gone.
        done(actions % 3 == 0 ? RigResult::NoRadio : RigResult::Ok);
    }
    void setSplitFrequency(std::int64_t hz, RigDone done) override {
        requireInRange(hz);
        state.vfoB.frequencyHz = hz;
        done(RigResult::Ok);
    }
    void setSplitMode(RigModeSetting mode, RigDone done) override {
        requireMode(mode);
        state.vfoB.mode = mode;
        done(RigResult::Refused);
    }
    void recallMemory(int channel, RigDone done) override {
        FuzzRequire(channel >= range.minMemoryChannel && channel <= range.maxMemoryChannel,
                    "a memory channel the radio has");
        ++actions;
        state.memoryChannel = channel;
        done(RigResult::Ok);
    }
    void setPtt(bool on, RigDone done) override {
        FuzzRequire(range.ptt, "PTT only on a radio that has it");
        ++actions;
        state.transmitting = on;
        done(RigResult::Ok);
    }

    void sendMorse(std::string text, RigDone done) override {
        FuzzRequire(range.cw, "Morse only on a radio that keys it");
        FuzzRequire(!text.empty() && CwTextProblem(text).empty(),
                    "only text the radio can key, within the length");
        ++actions;
        done(actions % 2 == 0 ? RigResult::Refused : RigResult::Ok);
    }
    void stopMorse(RigDone done) override {
        FuzzRequire(range.cw, "Morse only on a radio that keys it");
        ++actions;
        done(RigResult::Ok);
    }
    void waitMorse(RigDone done) override {
        FuzzRequire(range.cw, "Morse only on a radio that keys it");
        done(RigResult::Ok);
    }
    void setKeyerSpeed(int wpm, RigDone done) override {
        FuzzRequire(range.cw && wpm >= kSlowestWpm && wpm <= kFastestWpm,
                    "a keyer speed in range, on a radio that keys Morse");
        ++actions;
        state.keyerWpm = wpm;
        done(RigResult::Ok);
    }

  private:
    void requireInRange(std::int64_t hz) {
        FuzzRequire(range.tunes(hz), "a frequency within the radio's range");
        ++actions;
    }
    void requireMode(RigModeSetting mode) {
        FuzzRequire(ModeAt(mode.modeIndex) != nullptr, "one of the modes");
        ++actions;
    }
};

const std::string& Secret() {
    static const std::string secret = *RigctlSecretOf("fuzz");
    return secret;
}

bool AllowedBeforeLogin(const RigctlCommand& command) {
    return command.info &&
           (command.info->op == RigctlOp::Password || command.info->op == RigctlOp::ChkVfo ||
            command.info->op == RigctlOp::DumpState);
}

// The gate's answers to one line's commands; false once it closed the connection.
bool CheckGate(std::string_view line, RigctlGate& gate, std::int64_t& now) {
    for (const RigctlCommand& command : ParseRigctlLine(line)) {
        const bool wasLoggedIn = gate.loggedIn();
        const int failuresBefore = gate.failures();
        const RigctlGate::Decision decision = gate.check(command, now);
        now += 1000;
        if (!wasLoggedIn && !AllowedBeforeLogin(command))
            FuzzRequire(decision.verdict != RigctlGate::Verdict::Run,
                        "nothing but the three commands before a login");
        if (decision.verdict == RigctlGate::Verdict::Run)
            continue;
        // Its answer never carries what the client sent, whatever that was.
        const std::string extended = command.separator == '\0'
                                         ? std::string()
                                         : std::string("password:") + command.separator;
        FuzzRequire(decision.answer == "RPRT -19\n" || decision.answer == extended + "RPRT 0\n",
                    "a refusal or an accepted login, and nothing else");
        if (decision.answer != "RPRT -19\n")
            FuzzRequire(gate.loggedIn() && command.arguments.size() == 1 &&
                            command.arguments[0] == Secret(),
                        "logged in by the secret only");
        if (gate.loggedIn())
            FuzzRequire(gate.failures() == 0, "a login clears the failures");
        else
            FuzzRequire(gate.failures() >= failuresBefore, "failures only add up until a login");
        if (decision.verdict == RigctlGate::Verdict::Close) {
            FuzzRequire(gate.failures() >= RigctlGate::kMaxFailures ||
                            decision.event == RigctlGate::Event::TimeUp,
                        "closed at the fifth failure or when the time is up");
            return false;
        }
        FuzzRequire(gate.failures() < RigctlGate::kMaxFailures, "open only below five failures");
    }
    return true;
}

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
        if (command.info && command.info->restOfLine)
            FuzzRequire(&command == &commands.back(), "nothing read after the rest of a line");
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
    rig.state.vfoA = {14'074'000, RigModeSetting{}};
    rig.state.radioOn = true;
    // Half the inputs meet a radio that transmits, keys Morse and has meters and data mode, half
    // one that has none of them; one meter is not read yet.
    const bool full = size % 2 == 0;
    rig.range.ptt = rig.range.dataMode = rig.range.cw = full;
    rig.range.signalMeter = rig.range.powerMeter = rig.range.swrMeter = rig.range.alcMeter = full;
    rig.range.ratedWatts = full ? 100.0 : 0.0;
    rig.state.meters = {255, 0, 120, std::nullopt};
    RigctlLineSplitter splitter(kLongestLine);
    // A client from another computer with a login to make: a minute to log in, a second a
    // command, so a long input also runs out of time.
    std::int64_t now = 0;
    RigctlGate gate(RigctlGateRules{Secret(), 60'000, size % 3 != 0}, now);
    bool open = true;
    std::size_t lines = 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    splitter.take(
        bytes,
        [&](std::string_view line) {
            FuzzRequire(line.find_first_of("\r\n") == std::string_view::npos && !line.empty() &&
                            line.size() <= kLongestLine,
                        "a line without its end, within the limit");
            ++lines;
            CheckLine(line, rig);
            if (open)
                open = CheckGate(line, gate, now);
        },
        [&] { ++lines; });
    FuzzRequire(lines <= size, "at most one line a byte");
    return 0;
}
