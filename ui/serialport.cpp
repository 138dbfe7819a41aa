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
#include <QThread>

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
// device field and then the reason, as wide as the whole dialog.
constexpr QRect kDevicesLabelRect{173, 4, 150, 8};
constexpr QRect kDevicesRect{173, 13, 150, 83};
constexpr int kWithDevicesWidth = 330;
constexpr QRect kDeviceLabelRect{15, 125, 28, 8};
constexpr QRect kDeviceFieldRect{45, 123, kWithDevicesWidth - 52, 12};
constexpr QRect kReasonRect{7, 142, kWithDevicesWidth - 14, 8};
constexpr int kMarginUnits = 7;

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

std::string PathOf(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

QString TextOfPath(const std::string& path) {
    return QString::fromLocal8Bit(path.c_str());
}

// The radio row of the model table at the address; the address alone ("5A") where none is.
QString RadioRowFor(std::uint8_t address) {
    for (const RadioModel& model : RadioModels()) {
        if (model.address == address) {
            return QString::fromLatin1(model.row.data(), static_cast<qsizetype>(model.row.size()));
        }
    }
    return QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0')).toUpper();
}

bool SamePolling(const PollSetting& a, const PollSetting& b) {
    return a.on == b.on && a.intervalMs == b.intervalMs;
}

// The device of the port the link holds: in use (open, or failed and being reopened), or tried
// without a radio answering (closed after the first start failed, or one that did not open);
// empty for none.
std::string DeviceOfLink(const RadioLink& link) {
    const Port* port = link.port();
    return port != nullptr ? port->device() : std::string();
}

void TellStderr(const std::string& reason) {
    std::fprintf(stderr, "orvex3: %s\n", reason.c_str());
    std::fflush(stderr);
}

} // namespace

void ConnectToRadio(RadioLink& link, const ConnectionOverrides& overrides) {
    if (!ConnectRadio(link, overrides)) {
        const std::string reason = ExplainConnectionFailure(link);
        TellStderr(reason);
        link.close();
        CSerialport dialog(link, overrides);
        dialog.setReason(QString::fromLocal8Bit(reason.c_str()));
        dialog.exec();
    }
    link.configure();
}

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
    m_controls = BuildDialog(*this, kSerialPortTemplate);
    m_fieldsHeight = height();
    // System-modal: nothing else of the program takes input until it is closed.
    setWindowModality(Qt::ApplicationModal);
    for (int index = 0; index < kComPortCount; ++index) {
        m_portDevices[static_cast<std::size_t>(index)] = DevicePathForPort(index);
        m_controls.button(IDC_COM1 + index)
            ->setToolTip(QString::fromStdString(DevicePathForPort(index)));
    }
    if (m_strRadio.trimmed().isEmpty()) {
        m_strRadio = QString::fromLatin1(kFirstRadio);
    }
    buildDeviceList(overrides);
    m_strDevice = TextOfPath(m_portDevices[static_cast<std::size_t>(m_nPort)]);
    openOnTheLink();
    m_openedPoll = m_poll;
    // An address the table has no row for ("5A") gets a row of its own, so OK keeps it.
    auto* radios = qobject_cast<QComboBox*>(m_controls.item(IDC_RADIO));
    if (radios->findText(m_strRadio, Qt::MatchStartsWith) < 0) {
        radios->addItem(m_strRadio);
    }
    buildDeviceField();
    m_reason = new QLabel(this);
    m_reason->setObjectName(QStringLiteral("reason"));
    m_reason->setWordWrap(true);
    m_reason->setTextFormat(Qt::PlainText);
    m_reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_reason->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_reason->setGeometry(m_controls.mapDialogRect(kReasonRect));
    m_reason->hide();
    fitHeight();
    connect(m_controls.button(IDOK), &QAbstractButton::clicked, this, &CSerialport::OnOK);
    auto* interval = qobject_cast<QLineEdit*>(m_controls.item(IDC_POLL_MS));
    interval->setValidator(new QIntValidator(kShortestPollMs, kLongestPollMs, interval));
    interval->setAlignment(Qt::AlignRight);
    connect(m_controls.button(IDC_POLL), &QAbstractButton::toggled, interval, &QWidget::setEnabled);
    for (int index = 0; index < kComPortCount; ++index) {
        connect(m_controls.button(IDC_COM1 + index), &QAbstractButton::clicked, this,
                &CSerialport::showDeviceOfCheckedPort);
    }
    UpdateData(false);
    selectListedDevice(PathOf(m_strDevice));
    connect(m_devices, &QListWidget::itemClicked, this, &CSerialport::mapCheckedPortToChosenDevice);
    connect(m_devices, &QListWidget::itemActivated, this,
            &CSerialport::mapCheckedPortToChosenDevice);
    connect(m_device, &QLineEdit::textEdited, this, &CSerialport::mapCheckedPortToTypedDevice);
}

