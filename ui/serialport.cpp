// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/serialport.h"

#include "platform/port_names.h"
#include "platform/serial_devices.h"
#include "platform/settings.h"
#include "radio/connection.h"
#include "radio/connection_failure.h"
#include "radio/radio_link.h"
#include "radio/radio_models.h"
#include "ui/control_ids.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace DialogStyle;
using Kind = DialogItemKind;

// One row per radio of the model table, in its (sorted) order; the spaces are part of what
// "radio" saves.
const char* RadioRowsText() {
    // The text is a static built on the first call, so the pointer returned stays good for the
    // rest of the run; a local string would leave the item table pointing at freed memory.
    static const std::string rows = [] {
        std::string text;
        for (const RadioModel& model : RadioModels()) {
            // A newline goes between rows and not before the first, so three models give two
            // newlines and no blank row.
            text += (text.empty() ? "" : "\n") + std::string(model.row);
        }
        return text;
    }();
    return rows.c_str();
}

// One row per speed index, from 0 on.
const char* BaudRows() {
    // Static for the same reason as the radio rows: the caller gets a bare pointer into it.
    static const std::string rows = [] {
        std::string text;
        for (int index = 0; index < kBaudCount; ++index) {
            // Row and speed index must stay the same number, because OnOK passes the chosen row
            // straight back to BaudForIndex().
            text += (index == 0 ? "" : "\n") + std::to_string(BaudForIndex(index));
        }
        return text;
    }();
    return rows.c_str();
}

// Not constexpr, as two of the rows call functions, so RadioModels() and BaudForIndex() can run
// before main(). The port buttons need consecutive IDs in port order: the code reaches them as
// IDC_COM1 + index.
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

// The width of 173 is also where the device list starts; the constructor widens the dialog beyond
// it. The height of 129 is the least fitHeight() gives.
const DialogTemplate kSerialPortTemplate{"Set Serial Port", "MS Sans Serif", 8, 173, 129,
                                         kSerialPortItems};

// Beside the template: the devices plugged in, over the height of its controls; under it, the
// reason, as wide as the whole dialog.
constexpr QRect kDevicesLabelRect{173, 4, 150, 8};
constexpr QRect kDevicesRect{173, 13, 150, 83};
// The list's left edge and width plus a margin of 7: 173 + 150 + 7 = 330.
constexpr int kWithDevicesWidth = 330;
// 330 - 14 = 316 units wide, which leaves 7 on each side. The top at 122 clears the OK button,
// which ends at 102 + 14 = 116.
constexpr QRect kReasonRect{7, 122, kWithDevicesWidth - 14, 8};

// What the dialog opens on where nothing was saved.
constexpr int kFirstPort = 2;
// A row of the speed list, not a speed.
constexpr int kFirstBaudIndex = 4;
// Compared with the start of each row, so its spacing has to match the model table's.
constexpr const char* kFirstRadio = "38   -    IC-728";

// Reads a saved row or port number and takes the fallback for one out of range, so the result can
// index an array. With a count of 8, both 8 and -1 give the fallback.
int SavedIndex(const char* entry, int count, int fallback) {
    const int index = GetProfileInt(kSettingsSection, entry, fallback);
    return index >= 0 && index < count ? index : fallback;
}

// The reverse of BaudForIndex(), by search. A speed that has no row selects the fallback row, not
// the saved one.
int BaudIndexOf(std::uint32_t baud, int fallback) {
    for (int index = 0; index < kBaudCount; ++index) {
        if (BaudForIndex(index) == baud) {
            return index;
        }
    }
    return fallback;
}

// The same device by either of its names (a by-id link and the tty it points to).
bool SameDevice(const std::string& a, const std::string& b) {
    // Equal texts match without a look at the file system, so the path of a device that is
    // unplugged still matches itself.
    if (a == b) {
        return true;
    }
    // With an error code, equivalent() returns false for a path that does not exist instead of
    // throwing.
    std::error_code error;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, error);
}

// Where a list item keeps its full path; its visible text has only the file name and the product.
constexpr int kPathRole = Qt::UserRole;

} // namespace

