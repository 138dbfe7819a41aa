#pragma once

#include <cstdint>
#include <initializer_list>

class RadioDisplay;

// Writes the first `length` bytes of g_civFrame to g_hComm (nothing when no port is open) and
// keeps the count in g_bytesWritten. The result is not looked at by any sender.
void WriteCivFrame(int length);
// Stores command and data bytes (at most six) from byte 4 on, then 0xFD, and returns the
// frame's length (6, 7, 8, 10 or 11). Bytes behind the frame keep what they held.
int StoreCivCommand(std::initializer_list<std::uint8_t> commandAndData);
// StoreCivCommand and write that frame. No pause.
void SendCivCommand(std::initializer_list<std::uint8_t> commandAndData);

void SendMode(std::uint8_t modeCode);
void RequestFreqAndMode();
void SplitOn();
void SendFrequency(double mhz, RadioDisplay& window);
void ProgramVfoB(double mhz, int modeIndex, RadioDisplay& window);
void SetVfoBFrequency(double mhz, RadioDisplay& window);
