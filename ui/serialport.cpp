#include "ui/serialport.h"

#include "platform/port_names.h"
#include "platform/settings.h"
#include "radio/connection.h"
#include "radio/radio_link.h"
#include "radio/radio_models.h"
#include "ui/control_ids.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <string>

namespace {

using namespace DialogStyle;
using Kind = DialogItemKind;

// One row per radio of the model table, in its (sorted) order; the spaces are part of what
// "radio" saves.
const char* RadioRowsText() {
    static const std::string rows = [] {
        std::string text;
        for (const RadioModel& model : RadioModels()) {
            text += (text.empty() ? "" : "\n") + std::string(model.row);
        }
        return text;
    }();
    return rows.c_str();
}

// One row per speed index, from 0 on.
const char* BaudRows() {
    static const std::string rows = [] {
        std::string text;
        for (int index = 0; index < kBaudCount; ++index) {
            text += (index == 0 ? "" : "\n") + std::to_string(BaudForIndex(index));
        }
        return text;
    }();
    return rows.c_str();
}

const DialogItem kSerialPortItems[] = {
    {IDOK, Kind::DefPushButton, "OK", 68, 102, 37, 14, Group | TabStop},
    {1001, Kind::RadioButton, "Com &1", 23, 19, 35, 11, Group | TabStop},
    {1002, Kind::RadioButton, "Com &2", 23, 28, 35, 11, 0},
    {1003, Kind::RadioButton, "Com &3", 59, 19, 35, 11, 0},
    {1004, Kind::RadioButton, "Com &4", 59, 28, 35, 11, 0},
    {IDC_STATIC, Kind::GroupBox, "Serial Port", 15, 11, 151, 35, 0},
    {1005, Kind::RadioButton, "Com &5", 93, 19, 35, 11, 0},
    {1006, Kind::RadioButton, "Com &6", 93, 28, 35, 11, 0},
    {1007, Kind::RadioButton, "Com &7", 129, 19, 35, 11, 0},
    {1008, Kind::RadioButton, "Com &8", 129, 28, 35, 11, 0},
    {IDC_BAUD, Kind::ComboBox, BaudRows(), 18, 64, 34, 72, Group},
    {IDC_RADIO, Kind::ComboBox, RadioRowsText(), 93, 64, 60, 90, TabStop | RightText},
    {IDC_STATIC, Kind::Label, "Baud Rate", 19, 51, 41, 11, 0},
    {IDC_STATIC, Kind::Label, "Address  -  Radio Type", 91, 51, 74, 11, 0},
    {IDC_POLL, Kind::CheckBox, "&Ask the radio every", 18, 83, 78, 10, Group | TabStop},
    {IDC_POLL_MS, Kind::Edit, "", 97, 82, 30, 12, TabStop},
    {IDC_STATIC, Kind::Label, "ms", 130, 84, 14, 10, 0},
};

const DialogTemplate kSerialPortTemplate{"Set Serial Port", "MS Sans Serif", 8, 173, 129,
                                         kSerialPortItems};

} // namespace

void ConnectToRadio(RadioLink& link, const ConnectionOverrides& overrides) {
    if (!ConnectRadio(link, overrides)) {
        link.close();
        CSerialport dialog(link);
        dialog.exec();
    }
    link.configure();
}

CSerialport::CSerialport(RadioLink& link, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      m_nPort(2), m_nBaud(4), m_strRadio(QStringLiteral("38   -    IC-728")),
      m_poll(LoadPollSetting()), m_link(link) {
    m_controls = BuildDialog(*this, kSerialPortTemplate);
    setFixedSize(size());
    // System-modal: nothing else of the program takes input until it is closed.
    setWindowModality(Qt::ApplicationModal);
    for (int index = 0; index < kComPortCount; ++index) {
        m_controls.button(IDC_COM1 + index)
            ->setToolTip(QString::fromStdString(DevicePathForPort(index)));
    }
    connect(m_controls.button(IDOK), &QAbstractButton::clicked, this, &CSerialport::OnOK);
    auto* interval = qobject_cast<QLineEdit*>(m_controls.item(IDC_POLL_MS));
    interval->setValidator(new QIntValidator(kShortestPollMs, kLongestPollMs, interval));
    interval->setAlignment(Qt::AlignRight);
    connect(m_controls.button(IDC_POLL), &QAbstractButton::toggled, interval, &QWidget::setEnabled);
    UpdateData(false);
}

void CSerialport::UpdateData(bool save) {
    auto* baud = qobject_cast<QComboBox*>(m_controls.item(IDC_BAUD));
    auto* radio = qobject_cast<QComboBox*>(m_controls.item(IDC_RADIO));
    QAbstractButton* poll = m_controls.button(IDC_POLL);
    auto* interval = qobject_cast<QLineEdit*>(m_controls.item(IDC_POLL_MS));
    if (save) {
        m_nPort = m_controls.checkedRadioIndex(IDC_COM1);
        m_nBaud = baud->currentIndex();
        m_strRadio = radio->currentText();
        m_poll.on = poll->isChecked();
        bool number = false;
        const int ms = interval->text().trimmed().toInt(&number);
        m_poll.intervalMs =
            number ? std::clamp(ms, kShortestPollMs, kLongestPollMs) : kDefaultPollMs;
        return;
    }
    m_controls.setCheckedRadioIndex(IDC_COM1, m_nPort);
    baud->setCurrentIndex(m_nBaud);
    poll->setChecked(m_poll.on);
    interval->setText(QString::number(m_poll.intervalMs));
    interval->setEnabled(m_poll.on);
    // The first row that begins with the text, in any case; none when no row does.
    radio->setCurrentIndex(radio->findText(m_strRadio, Qt::MatchStartsWith));
}

void CSerialport::OnOK() {
    UpdateData(true);
    if (const std::uint32_t speed = BaudForIndex(m_nBaud); speed != 0) {
        m_link.setBaud(speed);
    }
    const std::string radio = m_strRadio.toLatin1().toStdString();
    m_link.setAddress(static_cast<std::uint8_t>(ParseRadioAddress(radio) & 0xFF));
    m_link.setPollInterval(m_poll.interval());
    OpenComPort(m_link, m_nPort);
    m_link.configure();
    SavePollSetting(m_poll);
    WriteProfileInt(kSettingsSection, "baud", m_nBaud);
    WriteProfileInt(kSettingsSection, "port", m_nPort);
    WriteProfileString(kSettingsSection, "radio", radio);
    accept();
}

void CSerialport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}
