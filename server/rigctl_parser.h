// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The command language of Hamlib's rigctld: a command is one character ("f") or a backslash and
// a long name ("\get_freq"), followed by its arguments separated by blanks. One line may carry
// several commands ("f m v", "fm"). A leading '+' asks for the extended answer, one record a
// line; a leading ';', '|' or ',' asks for the extended answer on one line with that separator.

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
    GetPowerStat,
    GetLockMode,
    ChkVfo,
    DumpState,
    Quit,
};

struct RigctlCommandInfo {
    RigctlOp op;
    char shortName; // '\0' for a command known only by its long name
    std::string_view longName;
    int argumentCount;
};

struct RigctlCommand {
    // Null for a name we do not know.
    const RigctlCommandInfo* info = nullptr;
    // '\0' for the plain answer, else the separator of the extended answer ('\n' for '+').
    char separator = '\0';
    std::vector<std::string> arguments;
    // The line ended before all the command's arguments were given.
    bool argumentsMissing = false;
};

// The commands of one line (without its line end), in order. After a name we do not know the
// rest of the line is not read: where that command's arguments end cannot be told.
std::vector<RigctlCommand> ParseRigctlLine(std::string_view line);

// Every command we answer, for the documentation and the tests.
const std::vector<RigctlCommandInfo>& RigctlCommands();
