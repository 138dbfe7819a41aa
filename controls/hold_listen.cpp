#include "controls/hold_listen.h"

#include "platform/pause.h"
#include "radio/civ_commands.h"
#include "radio/send_ops.h"
#include "radio/shared_state.h"

#include <cstdint>

namespace {

// g_vfoB changes only after the first request pair, so the reader sees the new VFO's answers
// arrive before it switches the VFO button's icon.
void ListenOn(std::uint8_t vfo, int vfoFlag) {
    Pause(20);
    SendCivCommand({kCmdSelectVfo, vfo});
    Pause(40);
    SendCivCommand({0x03});
    Pause(100);
    SendCivCommand({0x04});
    g_vfoB = vfoFlag;
    RequestFreqAndMode();
}

} // namespace

void HoldListenPress() {
    ListenOn(kVfoB, 1);
}

void HoldListenRelease() {
    ListenOn(kVfoA, 0);
}
