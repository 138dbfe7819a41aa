// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/status_strip.h"

#include "controls/elided_label.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr int kBarSteps = 1000;
// The S-meter bar runs straight in dB from S0 (54 dB below S9) to S9+60 dB.
constexpr double kS0DbOverS9 = -54.0;
constexpr double kTopDbOverS9 = 60.0;
// The SWR bar runs from 1.0 to 3.0, the top of the radios' published scale.
constexpr double kSwrBarTop = 3.0;

const QString kWarningStyle = QStringLiteral("color: #b00000; font-weight: bold;");
const QString kTransmittingStyle =
    QStringLiteral("background-color: #d00000; color: white; font-weight: bold; padding: 0 4px;");
const QString kReceivingStyle = QStringLiteral("color: gray; padding: 0 4px;");

int BarPosition(double fraction) {
    return std::clamp(static_cast<int>(fraction * kBarSteps + 0.5), 0, kBarSteps);
}

// A bar is this wide where the row has room, and gives up width down to its minimum where it
// has not, so that it never reaches the buttons.
constexpr int kBarWidth = 110;
constexpr int kShortestBarWidth = 56;

QProgressBar* MakeBar(const QString& name, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, kBarSteps);
    bar->setTextVisible(true);
    bar->setMinimumWidth(kShortestBarWidth);
    bar->setMaximumWidth(kBarWidth);
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    bar->hide();
    return bar;
}

template <class Label = QLabel, class... Args>
Label* MakeLabel(const QString& name, QWidget* parent, Args... args) {
    auto* label = new Label(args..., parent);
    label->setObjectName(name);
    return label;
}

// A padlock as tall as the text: a shackle over a body, in the text's colour.
QPixmap LockPixmap(const QWidget& widget) {
    const int side = widget.fontMetrics().height();
    const qreal ratio = widget.devicePixelRatioF();
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = widget.palette().color(QPalette::WindowText);
    const qreal width = side * 0.7;
    const qreal left = (side - width) / 2;
    const QRectF body(left, side * 0.45, width, side * 0.5);
    painter.setPen(QPen(ink, std::max(1.5, side / 8.0)));
    QPainterPath shackle;
    const QRectF bow(left + width * 0.2, side * 0.08, width * 0.6, side * 0.6);
    shackle.moveTo(bow.left(), body.top());
    shackle.arcTo(bow, 180, -180);
    shackle.lineTo(bow.right(), body.top());
    painter.drawPath(shackle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawRoundedRect(body, side / 10.0, side / 10.0);
    return pixmap;
}

// What must be read whole keeps its width; the rest of the row gives way.
void KeepWhole(QLabel* label) {
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

QPushButton* MakeButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    return button;
}

void ShowBar(QProgressBar* bar, bool shown, int position, const QString& text) {
    bar->setVisible(shown);
    bar->setValue(position);
    bar->setFormat(text);
}

} // namespace

