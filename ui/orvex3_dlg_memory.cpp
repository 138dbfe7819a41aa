#include "ui/orvex3_dlg.h"

// Memory channels: the memory field's focus, the memory spin and the typed channel.

void COrvex3Dlg::OnMemoryEditSetFocus() {}

void COrvex3Dlg::OnMemoryEditKillFocus() {}

void COrvex3Dlg::OnMemorySpinDelta(int /*delta*/) {}

void COrvex3Dlg::SelectTypedMemoryChannel() {}
