// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/hold_listen_control.h"

#include "controls/hold_listen_window.h"

#include <QApplication>
#include <QWindow>

namespace {

// Null when the top-level window is of another class, which callers treat as nobody to tell. w
// itself must not be null.
HoldListenWindow* HoldWindowOf(QWidget* w) {
    return dynamic_cast<HoldListenWindow*>(w->window());
}

} // namespace

void HoldListenTarget::OnRButtonDown() {
    if (HoldListenWindow* window = HoldWindowOf(holdWidget())) {
        window->OnControlHoldBegan();
    }
}

void HoldListenTarget::OnRButtonUp() {
    if (HoldListenWindow* window = HoldWindowOf(holdWidget())) {
        window->OnControlHoldEnded();
    }
}

HoldListenTarget* HoldControlAt(QWidget* w) {
    // The climb stops after the first window, so a control in a pop-up never resolves to one in
    // the window that owns the pop-up. The nearest target settles the answer: if it is disabled,
    // the result is null and no outer target is tried.
    for (; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (auto* target = dynamic_cast<HoldListenTarget*>(w)) {
            return w->isEnabled() ? target : nullptr;
        }
    }
    return nullptr;
}

void DispatchHoldRelease(QWidget* receiver, const QPointF& globalPos) {
    // widgetAt() gives null away from the application's widgets; HoldControlAt() then returns null
    // too and the window variant runs.
    if (HoldListenTarget* control = HoldControlAt(QApplication::widgetAt(globalPos.toPoint()))) {
        control->OnRButtonUp();
        return;
    }
    if (HoldListenWindow* window = HoldWindowOf(receiver)) {
        window->OnRButtonUp();
    }
}

bool TakeInnerRightButton(QWidget* control, HoldListenTarget& target, QObject* watched,
                          QEvent* event) {
    // Only the control's own inner widgets: a control may watch others for its own reasons.
    auto* inner = qobject_cast<QWidget*>(watched);
    if (inner == nullptr || inner == control || !control->isAncestorOf(inner)) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // With the control disabled the event is left alone, so that PassRightButtonToWindow can
        // deal with it from the control's event().
        if (mouse->button() != Qt::RightButton || !control->isEnabled()) {
            return false;
        }
        target.OnRButtonDown();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton || !control->isEnabled()) {
            return false;
        }
        DispatchHoldRelease(control, mouse->globalPosition());
        return true;
    }
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// A press goes straight to the window's own handler, not to the control variant. A release still
// goes through DispatchHoldRelease, because the pointer may by then be over an enabled control.
bool PassRightButtonToWindow(QWidget* control, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::RightButton) {
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        DispatchHoldRelease(control, mouse->globalPosition());
        return true;
    }
    if (HoldListenWindow* window = HoldWindowOf(control)) {
        window->OnRButtonDown();
        return true;
    }
    return false;
}

// Runs again whenever a child is added or the control is polished, so it must tolerate repeats:
// the property marks widgets already set up, and only new ones get the policy and the filter.
void WatchInnerWidgets(QWidget* control, QObject* filter) {
    const auto inner = control->findChildren<QWidget*>();
    for (QWidget* w : inner) {
        // Pop-ups (a combo's drop-down list) are windows of their own, not part of the control.
        if (w->window() != control->window() || w->property("orvexHoldWatched").toBool()) {
            continue;
        }
        w->setContextMenuPolicy(Qt::PreventContextMenu);
        w->installEventFilter(filter);
        w->setProperty("orvexHoldWatched", true);
    }
}

// The window becomes the QObject parent and so deletes this filter along with itself.
RightButtonPastFocus::RightButtonPastFocus(QWidget* window) : QObject(window), m_window(window) {
    // The native window exists from the first show; a recreated one comes with another show.
    m_window->installEventFilter(this);
    watchWindowHandle();
}

void RightButtonPastFocus::watchWindowHandle() {
    // Installing the same filter twice on an object leaves it installed once, so repeated shows do
    // not deliver a click twice.
    if (QWindow* handle = m_window->windowHandle()) {
        handle->installEventFilter(this);
    }
}

// Serves two objects: the widget, watched only for Show, and its native window handle, where the
// mouse events are taken. Returning true at the handle stops Qt's normal delivery, including its
// focus change, so deliver() has to send the replacement itself.
bool RightButtonPastFocus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        if (event->type() == QEvent::Show) {
            watchWindowHandle();
        }
        return false;
    }
    const QEvent::Type type = event->type();
    if (watched != m_window->windowHandle() ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
         type != QEvent::MouseButtonRelease)) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::RightButton || QApplication::activePopupWidget() != nullptr) {
        return false;
    }
    deliver(*mouse);
    return true;
}

void RightButtonPastFocus::deliver(const QMouseEvent& event) {
    const QPoint inWindow = event.position().toPoint();
    QWidget* under = m_window->childAt(inWindow);
    // childAt() returns null both over bare background and outside the window; only the background
    // counts as the window itself.
    if (under == nullptr && m_window->rect().contains(inWindow)) {
        under = m_window;
    }
    QWidget* receiver = under;
    if (event.type() == QEvent::MouseButtonRelease) {
        // For a press on A released over B, A receives the release and DispatchHoldRelease then
        // looks up B from the global position. The QPointer turns null if A was destroyed
        // meanwhile, and the widget under the pointer is used instead.
        receiver = m_pressedOn != nullptr ? m_pressedOn.data() : under;
        m_pressedOn = nullptr;
    } else {
        m_pressedOn = under;
    }
    if (receiver == nullptr) {
        receiver = m_window;
    }
    const QPointF local = receiver->mapFromGlobal(event.globalPosition());
    // The position is recomputed for the receiver, since the original is relative to the window.
    // The event goes to a widget, not to the window handle, so it does not come back through this
    // filter's mouse branch.
    QMouseEvent sent(event.type(), local, local, event.globalPosition(), event.button(),
                     event.buttons(), event.modifiers(), event.pointingDevice());
    sent.setTimestamp(event.timestamp());
    QCoreApplication::sendEvent(receiver, &sent);
}