StatusStrip::StatusStrip(QWidget* parent)
    : QWidget(parent), m_linkTrouble(MakeLabel(QStringLiteral("stripLinkState"), this)),
      m_link(MakeLabel<ElidedLabel>(QStringLiteral("stripLink"), this, Qt::ElideMiddle)),
      m_lock(MakeLabel(QStringLiteral("stripLock"), this)),
      m_server(MakeLabel<ElidedLabel>(QStringLiteral("stripServer"), this, Qt::ElideRight)),
      m_serverNote(MakeLabel(QStringLiteral("stripServerNote"), this)),
      m_vfoB(MakeLabel<ElidedLabel>(QStringLiteral("stripVfoB"), this, Qt::ElideRight)),
      m_note(MakeLabel(QStringLiteral("stripNote"), this)),
      m_data(MakeLabel(QStringLiteral("stripData"), this)),
      m_transmit(MakeLabel(QStringLiteral("stripTransmit"), this)),
      m_signal(MakeBar(QStringLiteral("stripSignal"), this)),
      m_power(MakeBar(QStringLiteral("stripPower"), this)),
      m_swr(MakeBar(QStringLiteral("stripSwr"), this)),
      m_alc(MakeBar(QStringLiteral("stripAlc"), this)),
      m_txButton(MakeButton(tr("TX"), QStringLiteral("stripTxButton"), this)),
      m_scopeButton(MakeButton(tr("Scope"), QStringLiteral("stripScopeButton"), this)),
      m_buttons(new QHBoxLayout), m_menu(new QMenu(this)),
      m_metersAction(m_menu->addAction(tr("Meters"))),
      m_dataAction(m_menu->addAction(tr("Data mode"))), m_settingsSeparator(m_menu->addSeparator()),
      m_settingsAction(m_menu->addAction(tr("Settings..."))), m_noteTimer(new QTimer(this)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Two rows, so that the panel's width holds them: what the link and the server say, VFO B
    // and the transient status; then the radio's own state, the meters and the buttons.
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);
    auto* words = new QHBoxLayout;
    auto* radio = new QHBoxLayout;
    for (QHBoxLayout* row : {words, radio}) {
        row->setSpacing(10);
        rows->addLayout(row);
    }
    // The lock stands against the address it belongs to.
    auto* server = new QHBoxLayout;
    server->setSpacing(2);
    server->addWidget(m_lock);
    server->addWidget(m_server);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_linkTrouble, m_note, m_link, m_vfoB}) {
        words->addWidget(widget);
    }
    words->addLayout(server);
    words->addStretch(1);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_data, m_transmit, m_serverNote,
                                                           m_signal, m_power, m_swr, m_alc}) {
        radio->addWidget(widget);
    }
    radio->addStretch(1);
    m_buttons->setSpacing(4);
    m_buttons->addWidget(m_txButton);
    m_buttons->addWidget(m_scopeButton);
    radio->addLayout(m_buttons);

    m_data->setText(QStringLiteral("D"));
    m_data->setToolTip(tr("Data mode"));
    m_data->setStyleSheet(QStringLiteral("font-weight: bold; padding: 0 4px;"));
    m_data->hide();
    m_transmit->setText(tr("TX"));
    for (QLabel* whole : {m_linkTrouble, m_note, m_data, m_transmit})
        KeepWhole(whole);
    m_linkTrouble->setStyleSheet(kWarningStyle);
    m_linkTrouble->hide();
    m_vfoB->hide();
    m_note->setStyleSheet(kWarningStyle);
    m_note->hide();
    m_lock->setPixmap(LockPixmap(*m_lock));
    m_lock->setToolTip(tr("rigctl clients log in with a password"));
    m_lock->hide();
    m_serverNote->setStyleSheet(kWarningStyle);
    // A long note never widens the window; its whole text is its tooltip.
    m_serverNote->setMinimumWidth(1);
    m_serverNote->hide();
    m_noteTimer->setSingleShot(true);
    m_noteTimer->setInterval(kTransientLifetime);
    connect(m_noteTimer, &QTimer::timeout, this, [this] { showTransientStatus({}); });

    m_txButton->setCheckable(true);

    m_metersAction->setCheckable(true);
    m_metersAction->setEnabled(false);
    m_dataAction->setCheckable(true);
    m_dataAction->setVisible(false);
    // Only asks: the mark and the check follow what the radio then says.
    connect(m_dataAction, &QAction::triggered, this, [this](bool on) {
        m_dataAction->setChecked(!on);
        emit dataModeSwitched(on);
    });
    connect(m_settingsAction, &QAction::triggered, this, &StatusStrip::settingsRequested);

    // The button shows the radio's state, never the click's: it stays as it is until
    // setTransmitting says otherwise.
    connect(m_txButton, &QPushButton::clicked, this, [this](bool checked) {
        m_txButton->setChecked(m_transmitting);
        emit transmitRequested(checked);
    });
    connect(m_scopeButton, &QPushButton::clicked, this, &StatusStrip::scopeRequested);
    connect(m_metersAction, &QAction::triggered, this, [this](bool on) {
        setMetersShown(on);
        emit metersSwitched(on);
    });

    setLink(QString(), 0, QString());
    setServer(tr("rigctl off"), false);
    showTransmitter();
}

void StatusStrip::setLink(const QString& port, std::uint32_t baud, const QString& radio,
                          const QString& trouble) {
    // The radio and the speed before the port, whose path is what gets elided.
    QStringList parts;
    for (const QString& part : {radio, baud != 0 ? QString::number(baud) : QString(), port}) {
        if (!part.isEmpty()) {
            parts << part;
        }
    }
    const bool good = trouble.isEmpty();
    m_linkTrouble->setText(trouble);
    m_linkTrouble->setVisible(!good);
    m_link->setFullText(parts.isEmpty() && good ? tr("no radio") : parts.join(QLatin1Char(' ')));
    m_link->setVisible(!m_link->fullText().isEmpty());
    if (m_link->property("warning") != QVariant(!good)) {
        m_link->setStyleSheet(good ? QString() : kWarningStyle);
        m_link->setProperty("warning", !good);
    }
}

void StatusStrip::setServer(const QString& text, bool warning, bool locked) {
    m_lock->setVisible(locked);
    m_server->setFullText(text);
    m_server->setStyleSheet(warning ? kWarningStyle : QString());
    m_server->setProperty("warning", warning);
}

void StatusStrip::setServerNote(const QString& note) {
    m_serverNote->setText(note);
    m_serverNote->setToolTip(note);
    m_serverNote->setVisible(!note.isEmpty());
}

void StatusStrip::setVfoB(bool shown, const QString& frequency, const QString& mode) {
    m_vfoB->setFullText(tr("VFO B %1 %2").arg(frequency, mode).trimmed());
    m_vfoB->setVisible(shown);
}

void StatusStrip::setTransmitting(bool transmitting) {
    // What was said of the last transmission, or before it, is old news once the next begins.
    if (transmitting && !m_transmitting)
        showTransientStatus({});
    m_transmitting = transmitting;
    showTransmitter();
    showMeters();
}

