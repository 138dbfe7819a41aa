#pragma once

// What the operator has set up in the main window, kept from one handler to the next. The
// window's thread alone reads and writes it.
// The Step list's row the window starts on: 1 kHz.
inline constexpr int kStepIndexAtStart = 3;

struct OperatingState {
    // VFO B transmits this far from VFO A while split is on (0: simplex).
    int offsetKHz = 0;
    // VFO B minus VFO A while satellite tracking is on (0: off).
    double satTrackDeltaMHz = 0.0;
    // The row of the Step list the tuning steps by.
    int stepIndex = kStepIndexAtStart;
    // Whether Enter tunes the selected station, or recalls the typed memory channel; the list
    // wins when both are set.
    bool listActive = false;
    bool memEditActive = false;
    // What VFO B was last sent: its frequency (0: nothing yet) and its mode button (-1: none).
    double vfoBMHz = 0.0;
    int vfoBModeIndex = -1;
    // Clearing Split ends tracking without the split-on frame that ending it alone sends.
    bool splitTurningOff = false;
};
