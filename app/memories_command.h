// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/command_line.h"

// --memories-export and --memories-import: the radio given by the usual options and the saved
// settings, its memory channels to or from a CHIRP CSV file, no window. What it does goes to
// standard output, what went wrong to standard error; the status is 0 when every channel was
// read (export, or import without --yes) or every change written, 1 otherwise.
int RunMemoriesCommand(int& argc, char** argv, const RunOptions& options);

inline constexpr int kExitMemoriesIncomplete = 1;
