// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/port_names.h"
#include "radio/connection.h"
#include "ui/dialog_template.h"

#include <QDialog>
#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QThread;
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
// Over a link in use (open, or failed and being reopened) it opens on that link instead: its
// device, radio, speed and polling, and the port it was opened as (else one that maps to its
// device, else the saved one). OK with none of port, device, speed and radio changed leaves the
// link as it is and saves nothing but a change of polling. Over a link that holds a port it
// tried without a radio answering (after a failed first start, or a device that did not open)
// it opens the same way on what was tried, and OK tries it again; over one that holds no port
// (a start with no port to open), on the radio and speed it was set to.
//
// Beside the template, the USB serial devices plugged in (their /dev/serial/by-id names and
// product strings); under it, "Device", the device the checked port opens, to be typed or
// chosen from the list: either maps the checked port to it, which OK saves in "Ports". Under
// that, a line of text says why the last connection failed (setReason).
//
// Reconnecting (setReconnecting, the window's F3), OK asks the radio as the first start does,
// on a thread of its own while the dialog waits; when it does not answer, or the device does
// not open, the dialog stays open with the reason, which also goes to stderr, and saves
// nothing. Escape then opens the link that was in use again.
class CSerialport : public QDialog {
    Q_OBJECT
  public:
    explicit CSerialport(RadioLink& link, const ConnectionOverrides& overrides = {},
                         QWidget* parent = nullptr);
    ~CSerialport() override;

    void setReconnecting(bool reconnecting) { m_reconnecting = reconnecting; }
    // Shows why the connection failed under the controls; empty hides it.
    void setReason(const QString& reason);
    QLabel* reasonLabel() const { return m_reason; }
    QListWidget* deviceList() const { return m_devices; }
    QLineEdit* deviceField() const { return m_device; }
    // A reconnection is under way (OK is greyed until it ends).
    bool connecting() const { return m_attempt != nullptr; }

    // The OK button and Enter.
    void OnOK();
    void UpdateData(bool saveAndValidate);
    const DialogControls& controls() const { return m_controls; }

    int m_nPort;         // 0-7 for COM1-COM8
    int m_nBaud;         // row of the speed list, 0-7
    QString m_strRadio;  // the radio row's text, address first
    PollSetting m_poll;  // opens on what was saved: the operator's own choice, not the radio's
    QString m_strDevice; // what the checked port opens

  public slots:
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // The link the dialog opened on, to keep when nothing changed and to go back to.
    struct LinkInUse {
        bool live = false; // open, and neither failed nor refused by the radio
        int port = -1;
        std::string device;
        std::string portName;
        std::uint8_t address = 0;
        std::uint32_t baud = 0;
        std::chrono::milliseconds poll{0};
    };

    void buildDeviceList(const ConnectionOverrides& overrides);
    void buildDeviceField();
    void openOnTheLink();
    void showTheLinksRadioAndSpeed();
    bool keepsTheLinkInUse() const;
    // The list's row for the device, none when it lists no such device.
    void selectListedDevice(const std::string& device);
    void showDeviceOfCheckedPort();
    void mapCheckedPortToChosenDevice();
    void mapCheckedPortToTypedDevice();
    void saveChoices(const std::string& radio);
    void startAttempt();
    void finishAttempt();
    void fitHeight();

    RadioLink& m_link;
    DialogControls m_controls;
    std::array<std::string, kComPortCount> m_portDevices; // what each port opens
    QListWidget* m_devices = nullptr;
    QLineEdit* m_device = nullptr;
    QLabel* m_reason = nullptr;
    int m_fieldsHeight = 0; // the template and the device field under it
    LinkInUse m_inUse;
    PollSetting m_openedPoll;
    bool m_reconnecting = false;
    bool m_failedAttempt = false;
    // The reconnection under way: its thread and the link it opens.
    QThread* m_attempt = nullptr;
    std::unique_ptr<RadioLink> m_trial;
    bool m_trialAnswered = false;
    std::string m_trialReason;
};
