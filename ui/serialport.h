#pragma once

#include "radio/connection.h"
#include "ui/dialog_template.h"

#include <QDialog>
#include <QString>

class RadioLink;

// Sets the link up from the settings and the run's overrides (ConnectRadio). When that fails
// the port is closed and the operator is asked with Set Serial Port; either way the port is then
// set to the link's speed.
void ConnectToRadio(RadioLink& link, const ConnectionOverrides& overrides = {});

// "Set Serial Port" (template 130): port COM1-COM8, speed and radio model, and "Ask the radio
// every N ms" (polling, for a radio whose transceive reports are off). OK sets the link's speed,
// address and polling, opens and configures the chosen port and saves "port", "baud", "radio",
// "poll" and "pollMs"; Escape or the close box change nothing. It always opens on COM3, 19200
// baud and the IC-728, whatever was saved, and on the polling that was saved. Each port
// button's tooltip names the device that port maps to.
class CSerialport : public QDialog {
    Q_OBJECT
  public:
    explicit CSerialport(RadioLink& link, QWidget* parent = nullptr);

    // The OK button and Enter.
    void OnOK();
    void UpdateData(bool saveAndValidate);
    const DialogControls& controls() const { return m_controls; }

    int m_nPort;        // 0-7 for COM1-COM8
    int m_nBaud;        // row of the speed list, 0-4
    QString m_strRadio; // the radio row's text, address first
    PollSetting m_poll; // opens on what was saved: the operator's own choice, not the radio's

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    RadioLink& m_link;
    DialogControls m_controls;
};
