// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/dialog_template.h"

#include <QDialog>

// The offset edit of template 134.
inline constexpr int IDC_OFFSET_KHZ = 1041;

// "Set Tranmit Offset" (template 134): one field for a transmit offset in kHz. It opens on the
// offset it is given (the main window's current one); after OK, chosenOffsetKHz() is the typed
// number, after Cancel still the starting one. A text that is not a whole number, or whose
// decimal text is longer than the station line's seven-character offset field, is refused and
// the dialog stays open.
class CSetOtherOffset : public QDialog {
    Q_OBJECT
  public:
    explicit CSetOtherOffset(int startOffsetKHz = 0, QWidget* parent = nullptr);

    // The OK button and Enter.
    void OnOK();
    // Save direction: false, after telling the operator, when the field holds no acceptable
    // offset; m_nOffsetKHz then keeps its value.
    bool UpdateData(bool saveAndValidate = true);
    const DialogControls& controls() const { return m_controls; }
    int chosenOffsetKHz() const { return m_nOffsetKHz; }

    int m_nOffsetKHz;

  private:
    void RefuseOffset(const QString& why);

    DialogControls m_controls;
};
