#include "ui/orvex3_dlg.h"

// Frequency entry and tuning: the frequency spin, the Step list and the typed frequency.

void COrvex3Dlg::OnFreqSpinDelta(int /*delta*/) {}

void COrvex3Dlg::TuneUp() {}

void COrvex3Dlg::TuneDown() {}

void COrvex3Dlg::OnStepChange() {}

void COrvex3Dlg::SendTypedFrequency() {}