void ConnectToRadio(RadioLink& link, const ConnectionOverrides& overrides) {
    if (!ConnectRadio(link, overrides)) {
        // Taken before close(), while the link is still as the failed attempt left it.
        const std::string reason = ExplainConnectionFailure(link);
        std::fprintf(stderr, "orvex3: %s\n", reason.c_str());
        // The reason has to be out before exec() blocks on the operator.
        std::fflush(stderr);
        link.close();
        CSerialport dialog(link, overrides);
        dialog.setReason(QString::fromLocal8Bit(reason.c_str()));
        dialog.exec();
    }
    // Reached on each path: after a connection that worked, after a dialog closed without OK, and
    // after OK, whose handler has already configured the link once.
    link.configure();
}

// The fields are filled first, a command-line value going before the saved one, and the controls
// are set from them near the end by UpdateData(false). Whatever corrects a field, such as the
// radio text or the port, has to run before that call.
CSerialport::CSerialport(RadioLink& link, const ConnectionOverrides& overrides, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      m_nPort(SavedIndex("port", kComPortCount, kFirstPort)),
      m_nBaud(overrides.baud ? BaudIndexOf(*overrides.baud, kFirstBaudIndex)
                             : SavedIndex("baud", kBaudCount, kFirstBaudIndex)),
      m_strRadio(QString::fromLatin1(
          overrides.radio.value_or(GetProfileString(kSettingsSection, "radio", kFirstRadio))
              .c_str())),
      m_poll(LoadPollSetting()), m_link(link) {
    // Comes before all other work on the controls, which are looked up by ID in what this returns.
    m_controls = BuildDialog(*this, kSerialPortTemplate);
    // Kept before anything resizes the dialog, since fitHeight() goes back to it when there is no
    // reason to show.
    m_templateHeight = height();
    // System-modal: nothing else of the program takes input until it is closed.
    setWindowModality(Qt::ApplicationModal);
    for (int index = 0; index < kComPortCount; ++index) {
        // A working copy of the port map. Choosing a device changes just this copy, and OnOK
        // compares it with DevicePathForPort() to find what to save.
        m_portDevices[static_cast<std::size_t>(index)] = DevicePathForPort(index);
        m_controls.button(IDC_COM1 + index)
            ->setToolTip(QString::fromStdString(DevicePathForPort(index)));
    }
    // A blank text must not reach the prefix search: an empty prefix fits each row, so the first
    // radio of the table would be chosen.
    if (m_strRadio.trimmed().isEmpty()) {
        m_strRadio = QString::fromLatin1(kFirstRadio);
    }
    // An address the table has no row for ("5A") gets a row of its own, so OK keeps it.
    auto* radios = qobject_cast<QComboBox*>(m_controls.item(IDC_RADIO));
    // A prefix is enough, so an address alone, such as "38", finds the row that begins with it.
    if (radios->findText(m_strRadio, Qt::MatchStartsWith) < 0) {
        radios->addItem(m_strRadio);
    }
    // Needs m_portDevices filled, and may change m_nPort, so it stands between the loop above and
    // UpdateData(false).
    buildDeviceList(overrides);
    m_reason = new QLabel(this);
    m_reason->setObjectName(QStringLiteral("reason"));
    m_reason->setWordWrap(true);
    m_reason->setTextFormat(Qt::PlainText);
    m_reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_reason->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_reason->setGeometry(m_controls.mapDialogRect(kReasonRect));
    m_reason->hide();
    // Follows buildDeviceList(), whose wider width it keeps.
    fitHeight();
    connect(m_controls.button(IDOK), &QAbstractButton::clicked, this, &CSerialport::OnOK);
    auto* interval = qobject_cast<QLineEdit*>(m_controls.item(IDC_POLL_MS));
    interval->setValidator(new QIntValidator(kShortestPollMs, kLongestPollMs, interval));
    interval->setAlignment(Qt::AlignRight);
    // Follows the box from here on; the state at opening is set in UpdateData().
    connect(m_controls.button(IDC_POLL), &QAbstractButton::toggled, interval, &QWidget::setEnabled);
    for (int index = 0; index < kComPortCount; ++index) {
        connect(m_controls.button(IDC_COM1 + index), &QAbstractButton::clicked, this,
                &CSerialport::showDeviceOfCheckedPort);
    }
    // The port button has to be checked before the next call, which reads the checked port to find
    // its device.
    UpdateData(false);
    showDeviceOfCheckedPort();
    // Both signals come from the operator's mouse or keyboard, not from setCurrentItem(), so
    // highlighting a port's device does not map the port again.
    connect(m_devices, &QListWidget::itemClicked, this, &CSerialport::mapCheckedPortToChosenDevice);
    connect(m_devices, &QListWidget::itemActivated, this,
            &CSerialport::mapCheckedPortToChosenDevice);
}

// Fills the list and settles which port the dialog opens on when the command line names a device.
// It also widens the dialog to make room for the list.
void CSerialport::buildDeviceList(const ConnectionOverrides& overrides) {
    auto* label = new QLabel(QStringLiteral("USB serial devices plugged in:"), this);
    label->setGeometry(m_controls.mapDialogRect(kDevicesLabelRect));
    m_devices = new QListWidget(this);
    m_devices->setObjectName(QStringLiteral("devices"));
    m_devices->setGeometry(m_controls.mapDialogRect(kDevicesRect));
    m_devices->setWordWrap(true);
    m_devices->setTextElideMode(Qt::ElideMiddle);
    std::vector<SerialDevice> devices = ListSerialDevices();
    // The device the command line gave is a choice too, wherever it is.
    if (overrides.device && std::ranges::none_of(devices, [&](const SerialDevice& d) {
            // Compared as devices, not as texts, so a tty path does not get a second row beside
            // its by-id link.
            return SameDevice(d.path, *overrides.device);
        })) {
        // Put first and without a product, so its row shows the file name alone.
        devices.insert(devices.begin(), SerialDevice{*overrides.device, {}, {}});
    }
    for (const SerialDevice& device : devices) {
        // Only the last part of the path is shown: "/dev/ttyUSB0" appears as "ttyUSB0".
        const std::string name = std::filesystem::path(device.path).filename().string();
        QString text = QString::fromLocal8Bit(name.c_str());
        if (!device.product.empty()) {
            text += QStringLiteral("\n") + QString::fromLocal8Bit(device.product.c_str());
        }
        auto* item = new QListWidgetItem(text, m_devices);
        item->setData(kPathRole, QString::fromLocal8Bit(device.path.c_str()));
        item->setToolTip(QString::fromLocal8Bit(DescribeSerialDevice(device).c_str()));
    }
    // A placeholder without flags cannot be selected, and it holds no path, which
    // mapCheckedPortToChosenDevice() checks for.
    if (devices.empty()) {
        auto* none = new QListWidgetItem(QStringLiteral("(none)"), m_devices);
        none->setFlags(Qt::NoItemFlags);
    }
    // Widens and does not narrow: a dialog already wider than 330 units keeps its width.
    setFixedWidth(
        std::max(width(), m_controls.mapDialogRect(QRect(0, 0, kWithDevicesWidth, 1)).width()));
    // The port that maps to the command line's device, else the saved port with that device.
    if (overrides.device) {
        const auto mapped = std::ranges::find_if(m_portDevices, [&](const std::string& path) {
            return SameDevice(path, *overrides.device);
        });
        if (mapped != m_portDevices.end()) {
            // The position in the array is the port number, so a match at element 2 opens the
            // dialog on COM3.
            m_nPort = static_cast<int>(mapped - m_portDevices.begin());
        } else {
            // No port maps to the device, so the port the dialog opens on borrows it. This is in
            // the working copy alone until OK saves it.
            m_portDevices[static_cast<std::size_t>(m_nPort)] = *overrides.device;
            m_controls.button(IDC_COM1 + m_nPort)
                ->setToolTip(QString::fromLocal8Bit(overrides.device->c_str()));
        }
    }
}

// Highlights the device of the checked port. The old selection is cleared first, so a port whose
// device is not listed leaves nothing highlighted.
void CSerialport::showDeviceOfCheckedPort() {
    const int port = m_controls.checkedRadioIndex(IDC_COM1);
    const std::string device = port >= 0 ? m_portDevices[static_cast<std::size_t>(port)] : "";
    m_devices->clearSelection();
    m_devices->setCurrentItem(nullptr);
    for (int row = 0; row < m_devices->count(); ++row) {
        QListWidgetItem* item = m_devices->item(row);
        if (SameDevice(item->data(kPathRole).toString().toLocal8Bit().toStdString(), device)) {
            m_devices->setCurrentItem(item);
            return;
        }
    }
}

// Gives the chosen device to the checked port, in the working copy and the tooltip. A row without
// a path, or no checked port, changes nothing.
void CSerialport::mapCheckedPortToChosenDevice() {
    const QListWidgetItem* item = m_devices->currentItem();
    const int port = m_controls.checkedRadioIndex(IDC_COM1);
    if (item == nullptr || port < 0 || item->data(kPathRole).toString().isEmpty()) {
        return;
    }
    const std::string path = item->data(kPathRole).toString().toLocal8Bit().toStdString();
    m_portDevices[static_cast<std::size_t>(port)] = path;
    m_controls.button(IDC_COM1 + port)->setToolTip(QString::fromLocal8Bit(path.c_str()));
}

void CSerialport::setReason(const QString& reason) {
    m_reason->setText(reason);
    m_reason->setVisible(!reason.isEmpty());
    // After the text is set, because the height is worked out from it.
    fitHeight();
}

// Sets the height from the template, or from the end of the reason when there is one. Starting
// from the template's height each time lets the dialog shrink again once the reason is cleared.
void CSerialport::fitHeight() {
    int bottom = m_templateHeight;
    // Asks for the text and not for visibility: ConnectToRadio() sets the reason before the dialog
    // is shown, when no child counts as visible yet.
    if (m_reason != nullptr && !m_reason->text().isEmpty()) {
        // The width is fixed, so word wrap decides the height; a longer reason makes the label
        // taller.
        m_reason->resize(m_reason->width(), m_reason->heightForWidth(m_reason->width()));
        bottom =
            m_reason->geometry().bottom() + m_controls.mapDialogRect(QRect(0, 0, 1, 7)).height();
    }
    setFixedSize(width(), bottom);
}

// With save, copies the controls into the fields; without it, the fields into the controls.
// Nothing is refused here: a poor interval is replaced.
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
        // The validator lets unfinished text stand in the field, so the number is checked again.
        // Empty text gives the default, and a number outside the limits is moved to the nearer
        // one.
        const int ms = interval->text().trimmed().toInt(&number);
        m_poll.intervalMs =
            number ? std::clamp(ms, kShortestPollMs, kLongestPollMs) : kDefaultPollMs;
        return;
    }
    m_controls.setCheckedRadioIndex(IDC_COM1, m_nPort);
    baud->setCurrentIndex(m_nBaud);
    poll->setChecked(m_poll.on);
    interval->setText(QString::number(m_poll.intervalMs));
    // Needed because toggled() comes only on a change: a box that was unchecked and stays so would
    // leave the field enabled.
    interval->setEnabled(m_poll.on);
    // The first row that begins with the text, in any case; none when no row does.
    radio->setCurrentIndex(radio->findText(m_strRadio, Qt::MatchStartsWith));
}

