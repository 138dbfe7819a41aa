// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/set_other_offset_dlg.h"

#include "stations/station_line.h"
#include "ui/control_ids.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>

namespace {

using namespace DialogStyle;
using Kind = DialogItemKind;

constexpr DialogItem kSetOtherOffsetItems[] = {
    {IDC_STATIC, Kind::Label, "Transmit Offset:", 18, 7, 53, 11, 0},
    {IDC_OFFSET_KHZ, Kind::Edit, "", 25, 18, 38, 14, TabStop},
    {IDOK, Kind::DefPushButton, "OK", 81, 7, 26, 14, Group | TabStop},
    {IDCANCEL, Kind::PushButton, "Cancel", 81, 26, 26, 14, TabStop},
};

constexpr DialogTemplate kSetOtherOffsetTemplate{"Set Tranmit Offset", "MS Sans Serif", 8, 114, 47,
                                                 kSetOtherOffsetItems};

} // namespace

CSetOtherOffset::CSetOtherOffset(int startOffsetKHz, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_nOffsetKHz(startOffsetKHz) {
    // The controls must exist before the connections and UpdateData(false), which look them up by
    // ID.
    m_controls = BuildDialog(*this, kSetOtherOffsetTemplate);
    setFixedSize(size());
    connect(m_controls.button(IDOK), &QAbstractButton::clicked, this, &CSetOtherOffset::OnOK);
    // Goes past UpdateData(true), so the starting offset stays in m_nOffsetKHz.
    connect(m_controls.button(IDCANCEL), &QAbstractButton::clicked, this, &QDialog::reject);
    UpdateData(false);
    m_controls.item(IDC_OFFSET_KHZ)->setFocus();
}

bool CSetOtherOffset::UpdateData(bool save) {
    auto* field = qobject_cast<QLineEdit*>(m_controls.item(IDC_OFFSET_KHZ));
    if (!save) {
        field->setText(QString::number(m_nOffsetKHz));
        return true;
    }
    bool ok = false;
    // Takes a sign and outer spaces, so " -600 " gives -600. Empty text, "12.5" and a number too
    // large for an int all fail here.
    const int offset = field->text().trimmed().toInt(&ok);
    if (!ok) {
        RefuseOffset(QStringLiteral("Enter the offset in kHz as a whole number, such as -600."));
        return false;
    }
    // The limit is on characters, not on size: -999999 has seven and fits, -1000000 has eight and
    // is refused.
    if (!OffsetFitsStationLine(offset)) {
        RefuseOffset(QStringLiteral("The offset can have at most seven characters, sign "
                                    "included: -999999 to 9999999 kHz."));
        return false;
    }
    // Set only after both checks, so a refused text leaves the earlier offset in place.
    m_nOffsetKHz = offset;
    return true;
}

// The message box blocks until it is closed; then the whole text is selected, so that typing
// replaces it.
void CSetOtherOffset::RefuseOffset(const QString& why) {
    QMessageBox::warning(this, windowTitle(), why);
    auto* field = qobject_cast<QLineEdit*>(m_controls.item(IDC_OFFSET_KHZ));
    field->setFocus();
    field->selectAll();
}

// Closes the dialog only on an accepted offset; the operator has been told otherwise.
void CSetOtherOffset::OnOK() {
    if (!UpdateData(true)) {
        return;
    }
    accept();
}
