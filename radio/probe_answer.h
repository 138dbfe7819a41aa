// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

// Whether the bytes the probe read after its read-mode request (FE FE <radio> E0 04 FD) hold the
// radio's answer. On a line with the bus echo the request comes back first, so the answer's
// preamble is bytes 6 and 7; a USB link usually has the echo off, and then the answer itself
// comes first: FE FE E0 <radio> 04 ... A line that only echoes (the radio is off) is no answer.
bool IsProbeAnswer(std::span<const std::uint8_t> bytes);
