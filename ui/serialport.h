#pragma once

#include "ui/dialog_template.h"

#include <QDialog>
#include <QString>

// "Set Serial Port" (template 130): port COM1-COM8, speed and radio model. OK sets the link's
// speed and address, opens and configures the chosen port and saves "port", "baud" and "radio";
// Escape or the close box change nothing. It always opens on COM3, 19200 baud and the IC-728,
// whatever was saved. Each port button's tooltip names the device that port maps to.
class CSerialport : public QDialog {
    Q_OBJECT
  public:
    explicit CSerialport(QWidget* parent = nullptr);

    // The OK button and Enter.
    void OnOK();
    void UpdateData(bool saveAndValidate);
    const DialogControls& controls() const { return m_controls; }

    int m_nPort;        // 0-7 for COM1-COM8
    int m_nBaud;        // row of the speed list, 0-4
    QString m_strRadio; // the radio row's text, address first

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    DialogControls m_controls;
};
