#include "ui/orvex3_dlg.h"

// The VFO button, A=B, Split and SatTrack.

void COrvex3Dlg::OnVfoButton() {}

void COrvex3Dlg::OnAEqualsB() {}

void COrvex3Dlg::OnSplit() {}

void COrvex3Dlg::OnSatTrack() {}