// A dialog ended while a reconnection runs (a quit signal ends it with done()) waits for the
// thread; the trial's port goes with it.
CSerialport::~CSerialport() {
    if (m_attempt != nullptr) {
        m_attempt->wait();
        delete m_attempt;
    }
}

// The device, radio, speed and polling of the link in use, whatever was saved: OK on them keeps
// that link. A link whose port was tried and closed again, or did not open (a failed first
// start, the command line's connection among them), opens the dialog on what it tried, so that
// the operator corrects only what was wrong; OK then tries it again. A link that never held a
// port shows the radio and speed it was set to, if any, and the saved port.
void CSerialport::openOnTheLink() {
    showTheLinksRadioAndSpeed();
    if (DeviceOfLink(m_link).empty()) {
        return;
    }
    const Port* port = m_link.port();
    m_inUse.live = m_link.isOpen() && m_link.problem().empty() && m_link.lineDown().empty();
    m_inUse.device = port->device();
    m_inUse.portName = m_link.portName();
    m_inUse.address = m_link.address();
    m_inUse.baud = m_link.baud();
    m_inUse.poll = m_link.pollInterval();
    int opened = -1;
    for (int index = 0; index < kComPortCount && opened < 0; ++index) {
        if (ComPortName(index) == m_inUse.portName) {
            opened = index;
        }
    }
    for (int index = 0; index < kComPortCount && opened < 0; ++index) {
        if (SameDevice(m_portDevices[static_cast<std::size_t>(index)], m_inUse.device)) {
            opened = index;
        }
    }
    m_nPort = opened >= 0 ? opened : m_nPort;
    m_inUse.port = m_nPort;
    m_strDevice = TextOfPath(m_inUse.device);
    m_poll.on = m_inUse.poll.count() > 0;
    if (m_poll.on) {
        m_poll.intervalMs = static_cast<int>(m_inUse.poll.count());
    }
}

// A link's address and speed are those in use or last tried; zero for none chosen (00 is no
// radio's address), which leaves what was saved.
void CSerialport::showTheLinksRadioAndSpeed() {
    m_nBaud = BaudIndexOf(m_link.baud(), m_nBaud);
    const std::uint8_t address = m_link.address();
    if (address != 0 && ParseRadioAddress(m_strRadio.toLatin1().toStdString()) != address) {
        m_strRadio = RadioRowFor(address);
    }
}

void CSerialport::buildDeviceField() {
    auto* label = new QLabel(QStringLiteral("&Device:"), this);
    label->setGeometry(m_controls.mapDialogRect(kDeviceLabelRect));
    m_device = new QLineEdit(this);
    m_device->setObjectName(QStringLiteral("device"));
    m_device->setGeometry(m_controls.mapDialogRect(kDeviceFieldRect));
    m_device->setToolTip(QStringLiteral("The device the checked port opens: type its path, or "
                                        "choose one of the devices plugged in"));
    label->setBuddy(m_device);
    m_fieldsHeight = std::max(m_fieldsHeight,
                              m_device->geometry().bottom() + 1 +
                                  m_controls.mapDialogRect(QRect(0, 0, 1, kMarginUnits)).height());
}

void CSerialport::buildDeviceList(const ConnectionOverrides& overrides) {
    auto* label = new QLabel(QStringLiteral("USB serial devices plugged in:"), this);
    label->setGeometry(m_controls.mapDialogRect(kDevicesLabelRect));
    m_devices = new QListWidget(this);
    m_devices->setObjectName(QStringLiteral("devices"));
    m_devices->setGeometry(m_controls.mapDialogRect(kDevicesRect));
    m_devices->setWordWrap(true);
    m_devices->setTextElideMode(Qt::ElideMiddle);
    std::vector<SerialDevice> devices = ListSerialDevices();
    // The device the command line gave, and the one in use, are choices too, wherever they are.
    auto listUnlisted = [&devices](const std::string& path) {
        if (!path.empty() && std::ranges::none_of(devices, [&](const SerialDevice& d) {
                return SameDevice(d.path, path);
            })) {
            devices.insert(devices.begin(), SerialDevice{path, {}, {}});
        }
    };
    listUnlisted(overrides.device.value_or(std::string()));
    listUnlisted(DeviceOfLink(m_link));
    for (const SerialDevice& device : devices) {
        const std::string name = std::filesystem::path(device.path).filename().string();
        QString text = QString::fromLocal8Bit(name.c_str());
        if (!device.product.empty()) {
            text += QStringLiteral("\n") + QString::fromLocal8Bit(device.product.c_str());
        }
        auto* item = new QListWidgetItem(text, m_devices);
        item->setData(kPathRole, QString::fromLocal8Bit(device.path.c_str()));
        item->setToolTip(QString::fromLocal8Bit(DescribeSerialDevice(device).c_str()));
    }
    if (devices.empty()) {
        auto* none = new QListWidgetItem(QStringLiteral("(none)"), m_devices);
        none->setFlags(Qt::NoItemFlags);
    }
    setFixedWidth(
        std::max(width(), m_controls.mapDialogRect(QRect(0, 0, kWithDevicesWidth, 1)).width()));
    // The port that maps to the command line's device, else the saved port with that device.
    if (overrides.device) {
        const auto mapped = std::ranges::find_if(m_portDevices, [&](const std::string& path) {
            return SameDevice(path, *overrides.device);
        });
        if (mapped != m_portDevices.end()) {
            m_nPort = static_cast<int>(mapped - m_portDevices.begin());
        } else {
            m_portDevices[static_cast<std::size_t>(m_nPort)] = *overrides.device;
            m_controls.button(IDC_COM1 + m_nPort)
                ->setToolTip(QString::fromLocal8Bit(overrides.device->c_str()));
        }
    }
}

