#include "ui/orvex3_dlg.h"

// The Enter key: keyPressEvent in orvex3_dlg.cpp routes Enter here; it never ends the window.

void COrvex3Dlg::OnOK() {}
