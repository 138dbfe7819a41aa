// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/write_all.h"

#include <cerrno>
#include <unistd.h>

namespace civsim {

std::size_t WriteAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    return done;
}

} // namespace civsim
