// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/dialog_template.h"

#include <QCheckBox>
#include <QDialog>
#include <QString>

#include <string>

// Control IDs of template 131 (the mode buttons reuse 1001 to 1007).
inline constexpr int IDC_STATION_NAME = 1041;
inline constexpr int IDC_STATION_FREQUENCY = 1042;
inline constexpr int IDC_STATION_SIMPLEX = 1009;
inline constexpr int IDC_STATION_MINUS600 = 1010;
inline constexpr int IDC_STATION_MINUS500 = 1011;
inline constexpr int IDC_STATION_MINUS100 = 1012;
inline constexpr int IDC_STATION_PLUS600 = 1013;
inline constexpr int IDC_STATION_OTHER = 1014;
inline constexpr int IDC_STATION_NARROW = 1054;

// What the Add Station dialog opens on: the main window's frequency text, mode, offset and
// narrow filter.
struct StationDialogStart {
    std::string frequency; // Latin-1
    int modeIndex = 0;
    int offsetKHz = 0;
    bool narrow = false; // put in the box when the dialog first appears
};

// "Add Station to Database" (template 131): opens on the values it is given. OK builds the
// station line, stationLine(); Cancel builds nothing. It sends nothing to the radio. The offset
// the line carries, offsetChoiceKHz(), starts as the window's and is set by the offset buttons
// and by "Other" through the Set Transmit Offset dialog (which opens on the window's offset).
class CStation : public QDialog {
    Q_OBJECT
  public:
    explicit CStation(StationDialogStart start = {}, QWidget* parent = nullptr);

    // The OK button and Enter. Refused, with a message, while no mode is checked or the
    // frequency text would not fit its field; the dialog then stays open.
    void OnOK();
    // The buttons of the fixed offsets (ui/offset_buttons.h), and "Other".
    void OnOffsetFixed(int offsetKHz);
    void OnOffsetOther();

    void UpdateData(bool saveAndValidate = true);
    const DialogControls& controls() const { return m_controls; }
    // The line OK built; empty before.
    const std::string& stationLine() const { return m_stationLine; }
    int offsetChoiceKHz() const { return m_offsetChoiceKHz; }

    QCheckBox m_ctlNarrow;
    QString m_strStation;   // at most 17 characters, Latin-1
    QString m_strFrequency; // any text; shaped into the frequency field by OK
    int m_nMode;            // 0-6 (USB, LSB, AM, FM, WFM, CW, RTTY), -1 none
    int m_nOffset;          // 0-5 (Simplex, -600, -500, -100, +600, Other)
    bool m_bNarrow;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void WireControls();
    void TakeNarrowFromWindow();
    void Refuse(int focusId, const QString& why);

    DialogControls m_controls;
    int m_windowOffsetKHz;
    bool m_windowNarrow;
    int m_offsetChoiceKHz;
    std::string m_stationLine;
    bool m_narrowTaken = false;
};
