#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include <functional>

// Handlers under test open modal dialogs inside their own event loop, so a test acts on them
// from a timer: WhenModal polls for the active modal widget other than `above` (the dialog that
// is already up, for a nested one) and runs the action on it once it is there.
//
//     WhenModal([](QWidget* dialog) { ...click OK... });
//     QTest::mouseClick(&window.m_btnAdd, Qt::LeftButton); // returns once the dialog has closed
inline void WhenModal(std::function<void(QWidget*)> action, QWidget* above = nullptr,
                      int triesLeft = 500) {
    QTimer::singleShot(10, [action = std::move(action), above, triesLeft]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != above && modal->isVisible()) {
            action(modal);
            return;
        }
        if (triesLeft > 0) {
            WhenModal(std::move(action), above, triesLeft - 1);
        } else {
            qWarning("WhenModal: no modal dialog came up");
        }
    });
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
    for (QAbstractButton* button : box->buttons()) {
        if (buttonText.isEmpty() || button->text() == buttonText) {
            button->click();
            return text;
        }
    }
    qWarning("ClickMessageButton: no button %s", qPrintable(buttonText));
    box->close();
    return text;
}
