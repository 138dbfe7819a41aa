// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace civsim {

// Whether the operator's console (standard input) may be read now. A terminal is read only
// while the simulator is its foreground process: started in the background (orvex3-civ-sim &)
// a read would stop it (SIGTTIN), so it waits until brought to the foreground. A pipe or a file
// is always read, and so is a terminal when forced (--console).
bool consoleReadable(bool forced);

} // namespace civsim
