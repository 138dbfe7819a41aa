#pragma once

#include "ui/dialog_template.h"

#include <QCheckBox>
#include <QDialog>
#include <QString>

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

// "Add Station to Database" (template 131): opens on the main window's frequency text
// (g_addStationFreq), mode (g_addStationMode), offset (g_offsetKHz) and, once shown, narrow
// filter (g_narrow). OK builds the station line into g_newStationLine; Cancel builds nothing.
// It sends nothing to the radio. The offset the line carries is g_stationOffsetChoice, set by
// the offset buttons and by "Other" through the Set Transmit Offset dialog.
class CStation : public QDialog {
    Q_OBJECT
  public:
    explicit CStation(QWidget* parent = nullptr);

    // The OK button and Enter. Refused, with a message, while no mode is checked or the
    // frequency text would not fit its field; the dialog then stays open.
    void OnOK();
    // The buttons of the fixed offsets (ui/offset_buttons.h), and "Other".
    void OnOffsetFixed(int offsetKHz);
    void OnOffsetOther();

    void UpdateData(bool saveAndValidate = true);
    const DialogControls& controls() const { return m_controls; }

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
    bool m_narrowTaken = false;
};
