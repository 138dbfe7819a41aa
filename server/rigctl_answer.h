// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "server/rig_control.h"
#include "server/rigctl_parser.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Runs commands of the rigctld protocol against the radio and words the answers as Hamlib's
// NET rigctl client (model 2) and rigctld's scripts expect them.

// The protocol's result codes (the line "RPRT n").
inline constexpr int kRigctlOk = 0;
inline constexpr int kRigctlInvalidParameter = -1;
inline constexpr int kRigctlNotImplemented = -4;
inline constexpr int kRigctlTimeout = -5;
inline constexpr int kRigctlIoError = -6;
inline constexpr int kRigctlProtocolError = -8;
inline constexpr int kRigctlRejected = -9;
inline constexpr int kRigctlNotAvailable = -11;

struct RigctlAnswer {
    std::string text;
    // The client asked to end its session; the text is its last answer.
    bool quit = false;
    // The result the text reports (kRigctlOk for a get answered with its values).
    int code = kRigctlOk;
};
using RigctlAnswered = std::function<void(RigctlAnswer)>;

// One command. A get, a refusal and anything else the radio has no part in is answered before
// the call returns; a get answers from what is known of the radio, without asking it. A set is
// checked in full first (a bad argument sends nothing) and answered once the radio has carried
// it out, which may be after the call returns. `answered` is called exactly once. Returns the
// transmitter state handed to the radio when the command is a PTT set that passed its checks,
// so that the caller knows who keyed it before the set is done.
std::optional<bool> AnswerRigctlCommand(const RigctlCommand& command, RigControl& rig,
                                        RigctlAnswered answered);
// A client's set that the set right behind it makes pointless: the same single-value set
// (frequency, mode, VFO, split; never PTT) of the same VFO, both with arguments that pass their
// checks. Only the newer then goes to the radio, and the older is answered with its result
// (RigctlSetAnswer). A set of another kind in between keeps both.
bool RigctlSetReplaces(const RigctlCommand& older, const RigctlCommand& newer, RigControl& rig);
// A set's answer, worded for the command, reporting the code.
std::string RigctlSetAnswer(const RigctlCommand& command, int code);
// Every command of one line, in order, for a radio that carries out each set before the call
// that asks for it returns; the answers follow one another.
RigctlAnswer AnswerRigctlLine(std::string_view line, RigControl& rig);

// "RPRT n" with its line end.
std::string RigctlReport(int code);
// The code a set's result is reported with.
int RigctlCode(RigResult result);

// The text of "\dump_state": what the NET rigctl client reads when it opens the connection.
std::string RigctlDumpState(const RigLimits& limits);
// The text of "\dump_caps": the same facts, worded for a person.
std::string RigctlDumpCaps(const RigLimits& limits);