void CSerialport::selectListedDevice(const std::string& device) {
    m_devices->clearSelection();
    m_devices->setCurrentItem(nullptr);
    for (int row = 0; row < m_devices->count(); ++row) {
        QListWidgetItem* item = m_devices->item(row);
        if (SameDevice(PathOf(item->data(kPathRole).toString()), device)) {
            m_devices->setCurrentItem(item);
            return;
        }
    }
}

void CSerialport::showDeviceOfCheckedPort() {
    const int port = m_controls.checkedRadioIndex(IDC_COM1);
    const std::string device = port >= 0 ? m_portDevices[static_cast<std::size_t>(port)] : "";
    m_device->setText(TextOfPath(device));
    selectListedDevice(device);
}

void CSerialport::mapCheckedPortToChosenDevice() {
    const QListWidgetItem* item = m_devices->currentItem();
    const int port = m_controls.checkedRadioIndex(IDC_COM1);
    if (item == nullptr || port < 0 || item->data(kPathRole).toString().isEmpty()) {
        return;
    }
    const std::string path = PathOf(item->data(kPathRole).toString());
    m_portDevices[static_cast<std::size_t>(port)] = path;
    m_controls.button(IDC_COM1 + port)->setToolTip(TextOfPath(path));
    m_device->setText(TextOfPath(path));
}

void CSerialport::mapCheckedPortToTypedDevice() {
    const int port = m_controls.checkedRadioIndex(IDC_COM1);
    const std::string path = PathOf(m_device->text().trimmed());
    if (port >= 0) {
        m_portDevices[static_cast<std::size_t>(port)] = path;
        m_controls.button(IDC_COM1 + port)->setToolTip(TextOfPath(path));
    }
    selectListedDevice(path);
}

void CSerialport::setReason(const QString& reason) {
    m_reason->setText(reason);
    m_reason->setVisible(!reason.isEmpty());
    // After the text is set, because the height is worked out from it.
    fitHeight();
}

void CSerialport::fitHeight() {
    int bottom = m_fieldsHeight;
    if (m_reason != nullptr && !m_reason->text().isEmpty()) {
        m_reason->resize(m_reason->width(), m_reason->heightForWidth(m_reason->width()));
        bottom = m_reason->geometry().bottom() +
                 m_controls.mapDialogRect(QRect(0, 0, 1, kMarginUnits)).height();
    }
    setFixedSize(width(), bottom);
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
        m_strDevice = m_device->text().trimmed();
        return;
    }
    m_device->setText(m_strDevice);
    m_controls.setCheckedRadioIndex(IDC_COM1, m_nPort);
    baud->setCurrentIndex(m_nBaud);
    poll->setChecked(m_poll.on);
    interval->setText(QString::number(m_poll.intervalMs));
    interval->setEnabled(m_poll.on);
    // The first row that begins with the text, in any case; none when no row does.
    radio->setCurrentIndex(radio->findText(m_strRadio, Qt::MatchStartsWith));
}

// Nothing that makes the link changed, on a link that works (and that no failed reconnection
// has replaced): OK keeps it.
bool CSerialport::keepsTheLinkInUse() const {
    return m_inUse.live && !m_failedAttempt && m_nPort == m_inUse.port &&
           SameDevice(PathOf(m_strDevice), m_inUse.device) &&
           BaudForIndex(m_nBaud) == m_inUse.baud &&
           ParseRadioAddress(m_strRadio.toLatin1().toStdString()) == m_inUse.address;
}

