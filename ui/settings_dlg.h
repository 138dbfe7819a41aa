// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/program_settings.h"

#include <QDialog>

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QVBoxLayout;

// "Settings" (the strip's menu, Ctrl+,): the rigctl server (on, address, port, allow-list,
// password, and the secret its clients log in with), the
// meters, the transmit time limit and polling. It opens on the settings given (those in effect)
// and gives back what the operator set (settings()); OK with a server address or allow-list that
// cannot work stays open and says why, Escape and Cancel give back nothing. Each group is a
// section of its own (addSection), so a new setting is a row in one of them.
class CSettingsDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CSettingsDlg(const ProgramSettings& shown, QWidget* parent = nullptr);

    ProgramSettings settings() const;
    // Why OK was refused; empty while nothing was.
    QString problem() const;

    void accept() override;

  protected:
    // A titled group of rows, above the problem line and the buttons.
    QFormLayout* addSection(const QString& title, const QString& objectName);

  private:
    void buildServerSection(const ServerSettings& server);
    void buildRadioSections(const ProgramSettings& shown);
    void followServerSwitch();
    void showSecret();

    // What the dialog opened on: settings it has no field for are given back as they were.
    const ProgramSettings m_shown;
    QVBoxLayout* m_sections;
    QCheckBox* m_serverOn = nullptr;
    QLineEdit* m_address = nullptr;
    QSpinBox* m_port = nullptr;
    QLineEdit* m_allow = nullptr;
    QLineEdit* m_password = nullptr;
    // Read-only, for the operator to copy into a client.
    QLineEdit* m_secret = nullptr;
    QCheckBox* m_meters = nullptr;
    QSpinBox* m_transmitLimit = nullptr;
    QCheckBox* m_pollOn = nullptr;
    QSpinBox* m_pollMs = nullptr;
    QLabel* m_problem;
};
