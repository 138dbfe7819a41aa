// SPDX-License-Identifier: GPL-3.0-or-later
// The Morse panel: shown and hidden like the scope, its messages on function keys the window
// leaves free, its text checked before anything goes to the radio.
#include "ui/orvex3_dlg.h"

#include "controls/cw_panel.h"
#include "controls/status_strip.h"
#include "platform/settings.h"
#include "radio/cw_text.h"
#include "radio/radio_session.h"

#include <QAction>
#include <QPushButton>

namespace {

// Whether the panel was shown when the program last ran, and the messages' texts.
constexpr const char* kCwPanelEntry = "cwPanel";
constexpr const char* kCwMessageEntry = "cwMessage"; // cwMessage1 to cwMessage6
const QStringList kDefaultMessages{"CQ CQ TEST", "5NN TU", "TU", "AGN", "?", "QRZ?"};
// F1 to F5 are the window's (About, scope, serial port, controls panel, memories).
constexpr Qt::Key kCwPanelKey = Qt::Key_F6;
constexpr Qt::Key kFirstMessageKey = Qt::Key_F7;

std::string MessageEntry(int index) {
    return kCwMessageEntry + std::to_string(index + 1);
}

QStringList LoadMessages() {
    QStringList texts;
    for (int i = 0; i < CwPanel::kMessageCount; ++i)
        texts << QString::fromStdString(GetProfileString(kSettingsSection, MessageEntry(i),
                                                         kDefaultMessages.value(i).toStdString()));
    return texts;
}

// The first character outside ASCII, named as the operator typed it; then what the radio
// cannot key of the rest.
QString CwProblem(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return QStringLiteral("CW: '%1' cannot be sent").arg(c);
    return QString::fromStdString(CwTextProblem(text.toStdString()));
}

} // namespace

void COrvex3Dlg::BuildCwPanel() {
    m_cwPanel = new CwPanel;
    AddBelowPanel(m_cwPanel);
    // The right button is hold-to-listen here too: no text field's menu.
    m_cwPanel->setContextMenuPolicy(Qt::PreventContextMenu);
    for (QWidget* child : m_cwPanel->findChildren<QWidget*>())
        child->setContextMenuPolicy(Qt::PreventContextMenu);
    m_cwPanel->setMessages(LoadMessages());

    auto* panelKey = new QAction(this);
    panelKey->setShortcut(QKeySequence(kCwPanelKey));
    panelKey->setShortcutContext(Qt::WindowShortcut);
    addAction(panelKey);
    connect(panelKey, &QAction::triggered, this, &COrvex3Dlg::ToggleCwPanel);
    m_cwButton = m_strip->addButton(tr("CW"), QStringLiteral("stripCwButton"));
    // Just wide enough for its two letters: the strip keeps to the panel's width.
    m_cwButton->setFixedWidth(m_cwButton->fontMetrics().horizontalAdvance(m_cwButton->text()) + 12);
    connect(m_cwButton, &QPushButton::clicked, this, &COrvex3Dlg::ToggleCwPanel);

    QStringList keyNames;
    for (int i = 0; i < CwPanel::kMessageCount; ++i) {
        const QKeySequence key(static_cast<int>(kFirstMessageKey) + i);
        keyNames << key.toString();
        auto* messageKey = new QAction(this);
        messageKey->setShortcut(key);
        messageKey->setShortcutContext(Qt::WindowShortcut);
        messageKey->setEnabled(false);
        addAction(messageKey);
        connect(messageKey, &QAction::triggered, this, [this, i] { m_cwPanel->sendMessage(i); });
        m_cwMessageKeys[std::size_t(i)] = messageKey;
    }
    m_cwPanel->setMessageKeys(keyNames);

    connect(m_cwPanel, &CwPanel::sendRequested, this, &COrvex3Dlg::SendCw);
    connect(m_cwPanel, &CwPanel::stopRequested, this, [this] { m_session.stopMorse(); });
    connect(m_cwPanel, &CwPanel::speedChosen, this,
            [this](int wpm) { m_session.setKeyerSpeed(wpm); });
    connect(m_cwPanel, &CwPanel::messagesEdited, this, [this] {
        const QStringList texts = m_cwPanel->messages();
        for (int i = 0; i < CwPanel::kMessageCount; ++i)
            WriteProfileString(kSettingsSection, MessageEntry(i), texts.value(i).toStdString());
    });
}

void COrvex3Dlg::StartCwPanel() {
    const bool cw = m_session.capabilities().cw;
    m_cwButton->setVisible(cw);
    ShowCwPanel(cw && GetProfileInt(kSettingsSection, kCwPanelEntry, 0) == 1);
}

void COrvex3Dlg::ToggleCwPanel() {
    if (!m_session.capabilities().cw)
        return;
    const bool shown = m_cwPanel->isHidden();
    WriteProfileInt(kSettingsSection, kCwPanelEntry, shown ? 1 : 0);
    ShowCwPanel(shown);
    if (shown)
        m_cwPanel->textLine().setFocus();
}

void COrvex3Dlg::ShowCwPanel(bool shown) {
    if (shown == !m_cwPanel->isHidden())
        return;
    ShowBelowPanel(m_cwPanel, shown, m_cwPanel->sizeHint().height());
    // The messages' keys work while their buttons can be seen.
    for (QAction* key : m_cwMessageKeys)
        key->setEnabled(shown);
    if (shown)
        m_session.readKeyerSpeed();
}

void COrvex3Dlg::SendCw(const QString& text, bool typed) {
    const QString problem = CwProblem(text);
    m_cwPanel->setProblem(problem);
    if (!problem.isEmpty())
        return;
    if (typed)
        m_cwPanel->clearText();
    m_session.sendMorse(text.toStdString());
}

void COrvex3Dlg::ShowCwStatus() {
    const RadioState radio = m_session.status();
    if (radio.keyerWpm)
        m_cwPanel->setSpeed(*radio.keyerWpm);
    m_cwPanel->setWaiting(QString::fromStdString(radio.cwWaiting));
}
