#include "ui/orvex3_dlg.h"

#include "radio/civ_commands.h"
#include "radio/send_ops.h"
#include "radio/shared_state.h"

// The Enter key: keyPressEvent in orvex3_dlg.cpp routes Enter here; it never ends the window.

// The radio's split follows the offset first, whatever Enter then does; the station list wins
// over the memory field when both count as active.
void COrvex3Dlg::OnOK() {
    SendCivCommand({kCmdSplit, g_offsetKHz != 0 ? kSplitOn : kSplitOff});
    if (g_listActive == 1) {
        TuneSelectedStation();
    } else if (g_memEditActive == 1) {
        SelectTypedMemoryChannel();
    } else {
        SendTypedFrequency();
    }
}
