#include "ui/orvex3_dlg.h"

// Station list operations: add, delete, tune, and the list's focus and selection.

void COrvex3Dlg::OnAddStation() {}

void COrvex3Dlg::OnDeleteStation() {}

void COrvex3Dlg::TuneSelectedStation() {}

void COrvex3Dlg::OnStationListSetFocus() {}

void COrvex3Dlg::OnStationListKillFocus() {}

void COrvex3Dlg::OnStationSelChange() {}
