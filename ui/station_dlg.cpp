// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/station_dlg.h"

#include "stations/station_line.h"
#include "ui/control_ids.h"
#include "ui/offset_buttons.h"
#include "ui/set_other_offset_dlg.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

using namespace DialogStyle;
using Kind = DialogItemKind;

// Template 131, in tab order.
constexpr DialogItem kStationItems[] = {
    {IDC_STATION_NAME, Kind::Edit, "", 48, 7, 69, 12, TabStop},
    {IDOK, Kind::DefPushButton, "&OK", 130, 7, 30, 14, TabStop},
    {IDCANCEL, Kind::PushButton, "Cancel", 130, 24, 30, 14, TabStop},
    {IDC_STATIC, Kind::Label, "Station:", 22, 10, 24, 11, 0},
    {IDC_STATIC, Kind::Label, "Frequency:", 10, 22, 34, 10, 0},
    {IDC_STATION_FREQUENCY, Kind::Edit, "", 48, 19, 69, 12, TabStop},
    {IDC_USB, Kind::RadioButton, "&USB", 23, 44, 28, 10, Group | TabStop},
    {IDC_LSB, Kind::RadioButton, "&LSB", 23, 53, 25, 10, 0},
    {IDC_AM, Kind::RadioButton, "&AM", 23, 62, 25, 10, 0},
    {IDC_FM, Kind::RadioButton, "&FM", 56, 44, 25, 10, 0},
    {IDC_WFM, Kind::RadioButton, "&WFM", 56, 53, 29, 10, 0},
    {IDC_CW, Kind::RadioButton, "&CW", 56, 62, 25, 10, 0},
    {IDC_RTTY, Kind::RadioButton, "&RTTY", 88, 53, 33, 10, 0},
    {IDC_STATIC, Kind::GroupBox, "Mode", 13, 37, 116, 43, 0},
    {IDC_STATION_SIMPLEX, Kind::RadioButton, "Simplex", 22, 92, 40, 9, Group | TabStop},
    {IDC_STATION_MINUS600, Kind::RadioButton, "-600", 63, 92, 29, 9, 0},
    {IDC_STATION_MINUS500, Kind::RadioButton, "-500", 94, 102, 30, 9, 0},
    {IDC_STATION_MINUS100, Kind::RadioButton, "-100", 63, 102, 31, 9, 0},
    {IDC_STATION_PLUS600, Kind::RadioButton, "+600", 94, 92, 32, 9, 0},
    {IDC_STATION_OTHER, Kind::RadioButton, "Other", 22, 102, 31, 9, 0},
    {IDC_STATIC, Kind::GroupBox, "Repeater Offset", 14, 84, 116, 30, 0},
    {IDC_STATION_NARROW, Kind::CheckBox, "Narrow", 55, 126, 56, 10, TabStop},
};

constexpr DialogTemplate kStationTemplate{
    "Add Station to Database", "MS Sans Serif", 8, 167, 148, kStationItems};

// The station file holds one byte per character: printable Latin-1 only, so nothing typed is
// changed on the way to the file and no control character can break a line.
QRegularExpressionValidator* PrintableLatin1(QObject* parent) {
    // Built once and shared by both fields. The star lets empty text through, so an empty name or
    // frequency is not stopped here.
    static const QRegularExpression printable(QStringLiteral("[\\x{20}-\\x{7E}\\x{A0}-\\x{FF}]*"));
    // The parent owns the validator and deletes it, which is why each field passes itself.
    return new QRegularExpressionValidator(printable, parent);
}

} // namespace

