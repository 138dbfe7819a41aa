// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/frame_bytes.h"

#include <cstdio>

std::string HexText(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char pair[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        if (!text.empty()) {
            text += ' ';
        }
        text += pair;
    }
    return text;
}

std::int64_t FrequencyHzOfReport(const std::vector<std::uint8_t>& frame) {
    // FE FE to from cmd f0 f1 f2 f3 f4 FD: f0 holds 10 Hz and 1 Hz.
    if (frame.size() < 11) {
        return -1;
    }
    std::int64_t hz = 0;
    for (int i = 9; i >= 5; --i) {
        const std::uint8_t b = frame[static_cast<std::size_t>(i)];
        hz = hz * 100 + (b >> 4) * 10 + (b & 0x0F);
    }
    return hz;
}
