// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/scope_sweep.h"

#include <QImage>
#include <QRect>

#include <vector>

class QPainter;

// The waterfall's history: one image row per sweep, newest on top when drawn, one column per
// pixel on screen and as many rows as the waterfall is high. The rows are a ring in one image, so
// a new sweep writes one row and moves nothing, and drawing copies without scaling. Where pixels
// are fewer than points, a pixel shows the strongest of its points: a narrow signal never falls
// between columns.
class Waterfall {
  public:
    // Keeps the newest rows that still fit; a new width stretches the history to it.
    void setSize(const QSize& size);
    QSize size() const { return m_image.size(); }

    void addSweep(const ScopeSweep& sweep);
    // Forgets every row: after the edges moved, they would show signals at the wrong frequencies.
    void clear();
    // Rows that hold a sweep, up to the height.
    int rowsFilled() const { return m_filled; }

    // Newest row at the top of target.
    void draw(QPainter& painter, const QPoint& topLeft) const;

  private:
    void setPalette(int pointMax);

    QImage m_image;
    std::vector<QRgb> m_palette;
    int m_pointMax = -1;
    int m_newest = 0; // the image row of the newest sweep
    int m_filled = 0;
};
