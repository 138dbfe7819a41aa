// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace civsim {

// Writes the whole block to fd, going on after an interrupted write; stops at the first error.
// Returns the number of bytes written.
std::size_t WriteAll(int fd, const void* data, std::size_t size);

} // namespace civsim
