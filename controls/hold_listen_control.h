// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChildEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPointF>
#include <QPointer>
#include <QWidget>

// Any control that carries the right-button hold. A release looks for one of these under the
// pointer to decide between the control variant and the window variant.
class HoldListenTarget {
  public:
    virtual ~HoldListenTarget() = default;
    // Tell the control's window (a HoldListenWindow) that a hold over the control began or
    // ended; a control outside such a window has no one to tell.
    void OnRButtonDown();
    void OnRButtonUp();

  protected:
    // The control itself.
    virtual QWidget* holdWidget() = 0;
};

// Ends a hold whose release came to `receiver` with the pointer at globalPos. Qt delivers the
// release to the widget that took the press, so the widget now under the pointer decides: an
// enabled hold control runs the control variant; the background, a label, a group frame, a
// disabled control or a place outside the window runs the window variant of receiver's window.
void DispatchHoldRelease(QWidget* receiver, const QPointF& globalPos);

// The hold control that owns w: w itself or its nearest ancestor in the same window that is
// one; null when there is none or it is disabled (a disabled control passes the mouse on).
HoldListenTarget* HoldControlAt(QWidget* w);

// Takes right-button presses, double clicks and releases that reach an inner widget of a control
// (a list's viewport and scroll bars) for the control. Returns true when it took the event.
bool TakeInnerRightButton(QWidget* control, HoldListenTarget& target, QObject* watched,
                          QEvent* event);

// A disabled control lets the right button through to its window, as the platform's disabled
// controls do: the window variant runs. Returns true when it passed the event on.
bool PassRightButtonToWindow(QWidget* control, QEvent* event);

// Keeps the inner widgets of a control from showing context menus and routes their right
// button to the control (control installs itself as their event filter).
void WatchInnerWidgets(QWidget* control, QObject* filter);

// Qt gives the keyboard focus to the control under the pointer on a press of any button, before
// the control sees the press, so a hold would move the focus (and with it what Enter means).
// Installed on a window, this takes its right-button presses, double clicks and releases before
// Qt's focus handling and hands each to the widget under the pointer as a sent event, which Qt
// delivers the same way but without touching the focus. A release goes to the widget that took
// the press, as Qt's implicit grab would send it. While a pop-up is open it stays out of the way.
class RightButtonPastFocus : public QObject {
  public:
    explicit RightButtonPastFocus(QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void watchWindowHandle();
    void deliver(const QMouseEvent& event);

    QWidget* m_window;
    QPointer<QWidget> m_pressedOn;
};

// Adds the right-button hold to a Qt control class: a right press tells the window a hold began,
// a right release ends the hold as DispatchHoldRelease decides. The control's own handling never
// sees the right button and it shows no context menu; every other event is the base class's.
template <class Base> class HoldListenControl : public Base, public HoldListenTarget {
  public:
    explicit HoldListenControl(QWidget* parent = nullptr) : Base(parent) {
        this->setContextMenuPolicy(Qt::PreventContextMenu);
        WatchInnerWidgets(this, this);
    }

  protected:
    QWidget* holdWidget() override { return this; }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton) {
            event->accept();
            OnRButtonDown();
            return;
        }
        Base::mousePressEvent(event);
    }
    // A quick second right click is a press like the first.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton) {
            event->accept();
            OnRButtonDown();
            return;
        }
        Base::mouseDoubleClickEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton) {
            event->accept();
            DispatchHoldRelease(this, event->globalPosition());
            return;
        }
        Base::mouseReleaseEvent(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (TakeInnerRightButton(this, *this, watched, event)) {
            return true;
        }
        return Base::eventFilter(watched, event);
    }
    bool event(QEvent* event) override {
        if (!this->isEnabled() && PassRightButtonToWindow(this, event)) {
            return true;
        }
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::Polish) {
            WatchInnerWidgets(this, this);
        }
        return Base::event(event);
    }
};
