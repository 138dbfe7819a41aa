#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

// Operating state shared by the whole program. Values that the reader thread and the window
// thread both touch are atomic; the rest belong to the window thread alone.

inline constexpr int kCivFrameSize = 11;
extern std::array<std::uint8_t, kCivFrameSize> g_civFrame; // FE FE 48 E0 00 ... at start
extern std::uint32_t g_bytesWritten;
extern int g_skipFreqDisplay;

extern std::atomic<int> g_stopReader;
extern std::atomic<int> g_vfoB;
extern std::atomic<double> g_radioFreqMHz;
extern std::atomic<int> g_narrow;

extern int g_offsetKHz;
extern int g_offsetDlgForStation;
extern int g_stationOffsetChoice;
// The Step list's row the window starts on.
inline constexpr int kStepIndexAtStart = 3;
extern int g_stepIndex;
extern double g_satTrackDeltaMHz;
extern int g_splitTurningOff;
extern int g_memEditActive;
extern int g_listActive;
extern int g_addStationMode;
extern std::string g_addStationFreq;
extern std::string g_newStationLine;

// Puts every value above back to its start value (tests run many windows in one process).
void ResetSharedState();