void StatusStrip::setTransmitNote(const QString& note) {
    if (note == m_transmitNote)
        return;
    const QString previous = std::exchange(m_transmitNote, note);
    if (!note.isEmpty())
        showTransientStatus(note);
    else if (transientStatus() == previous)
        showTransientStatus({});
}

void StatusStrip::showTransientStatus(const QString& text) {
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
    if (text.isEmpty())
        m_noteTimer->stop();
    else
        m_noteTimer->start();
}

QString StatusStrip::transientStatus() const {
    return m_note->isVisibleTo(this) ? m_note->text() : QString();
}

void StatusStrip::setTransientLifetime(std::chrono::milliseconds lifetime) {
    m_noteTimer->setInterval(lifetime > std::chrono::milliseconds::zero() ? lifetime
                                                                          : kTransientLifetime);
}

void StatusStrip::addMenuEntry(QAction* action) {
    m_menu->insertAction(m_settingsSeparator, action);
}

QPushButton* StatusStrip::addButton(const QString& text, const QString& objectName) {
    QPushButton* button = MakeButton(text, objectName, this);
    m_buttons->insertWidget(m_buttons->indexOf(m_txButton), button);
    return button;
}

void StatusStrip::setPttAvailable(bool available) {
    m_txButton->setVisible(available);
}

void StatusStrip::setDataMode(bool on) {
    m_data->setVisible(on);
    m_dataAction->setChecked(on);
}

void StatusStrip::setDataModeAvailable(bool available) {
    m_dataAction->setVisible(available);
}

void StatusStrip::setScopeAvailable(bool available) {
    m_scopeButton->setVisible(available);
}

void StatusStrip::setMetersAvailable(bool available) {
    m_metersAction->setEnabled(available);
}

void StatusStrip::setMetersShown(bool shown) {
    m_metersShown = shown;
    m_metersAction->setChecked(shown);
    showMeters();
}

void StatusStrip::setMeters(const StripMeterReadings& readings) {
    m_readings = readings;
    showMeters();
}

int StatusStrip::signalPosition(double dbOverS9) {
    return BarPosition((dbOverS9 - kS0DbOverS9) / (kTopDbOverS9 - kS0DbOverS9));
}

QString StatusStrip::signalText(double sUnits, double dbOverS9) {
    const int db = static_cast<int>(dbOverS9 + 0.5);
    if (dbOverS9 >= 0.5) {
        return QStringLiteral("S9+%1 dB").arg(db);
    }
    return QStringLiteral("S%1").arg(std::clamp(static_cast<int>(sUnits + 0.5), 0, 9));
}

QString StatusStrip::powerText(double percent, std::optional<double> watts) {
    if (watts) {
        return QStringLiteral("%1 W").arg(*watts, 0, 'f', *watts < 9.95 ? 1 : 0);
    }
    return QStringLiteral("%1 %").arg(percent, 0, 'f', 0);
}

int StatusStrip::swrPosition(double swr) {
    return BarPosition((swr - 1.0) / (kSwrBarTop - 1.0));
}

void StatusStrip::contextMenuEvent(QContextMenuEvent* event) {
    m_menu->popup(event->globalPos());
    event->accept();
}

void StatusStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    m_menu->popup(event->globalPosition().toPoint());
}

void StatusStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void StatusStrip::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void StatusStrip::showMeters() {
    const bool receiving = m_metersShown && !m_transmitting;
    const bool sending = m_metersShown && m_transmitting;
    const StripMeterReadings& r = m_readings;
    ShowBar(m_signal, receiving && r.sUnits, signalPosition(r.dbOverS9),
            r.sUnits ? signalText(*r.sUnits, r.dbOverS9) : QString());
    ShowBar(m_power, sending && r.powerPercent, BarPosition(r.powerPercent.value_or(0) / 100.0),
            r.powerPercent ? powerText(*r.powerPercent, r.powerWatts) : QString());
    ShowBar(m_swr, sending && r.swr, swrPosition(r.swr.value_or(1.0)),
            QStringLiteral("SWR %1").arg(r.swr.value_or(1.0), 0, 'f', 1));
    ShowBar(m_alc, sending && r.alcFraction, BarPosition(r.alcFraction.value_or(0)),
            QStringLiteral("ALC %1 %").arg(r.alcFraction.value_or(0) * 100.0, 0, 'f', 0));
}

// Restyling costs the whole strip a polish: only when the state changes.
void StatusStrip::showTransmitter() {
    if (m_transmit->property("transmitting").isValid() &&
        m_transmit->property("transmitting").toBool() == m_transmitting) {
        m_txButton->setChecked(m_transmitting);
        return;
    }
    m_transmit->setStyleSheet(m_transmitting ? kTransmittingStyle : kReceivingStyle);
    m_transmit->setProperty("transmitting", m_transmitting);
    m_transmit->setToolTip(m_transmitting ? tr("Transmitting") : tr("Receiving"));
    m_txButton->setChecked(m_transmitting);
}
