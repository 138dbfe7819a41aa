// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>

class QLineEdit;

// A pair of arrows that reports each step before taking it, as the platform's up-down control
// does: deltaPos(delta) goes out first (its handlers run at once), then the position moves by
// the delta within the range, wrapping at the ends when asked, and a buddy field that shows the
// position as a number gets the new number. Holding an arrow repeats it; the step stays 1.
// The upper arrow moves towards the range's `upper` end: with upper below lower (the default
// range, 100 to 0) it reports -1. A handler of deltaPos may refuse the step with refuseStep():
// the position and the buddy then stay as they are.
class UpDownControl : public QWidget {
    Q_OBJECT
  public:
    explicit UpDownControl(QWidget* parent = nullptr);

    void setRange(int lower, int upper);
    int lower() const { return m_lower; }
    int upper() const { return m_upper; }
    int position() const { return m_position; }
    void setPosition(int position);
    void setWrapping(bool wrap) { m_wrap = wrap; }

    // The buddy's Up and Down keys step the control; with showsNumber the buddy shows the
    // position after each step and its number is where a step starts from.
    void setBuddy(QLineEdit* buddy, bool showsNumber);
    QLineEdit* buddy() const { return m_buddy; }

    // One press of an arrow, as a click on it does.
    void stepUpperArrow();
    void stepLowerArrow();
    // Called from a deltaPos handler: the step being reported is not taken.
    void refuseStep() { m_stepRefused = true; }

    QSize sizeHint() const override;

  signals:
    void deltaPos(int delta);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Arrow { None, Upper, Lower };
    Arrow arrowAt(const QPoint& pos) const;
    QRect arrowRect(Arrow arrow) const;
    void step(Arrow arrow);
    void repeatStep();
    void readBuddyNumber();

    int m_lower = 100;
    int m_upper = 0;
    int m_position = 0;
    bool m_wrap = false;
    QLineEdit* m_buddy = nullptr;
    bool m_buddyShowsNumber = false;
    bool m_stepRefused = false;
    Arrow m_held = Arrow::None;
    bool m_overHeld = false;
    QTimer m_repeat;
};
