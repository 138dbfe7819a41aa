// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/cw_panel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

bool IsEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

CwPanel::CwPanel(QWidget* parent)
    : QWidget(parent), m_text(new QLineEdit(this)), m_stop(new QPushButton(tr("Stop"), this)),
      m_speed(new QSpinBox(this)), m_waiting(new QLabel(this)), m_problem(new QLabel(this)) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);

    auto* line = new QHBoxLayout;
    auto* label = new QLabel(tr("CW"), this);
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    line->addWidget(label);
    line->addWidget(m_text, 1);
    line->addWidget(m_stop);
    line->addWidget(m_speed);
    rows->addLayout(line);

    auto* messages = new QGridLayout;
    messages->setHorizontalSpacing(4);
    messages->setVerticalSpacing(2);
    for (int i = 0; i < kMessageCount; ++i) {
        auto* button = new QPushButton(this);
        auto* text = new QLineEdit(this);
        button->setObjectName(QStringLiteral("cwMessageButton%1").arg(i + 1));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        text->setObjectName(QStringLiteral("cwMessageText%1").arg(i + 1));
        text->installEventFilter(this);
        // Three a row: a key's button, then the text it sends.
        messages->addWidget(button, i / 3, (i % 3) * 2);
        messages->addWidget(text, i / 3, (i % 3) * 2 + 1);
        connect(button, &QPushButton::clicked, this, [this, i] { sendMessage(i); });
        connect(text, &QLineEdit::editingFinished, this, &CwPanel::messagesEdited);
        m_messageButtons[std::size_t(i)] = button;
        m_messageTexts[std::size_t(i)] = text;
    }
    rows->addLayout(messages);

    auto* state = new QHBoxLayout;
    state->addWidget(m_waiting, 1);
    state->addWidget(m_problem);
    rows->addLayout(state);

    setObjectName(QStringLiteral("cwPanel"));
    m_text->setObjectName(QStringLiteral("cwText"));
    m_text->setPlaceholderText(tr("Text to key; Enter sends it"));
    m_text->installEventFilter(this);
    m_stop->setObjectName(QStringLiteral("cwStop"));
    m_stop->setAutoDefault(false);
    m_stop->setToolTip(tr("Stop keying and drop what waits"));
    m_speed->setObjectName(QStringLiteral("cwSpeed"));
    m_speed->setRange(6, 48);
    m_speed->setValue(20);
    m_speed->setSuffix(tr(" WPM"));
    m_speed->setKeyboardTracking(false);
    m_speed->installEventFilter(this);
    m_waiting->setObjectName(QStringLiteral("cwWaiting"));
    m_waiting->setTextFormat(Qt::PlainText);
    m_problem->setObjectName(QStringLiteral("cwProblem"));
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_problem->hide();

    connect(m_stop, &QPushButton::clicked, this, &CwPanel::stopRequested);
    connect(m_speed, &QSpinBox::valueChanged, this, &CwPanel::speedChosen);
}

bool CwPanel::eventFilter(QObject* watched, QEvent* event) {
    if (!IsEnter(event))
        return QWidget::eventFilter(watched, event);
    if (watched == m_text && !m_text->text().isEmpty())
        emit sendRequested(m_text->text(), true);
    if (watched == m_speed)
        m_speed->interpretText();
    // In a message's text Enter ends the editing.
    if (auto* edit = qobject_cast<QLineEdit*>(watched); edit != nullptr && edit != m_text)
        emit edit->editingFinished();
    return true;
}

void CwPanel::setMessages(const QStringList& texts) {
    for (int i = 0; i < kMessageCount; ++i)
        m_messageTexts[std::size_t(i)]->setText(texts.value(i));
}

QStringList CwPanel::messages() const {
    QStringList texts;
    for (const QLineEdit* text : m_messageTexts)
        texts << text->text();
    return texts;
}

void CwPanel::setMessageKeys(const QStringList& keys) {
    for (int i = 0; i < kMessageCount; ++i)
        m_messageButtons[std::size_t(i)]->setText(keys.value(i));
}

void CwPanel::setSpeed(int wpm) {
    const QSignalBlocker quiet(m_speed);
    m_speed->setValue(wpm);
}

void CwPanel::setWaiting(const QString& text) {
    m_waiting->setText(text.isEmpty() ? QString() : tr("Waiting: %1").arg(text));
}

void CwPanel::setProblem(const QString& problem) {
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
}

void CwPanel::clearText() {
    m_text->clear();
}

void CwPanel::sendMessage(int index) {
    const QString text = m_messageTexts.at(std::size_t(index))->text();
    if (!text.isEmpty())
        emit sendRequested(text, false);
}
