// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/elided_label.h"

#include <QEvent>
#include <QFontMetrics>

namespace {

// What the label keeps however narrow its row gets: enough to see that something is there.
constexpr int kShortestChars = 4;

} // namespace

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), m_mode(mode) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setFullText(const QString& text) {
    if (text == m_full && !text.isEmpty())
        return;
    m_full = text;
    updateGeometry();
    elide();
}

QSize ElidedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    // A little over the advance: elision measures more finely than whole pixels.
    return {fontMetrics().horizontalAdvance(m_full) + margins.left() + margins.right() + 4,
            QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    const int shortest = fontMetrics().averageCharWidth() * kShortestChars;
    return {std::min(shortest, sizeHint().width()), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

// A new font or style sheet changes what fits.
void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        elide();
    }
}

void ElidedLabel::elide() {
    const QString shown = fontMetrics().elidedText(m_full, m_mode, contentsRect().width());
    if (shown != text())
        setText(shown);
    setToolTip(shown != m_full ? m_full : QString());
}
