// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The first line of a small text file (a sysfs attribute, a lock file, /proc/<pid>/comm),
// without its line break; empty when it cannot be read.
std::string FirstLineOf(const std::string& path);
