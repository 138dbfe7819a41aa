// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

class RadioDisplay;
class RadioLink;
struct RadioState;

// What the program tells the radio, frame by frame with the pauses between them. Each goes over
// the link; those that move the radio to VFO B and back keep the radio state's VFO in step.

void SendMode(RadioLink& link, std::uint8_t modeCode);
// Mode and filter together, after a pause of 20 ms.
void SendModeAndFilter(RadioLink& link, std::uint8_t modeCode, bool narrow, int pauseMs = 20);
void RequestFreqAndMode(RadioLink& link);
void SplitOn(RadioLink& link);
// showText false leaves the frequency field alone (VFO B being programmed): an IC-735 asked for
// 100 MHz or more then gets nothing, not even the read request that would put the field back.
// pauseMs: the pause before the frame (20; a client's set on an idle line has none).
void SendFrequency(RadioLink& link, double mhz, RadioDisplay& display, bool showText = true,
                   int pauseMs = 20);
// VFO B to mhz plus the transmit offset, in mode modeIndex (none sent for -1), back on VFO A.
// onVfoB sends what else VFO B is to be given (its data mode) before the radio goes back.
void ProgramVfoB(RadioLink& link, RadioState& state, double mhz, int offsetKHz, int modeIndex,
                 RadioDisplay& display, const std::function<void()>& onVfoB = {});
// VFO B to mhz plus the satellite tracking distance, back on VFO A.
void SetVfoBFrequency(RadioLink& link, RadioState& state, double mhz, double deltaMHz,
                      RadioDisplay& display);
