// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

// Runs a check as a user without privileges, in a child process, so that a test of what such a
// user meets (a device or a file they may not open) takes the same path on every machine: as
// root the child drops to the user "nobody" (no supplementary groups, then setresgid and
// setresuid) before the check; as any other user it runs the check as that user.
struct UnprivilegedRun {
    bool ran = false; // the child dropped its privileges, ran the check and ended
    std::string text; // what the check returned
    std::string why;  // why it did not run, for the test's message
};

// The check runs in the forked child only: it must not use the test framework's macros, and
// what it returns is its whole result.
UnprivilegedRun RunUnprivileged(const std::function<std::string()>& check, int timeoutMs = 20000);
