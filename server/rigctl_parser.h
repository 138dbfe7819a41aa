// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The command language of Hamlib's rigctld: a command is one character ("f") or a backslash and
// a long name ("\get_freq"), followed by its arguments separated by blanks. One line may carry
// several commands ("f m v", "fm"). A leading '+' asks for the extended answer, one record a
// line; a leading ';', '|' or ',' asks for the extended answer on one line with that separator.
// A command about a VFO may name the VFO it is for before its arguments ("f VFOB"), as Hamlib's
// clients do when the server says its VFOs are targetable.

enum class RigctlOp {
    SetFreq,
    GetFreq,
    SetMode,
    GetMode,
    SetVfo,
    GetVfo,
    SetSplitVfo,
    GetSplitVfo,
    SetSplitFreq,
    GetSplitFreq,
    SetSplitMode,
    GetSplitMode,
    SetPtt,
    GetPtt,
    SetMem,
    GetMem,
    GetLevel,
    SetLevel,
    GetFunc,
    SetFunc,
    GetRit,
    SetRit,
    GetXit,
    SetXit,
    VfoOp,
    Power2mW,
    MW2Power,
    SendMorse,
    StopMorse,
    WaitMorse,
    GetPowerStat,
    GetLockMode,
    GetVfoInfo,
    ChkVfo,
    DumpState,
    DumpCaps,
    Password,
    Quit,
};

struct RigctlCommandInfo {
    RigctlOp op;
    char shortName; // '\0' for a command known only by its long name
    std::string_view longName;
    int argumentCount;
    // May name the VFO it is for before its arguments.
    bool targetsVfo = false;
    // Its one argument is the rest of the line, blanks and all ("b CQ TEST").
    bool restOfLine = false;
};

struct RigctlCommand {
    // Null for a name we do not know.
    const RigctlCommandInfo* info = nullptr;
    // '\0' for the plain answer, else the separator of the extended answer ('\n' for '+').
    char separator = '\0';
    // The VFO named before the arguments; empty when none was.
    std::string vfo;
    std::vector<std::string> arguments;
    // The line ended before all the command's arguments were given.
    bool argumentsMissing = false;
};

// A VFO's name as Hamlib's clients send it: "VFOA", "VFOB", "Main", "Sub", "currVFO", or
// Hamlib's number for one of them ("1" is VFO A, "2" VFO B).
bool IsRigctlVfoName(std::string_view word);

// The commands of one line (without its line end), in order. After a name we do not know the
// rest of the line is not read: where that command's arguments end cannot be told.
std::vector<RigctlCommand> ParseRigctlLine(std::string_view line);

// Every command we answer, for the documentation and the tests.
const std::vector<RigctlCommandInfo>& RigctlCommands();
