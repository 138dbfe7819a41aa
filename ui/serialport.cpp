#include "ui/serialport.h"

#include "platform/port_names.h"
#include "platform/settings.h"
#include "radio/connection.h"
#include "ui/control_ids.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace {

using namespace DialogStyle;
using Kind = DialogItemKind;

// The radio rows, sorted; the spaces are part of what "radio" saves.
constexpr const char* kRadioRows = "04    -    IC-735\n"
                                   "1E    -    IC-761\n"
                                   "26    -    IC-781\n"
                                   "28    -    IC-725\n"
                                   "2C   -    IC-765\n"
                                   "30   -    IC-726\n"
                                   "38   -    IC-728\n"
                                   "3A   -   IC-729\n"
                                   "3C   -   IC-737\n"
                                   "3E   -   IC-707\n"
                                   "44   -   IC-738\n"
                                   "46   -   IC-775\n"
                                   "48   -   IC-706";

constexpr DialogItem kSerialPortItems[] = {
    {IDOK, Kind::DefPushButton, "OK", 68, 92, 37, 14, Group | TabStop},
    {1001, Kind::RadioButton, "Com &1", 23, 19, 35, 11, Group | TabStop},
    {1002, Kind::RadioButton, "Com &2", 23, 28, 35, 11, 0},
    {1003, Kind::RadioButton, "Com &3", 59, 19, 35, 11, 0},
    {1004, Kind::RadioButton, "Com &4", 59, 28, 35, 11, 0},
    {IDC_STATIC, Kind::GroupBox, "Serial Port", 15, 11, 151, 35, 0},
    {1005, Kind::RadioButton, "Com &5", 93, 19, 35, 11, 0},
    {1006, Kind::RadioButton, "Com &6", 93, 28, 35, 11, 0},
    {1007, Kind::RadioButton, "Com &7", 129, 19, 35, 11, 0},
    {1008, Kind::RadioButton, "Com &8", 129, 28, 35, 11, 0},
    {IDC_BAUD, Kind::ComboBox, "1200\n2400\n4800\n9600\n19200", 18, 64, 34, 72, Group},
    {IDC_RADIO, Kind::ComboBox, kRadioRows, 93, 64, 60, 90, TabStop | RightText},
    {IDC_STATIC, Kind::Label, "Baud Rate", 19, 51, 41, 11, 0},
    {IDC_STATIC, Kind::Label, "Address  -  Radio Type", 91, 51, 74, 11, 0},
};

constexpr DialogTemplate kSerialPortTemplate{"Set Serial Port", "MS Sans Serif", 8, 173, 119,
                                             kSerialPortItems};

} // namespace

QStringList RadioRows() {
    return QString::fromLatin1(kRadioRows).split(QLatin1Char('\n'));
}

CSerialport::CSerialport(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      m_nPort(2), m_nBaud(4), m_strRadio(QStringLiteral("38   -    IC-728")) {
    m_controls = BuildDialog(*this, kSerialPortTemplate);
    setFixedSize(size());
    // System-modal: nothing else of the program takes input until it is closed.
    setWindowModality(Qt::ApplicationModal);
    for (int index = 0; index < kComPortCount; ++index) {
        m_controls.button(IDC_COM1 + index)
            ->setToolTip(QString::fromStdString(DevicePathForPort(index)));
    }
    connect(m_controls.button(IDOK), &QAbstractButton::clicked, this, &CSerialport::OnOK);
    UpdateData(false);
}

void CSerialport::UpdateData(bool save) {
    auto* baud = qobject_cast<QComboBox*>(m_controls.item(IDC_BAUD));
    auto* radio = qobject_cast<QComboBox*>(m_controls.item(IDC_RADIO));
    if (save) {
        m_nPort = m_controls.checkedRadioIndex(IDC_COM1);
        m_nBaud = baud->currentIndex();
        m_strRadio = radio->currentText();
        return;
    }
    m_controls.setCheckedRadioIndex(IDC_COM1, m_nPort);
    baud->setCurrentIndex(m_nBaud);
    // The first row that begins with the text, in any case; none when no row does.
    radio->setCurrentIndex(radio->findText(m_strRadio, Qt::MatchStartsWith));
}

void CSerialport::OnOK() {
    UpdateData(true);
    if (const std::uint32_t speed = BaudForIndex(m_nBaud); speed != 0) {
        g_baudRate = speed;
    }
    const std::string radio = m_strRadio.toLatin1().toStdString();
    g_radioAddress = ParseRadioAddress(radio);
    OpenComPort(m_nPort);
    ConfigureComPort();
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
