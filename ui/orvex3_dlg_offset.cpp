#include "ui/orvex3_dlg.h"

// The transmit offset buttons.

void COrvex3Dlg::OnRepeaterSimplex() {}

void COrvex3Dlg::OnRepeaterMinus600() {}

void COrvex3Dlg::OnRepeaterPlus600() {}

void COrvex3Dlg::OnRepeaterMinus100() {}

void COrvex3Dlg::OnRepeaterMinus500() {}

void COrvex3Dlg::OnRepeaterOther() {}
