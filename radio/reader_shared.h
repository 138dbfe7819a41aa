#pragma once

#include <atomic>

// What the reader thread and the window's thread share: the window owns one and hands it to the
// reader. Everything else either of them touches is its own.
struct ReaderShared {
    // Set to end the reader (AskReaderToStop sets it and interrupts the port's wait).
    std::atomic<bool> stop{false};
    // 1 while the radio is on VFO B; the reader shows the VFO icon when it changes.
    std::atomic<int> vfoB{0};
    // The last frequency the radio reported, stored before it is shown.
    std::atomic<double> radioFreqMHz{0.0};
    // The filter the radio was last told or reported: true for narrow.
    std::atomic<bool> narrow{false};
};