// The offset is held twice: m_nOffset is the checked button, m_offsetChoiceKHz the value in kHz
// that goes into the station line. m_bNarrow starts false whatever the window has; the window's
// setting waits in m_windowNarrow until the dialog is shown.
CStation::CStation(StationDialogStart start, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_strFrequency(QString::fromLatin1(start.frequency.data(),
                                         static_cast<qsizetype>(start.frequency.size()))),
      m_nMode(start.modeIndex), m_nOffset(OffsetButtonIndex(start.offsetKHz)), m_bNarrow(false),
      m_windowOffsetKHz(start.offsetKHz), m_windowNarrow(start.narrow),
      m_offsetChoiceKHz(start.offsetKHz) {
    // The narrow box is the member m_ctlNarrow, handed in under its ID, so the code below uses it
    // directly.
    m_controls = BuildDialog(*this, kStationTemplate, {{IDC_STATION_NARROW, &m_ctlNarrow}});
    setFixedSize(size());

    auto* name = qobject_cast<QLineEdit*>(m_controls.item(IDC_STATION_NAME));
    // Keeps the name within its field while it is typed; OnOK has no length check of its own for
    // it.
    name->setMaxLength(static_cast<int>(kStationNameMax));
    name->setValidator(PrintableLatin1(name));
    auto* frequency = qobject_cast<QLineEdit*>(m_controls.item(IDC_STATION_FREQUENCY));
    frequency->setValidator(PrintableLatin1(frequency));

    // Before UpdateData(false) without harm: the buttons are connected by clicked(), which setting
    // them from code does not send.
    WireControls();
    UpdateData(false);
    name->setFocus();
}

void CStation::WireControls() {
    connect(m_controls.button(IDOK), &QAbstractButton::clicked, this, &CStation::OnOK);
    connect(m_controls.button(IDCANCEL), &QAbstractButton::clicked, this, &QDialog::reject);
    for (const OffsetButton& row : kOffsetButtons) {
        // The offset is copied into the lambda, since it runs long after the loop has moved on
        // from this row.
        connect(m_controls.button(row.stationButtonId), &QAbstractButton::clicked, this,
                [this, offsetKHz = row.offsetKHz] { OnOffsetFixed(offsetKHz); });
    }
    connect(m_controls.button(IDC_STATION_OTHER), &QAbstractButton::clicked, this,
            &CStation::OnOffsetOther);
}

// With save, copies the controls into the fields; without it, the fields into the controls.
// m_offsetChoiceKHz is not touched either way, as the button handlers look after it.
void CStation::UpdateData(bool save) {
    auto* name = qobject_cast<QLineEdit*>(m_controls.item(IDC_STATION_NAME));
    auto* frequency = qobject_cast<QLineEdit*>(m_controls.item(IDC_STATION_FREQUENCY));
    if (save) {
        m_strStation = name->text();
        m_strFrequency = frequency->text();
        m_nMode = m_controls.checkedRadioIndex(IDC_USB);
        // The number counts from the Simplex button, so -100 gives 3 and Other gives 5. It says
        // which button is checked, not the offset in kHz.
        m_nOffset = m_controls.checkedRadioIndex(IDC_STATION_SIMPLEX);
        m_bNarrow = m_ctlNarrow.isChecked();
        return;
    }
    name->setText(m_strStation);
    frequency->setText(m_strFrequency);
    m_controls.setCheckedRadioIndex(IDC_USB, m_nMode);
    m_controls.setCheckedRadioIndex(IDC_STATION_SIMPLEX, m_nOffset);
    m_ctlNarrow.setChecked(m_bNarrow);
}

void CStation::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once, and a second pass would overwrite what the operator
    // has set in the box.
    if (!m_narrowTaken) {
        TakeNarrowFromWindow();
    }
}

// Once, when the dialog first appears: later the box is the operator's.
void CStation::TakeNarrowFromWindow() {
    m_narrowTaken = true;
    // Sets the box and not m_bNarrow, which follows when OnOK reads the controls.
    m_ctlNarrow.setChecked(m_windowNarrow);
}

// Replaces whatever was chosen before, a value from "Other" included.
void CStation::OnOffsetFixed(int offsetKHz) {
    m_offsetChoiceKHz = offsetKHz;
}

// The offset dialog opens on the main window's offset; its Cancel keeps the choice made before.
void CStation::OnOffsetOther() {
    CSetOtherOffset dialog(m_windowOffsetKHz, this);
    // After -600 and then "Other" with Cancel, the station line still gets -600.
    if (dialog.exec() == QDialog::Accepted) {
        m_offsetChoiceKHz = dialog.chosenOffsetKHz();
    }
}

// Shows the message first and moves the focus once it is closed, to the control the operator has
// to change.
void CStation::Refuse(int focusId, const QString& why) {
    QMessageBox::warning(this, windowTitle(), why);
    if (QWidget* control = m_controls.item(focusId)) {
        control->setFocus();
    }
}

// Checks the mode, the frequency and the offset in that order and stops at the first that fails.
// The dialog then stays open and m_stationLine is left as it was.
void CStation::OnOK() {
    UpdateData(true);
    // The tune reads the mode, narrow and offset from fixed columns: a line without a mode field
    // or with a longer frequency field would be misread.
    if (m_nMode < 0) {
        Refuse(IDC_USB, QStringLiteral("Choose a mode for the station."));
        return;
    }
    const QByteArray frequency = m_strFrequency.toLatin1();
    // Measures the text as it will stand in the line, after formatting, and not as it was typed.
    if (FormatFrequencyField(frequency.toStdString()).size() > kFrequencyFieldWidth) {
        Refuse(IDC_STATION_FREQUENCY,
               QStringLiteral("The frequency is too long: a station keeps at most %1 characters "
                              "of it, such as 145.500000.")
                   .arg(kFrequencyFieldWidth));
        return;
    }
    // The offset may have come from the main window and not through the offset dialog, so its
    // length is checked here as well.
    if (!OffsetFitsStationLine(m_offsetChoiceKHz)) {
        Refuse(IDC_STATION_OTHER,
               QStringLiteral("The offset can have at most %1 characters, sign included.")
                   .arg(kOffsetTextMax));
        return;
    }
    // Built from the kHz value and not from m_nOffset, since "Other" stands for any number. The
    // mode index is known to be 0 or more by now.
    m_stationLine = BuildStationLine(m_strStation.toLatin1().toStdString(), frequency.toStdString(),
                                     ModeText(m_nMode), NarrowText(m_bNarrow), m_offsetChoiceKHz);
    // Last, so that the line is complete when the caller sees the dialog accepted.
    accept();
}
