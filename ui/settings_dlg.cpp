// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings_dlg.h"

#include "radio/transmit_settings.h"
#include "server/rigctl_secret.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox* MakeSpin(const QString& name, int low, int high, const QString& suffix, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(low, high);
    spin->setSuffix(suffix);
    return spin;
}

template <class Widget> Widget* Named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

} // namespace

CSettingsDlg::CSettingsDlg(const ProgramSettings& shown, QWidget* parent)
    : QDialog(parent), m_shown(shown), m_sections(new QVBoxLayout), m_problem(new QLabel(this)) {
    setWindowTitle(tr("Settings"));
    setObjectName(QStringLiteral("settingsDialog"));
    auto* column = new QVBoxLayout(this);
    column->addLayout(m_sections);
    buildServerSection(shown.server);
    buildRadioSections(shown);

    m_problem->setObjectName(QStringLiteral("settingsProblem"));
    m_problem->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    column->addWidget(m_problem);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSettingsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSettingsDlg::reject);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
}

QFormLayout* CSettingsDlg::addSection(const QString& title, const QString& objectName) {
    auto* group = new QGroupBox(title, this);
    group->setObjectName(objectName);
    auto* rows = new QFormLayout(group);
    m_sections->addWidget(group);
    return rows;
}

void CSettingsDlg::buildServerSection(const ServerSettings& server) {
    QFormLayout* rows = addSection(tr("rigctl server"), QStringLiteral("serverSection"));
    m_serverOn = Named(new QCheckBox(tr("&Serve the radio to other programs"), this),
                       QStringLiteral("serverOn"));
    m_address = Named(new QLineEdit(QString::fromStdString(server.address), this),
                      QStringLiteral("serverAddress"));
    m_address->setToolTip(tr("127.0.0.1: this computer only; 0.0.0.0 or :: every network; or "
                             "one address of this computer"));
    m_port = MakeSpin(QStringLiteral("serverPort"), 0, 65535, {}, this);
    m_allow = Named(new QLineEdit(QString::fromStdString(server.allow), this),
                    QStringLiteral("serverAllow"));
    m_allow->setPlaceholderText(QStringLiteral("192.168.1.0/24, fd00::/8"));
    m_allow->setToolTip(tr("Networks other computers may connect from; empty: any that reaches "
                           "the address"));
    m_password = Named(new QLineEdit(QString::fromStdString(server.password), this),
                       QStringLiteral("serverPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(tr("none: no login"));
    m_password->setToolTip(tr("1 to 64 bytes; when set, every client logs in with the secret "
                              "before anything else"));
    m_secret = Named(new QLineEdit(this), QStringLiteral("serverSecret"));
    m_secret->setReadOnly(true);
    // Wide enough for all 32 digits at once.
    m_secret->setMinimumWidth(
        m_secret->fontMetrics().horizontalAdvance(QString(kRigctlSecretChars, QLatin1Char('d'))) +
        3 * m_secret->fontMetrics().averageCharWidth());
    m_secret->setToolTip(tr("What clients send to log in: \\password and this"));
    m_serverOn->setChecked(server.enabled);
    m_port->setValue(server.port);
    rows->addRow(m_serverOn);
    rows->addRow(tr("&Address:"), m_address);
    rows->addRow(tr("&Port:"), m_port);
    rows->addRow(tr("A&llowed networks:"), m_allow);
    rows->addRow(tr("Pass&word:"), m_password);
    rows->addRow(tr("Secret:"), m_secret);
    connect(m_serverOn, &QCheckBox::toggled, this, &CSettingsDlg::followServerSwitch);
    connect(m_password, &QLineEdit::textChanged, this, &CSettingsDlg::showSecret);
    followServerSwitch();
    showSecret();
}

void CSettingsDlg::buildRadioSections(const ProgramSettings& shown) {
    QFormLayout* meters = addSection(tr("Meters"), QStringLiteral("metersSection"));
    m_meters = Named(new QCheckBox(tr("Read the &meters, about five times a second"), this),
                     QStringLiteral("metersOn"));
    m_meters->setChecked(shown.meters);
    meters->addRow(m_meters);

    QFormLayout* transmit = addSection(tr("Transmit"), QStringLiteral("transmitSection"));
    m_transmitLimit =
        MakeSpin(QStringLiteral("transmitLimit"), 0,
                 static_cast<int>(kLongestTransmitLimit.count()), QStringLiteral(" s"), this);
    m_transmitLimit->setSpecialValueText(tr("no limit"));
    m_transmitLimit->setValue(static_cast<int>(shown.transmitLimit.count()));
    transmit->addRow(tr("&Time limit:"), m_transmitLimit);

    QFormLayout* polling = addSection(tr("Polling"), QStringLiteral("pollingSection"));
    m_pollOn = Named(new QCheckBox(tr("Ask the radio &every"), this), QStringLiteral("pollOn"));
    m_pollMs = MakeSpin(QStringLiteral("pollMs"), kShortestPollMs, kLongestPollMs,
                        QStringLiteral(" ms"), this);
    m_pollOn->setChecked(shown.poll.on);
    m_pollMs->setValue(shown.poll.intervalMs);
    m_pollMs->setToolTip(tr("For a radio whose CI-V Transceive is off: frequency and mode are "
                            "asked whenever the line has been quiet this long"));
    polling->addRow(m_pollOn, m_pollMs);
}

void CSettingsDlg::followServerSwitch() {
    for (QWidget* field :
         std::initializer_list<QWidget*>{m_address, m_port, m_allow, m_password, m_secret})
        field->setEnabled(m_serverOn->isChecked());
}

// The secret follows the password as it is typed; a password that cannot be one has none.
void CSettingsDlg::showSecret() {
    const std::string password = m_password->text().toStdString();
    const auto secret = RigctlSecretOf(password);
    m_secret->setText(secret ? QString::fromStdString(*secret) : QString());
    m_secret->setCursorPosition(0);
    m_secret->setPlaceholderText(
        password.empty() ? tr("no password: clients need no login")
                         : tr("longer than %1 bytes: no secret").arg(kRigctlPasswordMaxBytes));
}

ProgramSettings CSettingsDlg::settings() const {
    ProgramSettings chosen = m_shown;
    chosen.server.enabled = m_serverOn->isChecked();
    chosen.server.address = m_address->text().trimmed().toStdString();
    chosen.server.port = m_port->value();
    chosen.server.allow = m_allow->text().trimmed().toStdString();
    // As typed: a blank is part of a password.
    chosen.server.password = m_password->text().toStdString();
    chosen.meters = m_meters->isChecked();
    chosen.transmitLimit = std::chrono::seconds(m_transmitLimit->value());
    chosen.poll.on = m_pollOn->isChecked();
    chosen.poll.intervalMs = m_pollMs->value();
    return chosen;
}

QString CSettingsDlg::problem() const {
    return m_problem->isVisibleTo(this) ? m_problem->text() : QString();
}

void CSettingsDlg::accept() {
    const QString problem = ServerSettingsProblem(settings().server);
    if (!problem.isEmpty()) {
        m_problem->setText(tr("The rigctl server could not listen: %1.").arg(problem));
        m_problem->show();
        return;
    }
    QDialog::accept();
}