void CSerialport::OnOK() {
    if (m_attempt != nullptr) {
        return;
    }
    UpdateData(true);
    // An emptied field is the port's own device, as an empty "Ports" entry is: a reconnection
    // then names the device it tried, as the first start does.
    if (m_strDevice.isEmpty() && m_nPort >= 0) {
        m_strDevice = TextOfPath(StandardDevicePathForPort(m_nPort));
        m_device->setText(m_strDevice);
    }
    if (keepsTheLinkInUse()) {
        m_link.setPollInterval(m_poll.interval());
        if (!SamePolling(m_poll, m_openedPoll)) {
            SavePollSetting(m_poll);
        }
        accept();
        return;
    }
    if (m_nPort >= 0 && m_nPort < kComPortCount) {
        m_portDevices[static_cast<std::size_t>(m_nPort)] = PathOf(m_strDevice);
    }
    if (m_reconnecting) {
        startAttempt();
        return;
    }
    if (const std::uint32_t speed = BaudForIndex(m_nBaud); speed != 0) {
        m_link.setBaud(speed);
    }
    const std::string radio = m_strRadio.toLatin1().toStdString();
    m_link.setAddress(static_cast<std::uint8_t>(ParseRadioAddress(radio) & 0xFF));
    m_link.setPollInterval(m_poll.interval());
    saveChoices(radio); // the port map first: the port opens what it names
    OpenComPort(m_link, m_nPort);
    m_link.configure();
    accept();
}

void CSerialport::saveChoices(const std::string& radio) {
    for (int index = 0; index < kComPortCount; ++index) {
        if (const std::string& path = m_portDevices[static_cast<std::size_t>(index)];
            path != DevicePathForPort(index)) {
            SaveDevicePathForPort(index, path);
        }
    }
    SavePollSetting(m_poll);
    WriteProfileInt(kSettingsSection, "baud", m_nBaud);
    WriteProfileInt(kSettingsSection, "port", m_nPort);
    WriteProfileString(kSettingsSection, "radio", radio);
}

// The port, speed and radio chosen are tried on a link of their own, off the window's thread:
// the probe waits for the radio, and an explanation asks the line once more.
void CSerialport::startAttempt() {
    m_trial = std::make_unique<RadioLink>();
    m_trial->setBaud(BaudForIndex(m_nBaud));
    m_trial->setAddress(
        static_cast<std::uint8_t>(ParseRadioAddress(m_strRadio.toLatin1().toStdString()) & 0xFF));
    m_trial->setPollInterval(m_poll.interval());
    // The device's lock belongs to an opening: the one held goes first, or the trial of the same
    // device would be refused.
    m_link.dropPort();
    const std::string device = PathOf(m_strDevice);
    const std::string portName = m_nPort >= 0 ? ComPortName(m_nPort) : std::string();
    m_controls.button(IDOK)->setEnabled(false);
    setReason(QStringLiteral("Connecting to %1...").arg(m_strDevice));
    m_attempt = QThread::create([this, device, portName] {
        OpenDevice(*m_trial, device, portName);
        m_trialAnswered = m_trial->isOpen() && ProbeRadio(*m_trial);
        m_trialReason = m_trialAnswered ? std::string() : ExplainConnectionFailure(*m_trial);
    });
    connect(m_attempt, &QThread::finished, this, &CSerialport::finishAttempt);
    m_attempt->start();
}

void CSerialport::finishAttempt() {
    m_attempt->wait();
    delete m_attempt;
    m_attempt = nullptr;
    m_link.setAddress(m_trial->address());
    m_link.setBaud(m_trial->baud());
    m_link.setPollInterval(m_trial->pollInterval());
    const std::string portName = m_trial->portName();
    const std::string problem = m_trial->problem();
    m_link.setPort(m_trial->takePort(), portName);
    m_link.setProblem(problem);
    m_trial.reset();
    m_controls.button(IDOK)->setEnabled(true);
    if (m_trialAnswered) {
        saveChoices(m_strRadio.toLatin1().toStdString());
        setReason({});
        accept();
        return;
    }
    m_failedAttempt = true;
    TellStderr(m_trialReason);
    setReason(TextOfPath(m_trialReason));
}

// Escape and the close box wait for a reconnection under way; after one that failed they open
// the link that was in use again.
void CSerialport::reject() {
    if (m_attempt != nullptr) {
        return;
    }
    if (m_failedAttempt && m_inUse.live) {
        m_link.setAddress(m_inUse.address);
        m_link.setBaud(m_inUse.baud);
        m_link.setPollInterval(m_inUse.poll);
        OpenDevice(m_link, m_inUse.device, m_inUse.portName);
        m_link.configure();
    }
    QDialog::reject();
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
