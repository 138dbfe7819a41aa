// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/up_down_control.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {
// The delay before an arrow held down starts repeating, and the repeat interval (ms).
constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 100;
} // namespace

// The timer repeats: its first timeout comes after the delay given on the press, and repeatStep
// then shortens the interval.
UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    m_repeat.setSingleShot(false);
    connect(&m_repeat, &QTimer::timeout, this, &UpDownControl::repeatStep);
}

// The limits may come in either order, and their order sets the sign each arrow reports. The
// position is clamped again: 50 becomes 10 under a range of 0 to 10.
void UpDownControl::setRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    setPosition(m_position);
}

void UpDownControl::setPosition(int position) {
    // std::clamp needs its low bound first, so a range such as 100 to 0 is put in order here.
    m_position = std::clamp(position, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
}

// The old buddy loses the event filter first, so its arrow keys no longer step this control; a
// null buddy just detaches.
void UpDownControl::setBuddy(QLineEdit* buddy, bool showsNumber) {
    if (m_buddy != nullptr) {
        m_buddy->removeEventFilter(this);
    }
    m_buddy = buddy;
    m_buddyShowsNumber = showsNumber;
    if (m_buddy != nullptr) {
        m_buddy->installEventFilter(this);
    }
}

void UpDownControl::stepUpperArrow() {
    step(Arrow::Upper);
}

void UpDownControl::stepLowerArrow() {
    step(Arrow::Lower);
}

// Lets a step start from what was typed. Text that is not a number, or is outside the range,
// leaves m_position as it was.
void UpDownControl::readBuddyNumber() {
    if (m_buddy == nullptr || !m_buddyShowsNumber) {
        return;
    }
    bool ok = false;
    const int number = m_buddy->text().trimmed().toInt(&ok);
    if (ok && number >= std::min(m_lower, m_upper) && number <= std::max(m_lower, m_upper)) {
        m_position = number;
    }
}

void UpDownControl::step(Arrow arrow) {
    if (arrow == Arrow::None) {
        return;
    }
    const bool towardsUpper = arrow == Arrow::Upper;
    // The upper arrow moves towards m_upper: +1 with a range of 1 to 99, -1 with 100 to 0. The
    // lower arrow gets the opposite sign.
    const int delta = (towardsUpper == (m_upper >= m_lower)) ? 1 : -1;
    readBuddyNumber();
    // Cleared before the signal, because a refusal counts only if it is set while deltaPos is
    // being emitted. A refused step leaves position and buddy unchanged.
    m_stepRefused = false;
    emit deltaPos(delta);
    if (m_stepRefused) {
        return;
    }

    const int low = std::min(m_lower, m_upper);
    const int high = std::max(m_lower, m_upper);
    int next = m_position + delta;
    // With a range of 1 to 99, a step up from 99 gives 100, which becomes 1 when wrapping and
    // stays at 99 otherwise.
    if (next > high) {
        next = m_wrap ? low : high;
    } else if (next < low) {
        next = m_wrap ? high : low;
    }
    m_position = next;
    if (m_buddy != nullptr && m_buddyShowsNumber) {
        m_buddy->setText(QString::number(m_position));
    }
}

void UpDownControl::repeatStep() {
    // A message box raised by a step (a bad memory channel) ends the hold: the release went to
    // the box, not here. The box may already be gone, so the button's state decides as well.
    const bool buttonUp = !(QGuiApplication::mouseButtons() & Qt::LeftButton);
    // The control's own window may itself be modal, so only another modal widget ends the hold.
    if (QWidget* modal = QApplication::activeModalWidget();
        buttonUp || (modal != nullptr && modal != window())) {
        m_repeat.stop();
        m_held = Arrow::None;
        update();
        return;
    }
    m_repeat.setInterval(kRepeatIntervalMs);
    // With the pointer off the held arrow the timer keeps running without stepping, so stepping
    // resumes when the pointer returns.
    if (m_held != Arrow::None && m_overHeld) {
        step(m_held);
    }
}

QSize UpDownControl::sizeHint() const {
    return {16, 22};
}

// Splits at half the height: at 22 pixels, y 0 to 10 is the upper arrow and 11 to 21 the lower.
// arrowRect uses the same split, so what is drawn matches what is hit.
UpDownControl::Arrow UpDownControl::arrowAt(const QPoint& pos) const {
    if (!rect().contains(pos)) {
        return Arrow::None;
    }
    return pos.y() < height() / 2 ? Arrow::Upper : Arrow::Lower;
}

QRect UpDownControl::arrowRect(Arrow arrow) const {
    const int half = height() / 2;
    return arrow == Arrow::Upper ? QRect(0, 0, width(), half)
                                 : QRect(0, half, width(), height() - half);
}

void UpDownControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (Arrow arrow : {Arrow::Upper, Arrow::Lower}) {
        QStyleOptionButton panel;
        panel.initFrom(this);
        panel.rect = arrowRect(arrow);
        // An arrow looks pressed only while the pointer is over it, the same condition under which
        // repeatStep steps.
        const bool down = m_held == arrow && m_overHeld;
        panel.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &panel, &painter, this);

        QStyleOption indicator;
        indicator.initFrom(this);
        // A fifth of the shorter side: an arrow 16 wide and 11 high gets an inset of 2, and a tiny
        // one still gets 1.
        const int inset = std::max(1, std::min(panel.rect.width(), panel.rect.height()) / 5);
        indicator.rect = panel.rect.adjusted(inset, inset, -inset, -inset);
        if (down) {
            indicator.rect.translate(1, 1);
        }
        style()->drawPrimitive(arrow == Arrow::Upper ? QStyle::PE_IndicatorArrowUp
                                                     : QStyle::PE_IndicatorArrowDown,
                               &indicator, &painter, this);
    }
}

void UpDownControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_held = arrowAt(event->position().toPoint());
    m_overHeld = true;
    update();
    // Started before the first step: if that step opens a message box, repeatStep still runs in
    // the box's event loop and can end the hold.
    m_repeat.start(kRepeatDelayMs);
    step(m_held);
}

void UpDownControl::mouseMoveEvent(QMouseEvent* event) {
    if (m_held != Arrow::None) {
        // Moves keep coming here while the button is down, even from outside the control, where
        // arrowAt gives None and so never matches the held arrow.
        const bool over = arrowAt(event->position().toPoint()) == m_held;
        if (over != m_overHeld) {
            m_overHeld = over;
            update();
        }
    }
    QWidget::mouseMoveEvent(event);
}

void UpDownControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_repeat.stop();
        m_held = Arrow::None;
        update();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void UpDownControl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up) {
        step(Arrow::Upper);
    } else if (event->key() == Qt::Key_Down) {
        step(Arrow::Lower);
    } else {
        QWidget::keyPressEvent(event);
    }
}

// Up and Down typed in the buddy become steps, and returning true keeps them from the line edit;
// other keys reach it as usual.
bool UpDownControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            step(key->key() == Qt::Key_Up ? Arrow::Upper : Arrow::Lower);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
