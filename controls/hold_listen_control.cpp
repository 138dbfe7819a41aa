#include "controls/hold_listen_control.h"

#include "controls/hold_listen.h"
#include "controls/hold_listen_window.h"

#include <QApplication>

void HoldListenTarget::OnRButtonDown() {
    HoldListenPress();
}

void HoldListenTarget::OnRButtonUp() {
    HoldListenRelease();
}

HoldListenTarget* HoldControlAt(QWidget* w) {
    for (; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (auto* target = dynamic_cast<HoldListenTarget*>(w)) {
            return w->isEnabled() ? target : nullptr;
        }
    }
    return nullptr;
}

void DispatchHoldRelease(QWidget* receiver, const QPointF& globalPos) {
    if (HoldListenTarget* control = HoldControlAt(QApplication::widgetAt(globalPos.toPoint()))) {
        control->OnRButtonUp();
        return;
    }
    if (auto* window = dynamic_cast<HoldListenWindow*>(receiver->window())) {
        window->OnRButtonUp();
        return;
    }
    // A control on its own, outside a hold window: the hold still has to end on VFO A.
    HoldListenRelease();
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
    if (auto* window = dynamic_cast<HoldListenWindow*>(control->window())) {
        window->OnRButtonDown();
        return true;
    }
    return false;
}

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
