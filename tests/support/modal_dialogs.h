// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include <functional>
#include <type_traits>

// Handlers under test open modal dialogs inside their own event loop, so a test acts on them
// from a timer. The widget given as `above` (the dialog that is already up, for a nested one, or
// a window that runs modally itself) is left alone.

// Polls for the active modal widget of type D other than `above` and runs the action on it
// once it is there; warns when none came within about five seconds.
//
//     WhenModal([](QWidget* dialog) { ...click OK... });
//     QTest::mouseClick(&window.m_btnAdd, Qt::LeftButton); // returns once the dialog has closed
//     WhenModal<CAboutDlg>([](CAboutDlg* about) { about->accept(); });
template <class D = QWidget>
void WhenModal(std::type_identity_t<std::function<void(D*)>> action, QWidget* above = nullptr,
               int triesLeft = 500) {
    QTimer::singleShot(10, [action = std::move(action), above, triesLeft]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != above && modal->isVisible()) {
            if (D* wanted = qobject_cast<D*>(modal)) {
                action(wanted);
                return;
            }
        }
        if (triesLeft > 0) {
            WhenModal<D>(std::move(action), above, triesLeft - 1);
        } else {
            qWarning("WhenModal: no modal dialog came up");
        }
    });
}

// Acts on every modal dialog that comes up while it lives, once per dialog, and keeps the
// message boxes' texts in order.
class ModalWatch {
  public:
    using Action = std::function<void(QWidget*)>;

    explicit ModalWatch(Action action, QWidget* above = nullptr)
        : m_action(std::move(action)), m_above(above) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(5);
    }
    ~ModalWatch() { m_timer.stop(); }
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

    int seen() const { return m_seen; }
    QStringList messages() const { return m_messages; }
    QString lastMessage() const { return m_messages.isEmpty() ? QString() : m_messages.last(); }

  private:
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == m_above || modal == m_current || !modal->isVisible()) {
            return;
        }
        m_current = modal;
        ++m_seen;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            m_messages << box->text();
        }
        m_action(modal);
    }

    Action m_action;
    QWidget* m_above;
    QPointer<QWidget> m_current;
    QTimer m_timer;
    int m_seen = 0;
    QStringList m_messages;
};

// The button of a message box with this text (the first one for an empty text), or null.
inline QAbstractButton* MessageButton(QWidget* modal, const QString& text = {}) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
        return nullptr;
    }
    for (QAbstractButton* button : box->buttons()) {
        if (text.isEmpty() || button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// The text of a message box, then the button with the given text (or the first) pressed.
inline QString ClickMessageButton(QWidget* modal, const QString& buttonText = {}) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
        qWarning("ClickMessageButton: the modal widget is not a message box");
        modal->close();
        return {};
    }
    const QString text = box->text();
    if (QAbstractButton* button = MessageButton(box, buttonText)) {
        button->click();
    } else {
        qWarning("ClickMessageButton: no button %s", qPrintable(buttonText));
        box->close();
    }
    return text;
}
