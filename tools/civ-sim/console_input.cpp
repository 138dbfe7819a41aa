// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/console_input.h"

#include <unistd.h>

namespace civsim {

bool consoleReadable(bool forced) {
    if (forced || !::isatty(0))
        return true;
    const pid_t foreground = ::tcgetpgrp(0);
    // A terminal that is not ours to control stops nobody's reads.
    return foreground < 0 || foreground == ::getpgrp();
}

} // namespace civsim
