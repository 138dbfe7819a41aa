// SPDX-License-Identifier: GPL-3.0-or-later
#include "scope/scope_view.h"

#include "scope/frequency_axis.h"
#include "scope/scope_canvas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QString HalfSpanText(std::int64_t hz) {
    return QStringLiteral("±%1 kHz").arg(QString::number(static_cast<double>(hz) / 1000.0));
}

} // namespace

ScopeView::ScopeView(QWidget* parent)
    : QWidget(parent), m_canvas(new ScopeCanvas(this)), m_span(new QComboBox(this)),
      m_fixed(new QPushButton(tr("&Fixed"), this)), m_edges(new QLabel(this)) {
    for (const std::int64_t hz : ScopeHalfSpansHz())
        m_span->addItem(HalfSpanText(hz), QVariant::fromValue<qint64>(hz));
    m_span->setToolTip(tr("Span of the scope around the dial (centre mode)"));
    m_fixed->setCheckable(true);
    m_fixed->setToolTip(tr("Fixed edges instead of a window centred on the dial"));
    m_edges->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* settings = new QHBoxLayout;
    settings->setContentsMargins(0, 0, 0, 0);
    settings->addWidget(m_span);
    settings->addWidget(m_fixed);
    settings->addStretch(1);
    settings->addWidget(m_edges);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addLayout(settings);
    column->addWidget(m_canvas, 1);

    connect(m_canvas, &ScopeCanvas::tuneRequested, this, &ScopeView::tuneRequested);
    connect(m_canvas, &ScopeCanvas::sweepPainted, this, &ScopeView::sweepPainted);
    connect(m_span, &QComboBox::activated, this,
            [this](int index) { emit halfSpanRequested(m_span->itemData(index).toLongLong()); });
    connect(m_fixed, &QPushButton::clicked, this, &ScopeView::fixedModeRequested);
    setScopeLayout(nullptr);
}

void ScopeView::setScopeLayout(const ScopeLayout* layout) {
    m_layout = layout;
    m_span->setVisible(layout && layout->span);
    m_fixed->setVisible(layout && layout->centreFixed);
    m_canvas->setIdleText(layout ? tr("Waiting for the radio's scope")
                                 : tr("This radio sends no scope"));
}

void ScopeView::setSweep(const ScopeSweep& sweep) {
    m_canvas->setSweep(sweep);
    showSettingsOf(sweep);
}

void ScopeView::setTunedFrequency(std::int64_t hz) {
    m_canvas->setTunedFrequency(hz);
}

void ScopeView::setVfoBFrequency(std::optional<std::int64_t> hz) {
    m_canvas->setVfoBFrequency(hz);
}

void ScopeView::setTuningStep(std::int64_t hz) {
    m_canvas->setTuningStep(hz);
}

void ScopeView::showSettingsOf(const ScopeSweep& sweep) {
    const bool centred = sweep.mode == ScopeMode::Centre || sweep.mode == ScopeMode::ScrollCentre;
    {
        const QSignalBlocker quiet(m_fixed);
        m_fixed->setChecked(!centred);
    }
    // The span applies around the dial only.
    m_span->setEnabled(centred);
    if (centred) {
        const int index =
            m_span->findData(QVariant::fromValue<qint64>((sweep.highHz - sweep.lowHz) / 2));
        if (index >= 0 && index != m_span->currentIndex()) {
            const QSignalBlocker quiet(m_span);
            m_span->setCurrentIndex(index);
        }
    }
    const QString edges = MegahertzText(sweep.lowHz) + QStringLiteral(" – ") +
                          MegahertzText(sweep.highHz) + QStringLiteral(" MHz");
    if (m_edges->text() != edges)
        m_edges->setText(edges);
}