// The speed, address and poll interval go to the link before the port is opened, and changed port
// mappings are saved before it too, as OpenComPort() is given just a port number.
void CSerialport::OnOK() {
    UpdateData(true);
    // A speed of 0 is not passed on; the link then keeps the speed it has.
    if (const std::uint32_t speed = BaudForIndex(m_nBaud); speed != 0) {
        m_link.setBaud(speed);
    }
    const std::string radio = m_strRadio.toLatin1().toStdString();
    // The address is one byte, so only the low eight bits are kept: 0x138 would be set as 0x38.
    m_link.setAddress(static_cast<std::uint8_t>(ParseRadioAddress(radio) & 0xFF));
    m_link.setPollInterval(m_poll.interval());
    for (int index = 0; index < kComPortCount; ++index) {
        if (const std::string& path = m_portDevices[static_cast<std::size_t>(index)];
            path != DevicePathForPort(index)) {
            // Writes just the ports whose device differs from the stored map; the others keep
            // their entries untouched.
            SaveDevicePathForPort(index, path);
        }
    }
    OpenComPort(m_link, m_nPort);
    m_link.configure();
    SavePollSetting(m_poll);
    WriteProfileInt(kSettingsSection, "baud", m_nBaud);
    WriteProfileInt(kSettingsSection, "port", m_nPort);
    WriteProfileString(kSettingsSection, "radio", radio);
    accept();
}

// Centres the dialog when it is shown, by which time the list and the reason have given it its
// size.
void CSerialport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen()) {
        // Centre minus half the size gives the top left corner. On a free area of 1920 by 1080 at
        // the origin, a dialog of 600 by 300 goes to 959 - 299 = 660 and 539 - 149 = 390.
        move(screen->availableGeometry().center() - rect().center());
    }
}
