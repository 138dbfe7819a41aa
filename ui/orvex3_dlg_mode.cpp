#include "ui/orvex3_dlg.h"

// Mode buttons and the Narrow box.

void COrvex3Dlg::OnModeUsb() {}

void COrvex3Dlg::OnModeLsb() {}

void COrvex3Dlg::OnModeAm() {}

void COrvex3Dlg::OnModeFm() {}

void COrvex3Dlg::OnModeWfm() {}

void COrvex3Dlg::OnModeCw() {}

void COrvex3Dlg::OnModeRtty() {}

void COrvex3Dlg::OnNarrow() {}
