// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "server/rig_control.h"
#include "server/rigctl_parser.h"

#include <string>
#include <string_view>

// Runs commands of the rigctld protocol against the radio and words the answers as Hamlib's
// NET rigctl client (model 2) and rigctld's scripts expect them.

// The protocol's result codes (the line "RPRT n").
inline constexpr int kRigctlOk = 0;
inline constexpr int kRigctlInvalidParameter = -1;
inline constexpr int kRigctlNotImplemented = -4;
inline constexpr int kRigctlProtocolError = -8;
inline constexpr int kRigctlNotAvailable = -11;

struct RigctlAnswer {
    std::string text;
    // The client asked to end its session; the text is its last answer.
    bool quit = false;
};

// One command: a set is checked in full before anything is sent, and a bad argument sends
// nothing. A get answers from what the radio last reported.
RigctlAnswer AnswerRigctlCommand(const RigctlCommand& command, RigControl& rig);
// Every command of one line, in order; the answers follow one another.
RigctlAnswer AnswerRigctlLine(std::string_view line, RigControl& rig);

// "RPRT n" with its line end.
std::string RigctlReport(int code);

// The text of "\dump_state": what the NET rigctl client reads when it opens the connection.
std::string RigctlDumpState(const RigLimits& limits);
