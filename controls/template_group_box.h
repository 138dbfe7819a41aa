// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

// A group frame drawn as dialog templates lay it out: the rectangle's top edge is the top of the
// title, and the frame's top line runs through the title's middle, so the first row of controls,
// placed a title's height below that edge, sits inside the frame rather than under its line.
class TemplateGroupBox : public QGroupBox {
    Q_OBJECT
  public:
    explicit TemplateGroupBox(QWidget* parent = nullptr);

    // The y of the frame's top line, in the box's own pixels.
    int frameTop() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
