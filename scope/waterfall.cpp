// SPDX-License-Identifier: GPL-3.0-or-later
#include "scope/waterfall.h"

#include "scope/waterfall_palette.h"

#include <QPainter>

#include <algorithm>

void Waterfall::setSize(const QSize& wanted) {
    const QSize size = wanted.expandedTo(QSize(1, 1));
    if (size == m_image.size())
        return;
    if (m_palette.empty())
        setPalette(160);
    QImage resized(size, QImage::Format_RGB32);
    resized.fill(m_palette.front());
    if (!m_image.isNull()) {
        // Newest first, down to what fits, each row stretched to the new width.
        const QImage ordered =
            m_image.copy(0, m_newest, m_image.width(), m_image.height() - m_newest);
        const QImage wrapped = m_image.copy(0, 0, m_image.width(), m_newest);
        QPainter painter(&resized);
        const int width = size.width();
        painter.drawImage(QRect(0, 0, width, ordered.height()), ordered);
        if (!wrapped.isNull())
            painter.drawImage(QRect(0, ordered.height(), width, wrapped.height()), wrapped);
    }
    m_image = std::move(resized);
    m_newest = 0;
    m_filled = std::min(m_filled, size.height());
}

void Waterfall::clear() {
    if (!m_image.isNull())
        m_image.fill(m_palette.front());
    m_newest = 0;
    m_filled = 0;
}

void Waterfall::setPalette(int pointMax) {
    m_pointMax = pointMax;
    m_palette = WaterfallPalette(pointMax);
}

void Waterfall::addSweep(const ScopeSweep& sweep) {
    const auto points = sweep.points.size();
    if (points == 0 || m_image.isNull())
        return;
    if (sweep.pointMax != m_pointMax)
        setPalette(sweep.pointMax);
    m_newest = (m_newest + m_image.height() - 1) % m_image.height();
    m_filled = std::min(m_filled + 1, m_image.height());
    auto* row = reinterpret_cast<QRgb*>(m_image.scanLine(m_newest));
    const auto columns = static_cast<std::size_t>(m_image.width());
    const auto top = static_cast<std::uint8_t>(m_pointMax);
    for (std::size_t column = 0; column < columns; ++column) {
        // The points under this column: at least the one under its middle.
        const std::size_t from = column * points / columns;
        const std::size_t to = std::max(from + 1, ((column + 1) * points + columns - 1) / columns);
        const auto strongest = *std::max_element(sweep.points.begin() + static_cast<long>(from),
                                                 sweep.points.begin() + static_cast<long>(to));
        row[column] = m_palette[std::min(strongest, top)];
    }
}

void Waterfall::draw(QPainter& painter, const QPoint& topLeft) const {
    if (m_image.isNull())
        return;
    // Two stretches of the ring: from the newest row to the image's end, then from its start.
    const int firstRows = m_image.height() - m_newest;
    painter.drawImage(topLeft, m_image, QRect(0, m_newest, m_image.width(), firstRows));
    if (m_newest > 0)
        painter.drawImage(topLeft + QPoint(0, firstRows), m_image,
                          QRect(0, 0, m_image.width(), m_newest));
}
