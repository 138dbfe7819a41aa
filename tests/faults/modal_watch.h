#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on every modal dialog that comes up while it lives, once per dialog. It looks from a
// timer, so it also works inside the dialog's own event loop; the widget given as `above` (a
// window that runs modally itself) is left alone. Message boxes' texts are kept in order.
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

// The button of a message box with this text, or null.
inline QAbstractButton* MessageButton(QWidget* modal, const QString& text) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
        return nullptr;
    }
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}
