// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/scope_layouts.h"
#include "radio/scope_sweep.h"

#include <cstdint>
#include <vector>

// Sweeps as a radio puts them on the line: the frames of 27 00 a scope radio sends for a known
// sweep, cut as Icom's radios cut them over USB (a header frame, then 50 points a frame, the rest
// in the last), or whole in one frame.
using Bytes = std::vector<std::uint8_t>;

// The payloads (after 27 00) of one sweep. In centre mode lowHz/highHz are turned into the centre
// and half-width the radio sends.
std::vector<Bytes> SweepPayloads(const ScopeLayout& layout, const ScopeSweep& sweep,
                                 bool whole = false);
// FE FE E0 <radio> 27 00 <payload> FD.
Bytes ScopeFrame(int radioAddress, const Bytes& payload);
// Every payload as a frame, one after another.
Bytes ScopeLine(int radioAddress, const std::vector<Bytes>& payloads);
// The payloads of the 27 00 frames found on a line; bytes outside frames, and other frames, are
// passed over as a CI-V reader passes them.
std::vector<Bytes> ScopePayloadsOnLine(const Bytes& line);

// A sweep of the layout's size with a gentle floor and one strong point at strongIndex.
ScopeSweep KnownSweep(const ScopeLayout& layout, ScopeMode mode, std::int64_t lowHz,
                      std::int64_t highHz, int strongIndex);
