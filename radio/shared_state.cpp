#include "radio/shared_state.h"

namespace {

constexpr std::array<std::uint8_t, kCivFrameSize> kCivFrameAtStart{0xFE, 0xFE, 0x48, 0xE0};

} // namespace

std::array<std::uint8_t, kCivFrameSize> g_civFrame = kCivFrameAtStart;
std::uint32_t g_bytesWritten = 0;
int g_skipFreqDisplay = 0;

std::atomic<int> g_stopReader{0};
std::atomic<int> g_vfoB{0};
std::atomic<double> g_radioFreqMHz{0.0};
std::atomic<int> g_narrow{0};

int g_offsetKHz = 0;
int g_offsetDlgForStation = 0;
int g_stationOffsetChoice = 0;
int g_stepIndex = kStepIndexAtStart;
double g_satTrackDeltaMHz = 0.0;
int g_splitTurningOff = 0;
int g_memEditActive = 0;
int g_listActive = 0;
int g_addStationMode = 0;
std::string g_addStationFreq;
std::string g_newStationLine;

void ResetSharedState() {
    g_civFrame = kCivFrameAtStart;
    g_bytesWritten = 0;
    g_skipFreqDisplay = 0;
    g_stopReader = 0;
    g_vfoB = 0;
    g_radioFreqMHz = 0.0;
    g_narrow = 0;
    g_offsetKHz = 0;
    g_offsetDlgForStation = 0;
    g_stationOffsetChoice = 0;
    g_stepIndex = kStepIndexAtStart;
    g_satTrackDeltaMHz = 0.0;
    g_splitTurningOff = 0;
    g_memEditActive = 0;
    g_listActive = 0;
    g_addStationMode = 0;
    g_addStationFreq.clear();
    g_newStationLine.clear();
}
