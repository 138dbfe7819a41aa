// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/orvex3_dlg.h"

#include "radio/freq_codec.h"
#include "radio/radio_session.h"
#include "stations/station_file.h"
#include "stations/station_line.h"
#include "ui/control_ids.h"
#include "ui/offset_buttons.h"
#include "ui/station_dlg.h"

#include <QMessageBox>

// Station list operations: add, delete, tune, and the list's focus and selection.

namespace {

constexpr const char* kMessageTitle = "orvex3";

// Every change is saved at once, so that nothing is lost when the program ends without Quit.
// A failed save leaves the list as it is in the window; the next change or Quit saves it again.
void SaveStationsAfterChange(COrvex3Dlg& window) {
    const StationFileResult saved = SaveStationFile(window.m_lstStations, window.stationFile());
    if (saved.ok) {
        return;
    }
    QMessageBox::warning(&window, QLatin1String(kMessageTitle),
                         QStringLiteral("The station list could not be saved: %1.\n\nThe "
                                        "stations stay in the list and are saved again with the "
                                        "next change and at Quit.")
                             .arg(QString::fromStdString(saved.reason)));
}

// The window's offset button for an offset; any offset without one of its own is "Other".
int OffsetButtonFor(int offsetKHz) {
    const auto index = static_cast<std::size_t>(OffsetButtonIndex(offsetKHz));
    return index < std::size(kOffsetButtons) ? kOffsetButtons[index].windowButtonId : IDC_OTHER;
}

} // namespace

void COrvex3Dlg::OnAddStation() {
    // As every handler, goes on with what was read when the memory field fails its check.
    UpdateData(true);
    const RadioState radio = m_session.status();
    CStation dialog(
        {m_strFrequency.toLatin1().toStdString(), m_nMode, radio.offsetKHz, radio.narrow}, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const int index = m_lstStations.AddString(dialog.stationLine());
    m_lstStations.scrollToItem(m_lstStations.item(index));
    SaveStationsAfterChange(*this);
}

void COrvex3Dlg::AddStationLine(const std::string& line) {
    const int index = m_lstStations.AddString(line);
    m_lstStations.scrollToItem(m_lstStations.item(index));
    SaveStationsAfterChange(*this);
}

void COrvex3Dlg::OnDeleteStation() {
    const int selected = m_lstStations.GetCurSel();
    if (selected < 0) {
        return;
    }
    m_lastDeleted = m_lstStations.GetText(selected);
    m_undoDelete->setEnabled(true);
    m_lstStations.DeleteString(selected);
    // A second click must not take the neighbour that moved into the deleted entry's place.
    m_lstStations.SetCurSel(-1);
    SaveStationsAfterChange(*this);
}

// Only the last delete is kept: a second undo has nothing to put back.
void COrvex3Dlg::OnUndoDelete() {
    if (!m_lastDeleted) {
        return;
    }
    const int index = m_lstStations.AddString(*m_lastDeleted);
    m_lastDeleted.reset();
    m_undoDelete->setEnabled(false);
    m_lstStations.SetCurSel(index);
    m_lstStations.scrollToItem(m_lstStations.item(index));
    SaveStationsAfterChange(*this);
}

void COrvex3Dlg::TuneSelectedStation() {
    const int selected = m_lstStations.GetCurSel();
    if (selected < 0) {
        return;
    }
    const StationLineFields station = ReadStationLine(m_lstStations.GetText(selected));
    if (RefuseOutOfRange(NormaliseFrequency(station.frequencyMHz, m_session.topFrequencyMHz()))) {
        return;
    }
    // A mode character outside the table checks no mode button.
    const int modeIndex = ModeAt(station.modeIndex) != nullptr ? station.modeIndex : kNoMode;
    CheckRadioButton(IDC_USB, IDC_RTTY, modeIndex != kNoMode ? IDC_USB + modeIndex : 0);
    m_chkNarrow.setChecked(station.narrow);
    m_session.tuneStation({station.frequencyMHz, modeIndex, station.narrow, station.offsetKHz});

    m_state.listActive = false;
    m_state.memEditActive = false;
    // Clearing the box ends tracking too, or the spin would keep moving VFO B by the old delta.
    m_chkSatTrack.setChecked(false);
    // Any offset other than 0 is a split, as the window's own "Other" makes it.
    m_chkSplit.setChecked(station.offsetKHz != 0);
    CheckRadioButton(IDC_SIMPLEX, IDC_MINUS500, OffsetButtonFor(station.offsetKHz));
}

void COrvex3Dlg::OnStationListSetFocus() {
    m_state.listActive = true;
}

void COrvex3Dlg::OnStationListKillFocus() {
    m_state.listActive = false;
}

void COrvex3Dlg::OnStationSelChange() {
    m_state.listActive = true;
}
