// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/template_group_box.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

TemplateGroupBox::TemplateGroupBox(QWidget* parent) : QGroupBox(parent) {}

int TemplateGroupBox::frameTop() const {
    return fontMetrics().height() / 2;
}

void TemplateGroupBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // An etched line, a shadow line with a light one inside it, drawn here rather than by the
    // style: styles place a titled frame's line below the title, not through it.
    const QRect frame = rect().adjusted(0, frameTop(), -1, -1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, 0, 0));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    if (title().isEmpty()) {
        return;
    }
    // The title stands a character in from the left edge, on the background, with a little
    // space either side where the line is broken.
    const QFontMetrics metrics = fontMetrics();
    const int gap = std::max(1, metrics.averageCharWidth() / 3);
    const QSize textSize = metrics.size(Qt::TextShowMnemonic, title());
    const QRect titleRect(metrics.averageCharWidth(), 0, textSize.width() + 2 * gap,
                          metrics.height());
    painter.fillRect(titleRect, palette().brush(backgroundRole()));
    style()->drawItemText(&painter, titleRect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}
