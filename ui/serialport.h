// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/port_names.h"
#include "radio/connection.h"
#include "ui/dialog_template.h"

#include <QDialog>
#include <QString>

#include <array>
#include <string>

class QLabel;
class QListWidget;
class RadioLink;

// Sets the link up from the settings and the run's overrides (ConnectRadio). When that fails
// the reason is written to stderr, the port is closed and the operator is asked with Set Serial
// Port, which shows the reason; either way the port is then set to the link's speed.
void ConnectToRadio(RadioLink& link, const ConnectionOverrides& overrides = {});

// "Set Serial Port" (template 130): port COM1-COM8, speed and radio model, and "Ask the radio
// every N ms" (polling, for a radio whose transceive reports are off). OK sets the link's speed,
// address and polling, opens and configures the chosen port and saves "port", "baud", "radio",
// "poll" and "pollMs"; Escape or the close box change nothing. It opens on what was saved, with
// the run's overrides (the command line) in its place, and on COM3, 19200 baud and the IC-728
// where nothing was. Each port button's tooltip names the device that port maps to.
//
// Beside the template, the USB serial devices plugged in (their /dev/serial/by-id names and
// product strings): choosing one maps the checked port to it, which OK saves in "Ports". Under
// the template, a line of text says why the last connection failed (setReason).
class CSerialport : public QDialog {
    Q_OBJECT
  public:
    explicit CSerialport(RadioLink& link, const ConnectionOverrides& overrides = {},
                         QWidget* parent = nullptr);

    // Shows why the connection failed under the controls; empty hides it.
    void setReason(const QString& reason);
    QLabel* reasonLabel() const { return m_reason; }
    QListWidget* deviceList() const { return m_devices; }

    // The OK button and Enter.
    void OnOK();
    void UpdateData(bool saveAndValidate);
    const DialogControls& controls() const { return m_controls; }

    int m_nPort;        // 0-7 for COM1-COM8
    int m_nBaud;        // row of the speed list, 0-7
    QString m_strRadio; // the radio row's text, address first
    PollSetting m_poll; // opens on what was saved: the operator's own choice, not the radio's

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void buildDeviceList(const ConnectionOverrides& overrides);
    // The list's row for the checked port's device, none when it lists no such device.
    void showDeviceOfCheckedPort();
    void mapCheckedPortToChosenDevice();
    void fitHeight();

    RadioLink& m_link;
    DialogControls m_controls;
    std::array<std::string, kComPortCount> m_portDevices; // what each port opens
    QListWidget* m_devices = nullptr;
    QLabel* m_reason = nullptr;
    int m_templateHeight = 0;
};
