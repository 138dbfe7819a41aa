#include "radio/hold_listen.h"

#include "platform/pause.h"
#include "radio/civ_commands.h"
#include "radio/radio_link.h"
#include "radio/reader_shared.h"
#include "radio/send_ops.h"

#include <cstdint>

namespace {

// The flag changes only after the first request pair, so the reader sees the new VFO's answers
// arrive before it switches the VFO button's icon.
void ListenOn(RadioLink& link, ReaderShared& shared, std::uint8_t vfo, int vfoFlag) {
    link.sendAfter(20, {kCmdSelectVfo, vfo});
    link.sendAfter(40, {kCmdReadFrequency});
    link.sendAfter(100, {kCmdReadMode});
    shared.vfoB = vfoFlag;
    RequestFreqAndMode(link);
}

// The flag changes before any frame.
void WindowListenOn(RadioLink& link, ReaderShared& shared, std::uint8_t vfo, int vfoFlag) {
    shared.vfoB = vfoFlag;
    link.sendAfter(20, {kCmdSelectVfo, vfo});
    Pause(40);
    RequestFreqAndMode(link);
}

} // namespace

void HoldListenPress(RadioLink& link, ReaderShared& shared) {
    ListenOn(link, shared, kVfoB, 1);
}

void HoldListenRelease(RadioLink& link, ReaderShared& shared) {
    ListenOn(link, shared, kVfoA, 0);
}

void WindowHoldPress(RadioLink& link, ReaderShared& shared) {
    WindowListenOn(link, shared, kVfoB, 1);
}

void WindowHoldRelease(RadioLink& link, ReaderShared& shared) {
    WindowListenOn(link, shared, kVfoA, 0);
}
