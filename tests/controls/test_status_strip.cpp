// SPDX-License-Identifier: GPL-3.0-or-later
// The status strip under the window's panel: what it shows for what it is told, and what the
// operator's clicks and its context menu ask for.
#include "controls/status_strip.h"

#include "controls/elided_label.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

QLabel* Label(StatusStrip& strip, const char* name) {
    return strip.findChild<QLabel*>(QString::fromLatin1(name));
}

ElidedLabel* Elided(StatusStrip& strip, const char* name) {
    return strip.findChild<ElidedLabel*>(QString::fromLatin1(name));
}

QProgressBar* Bar(StatusStrip& strip, const char* name) {
    return strip.findChild<QProgressBar*>(QString::fromLatin1(name));
}

// "stripSignal 474 S9" for each bar shown, in the strip's order.
QStringList ShownBars(StatusStrip& strip) {
    QStringList shown;
    for (const char* name : {"stripSignal", "stripPower", "stripSwr", "stripAlc"}) {
        QProgressBar* bar = Bar(strip, name);
        if (bar->isVisible()) {
            shown << QStringLiteral("%1 %2 %3").arg(name).arg(bar->value()).arg(bar->text());
        }
    }
    return shown;
}

bool IsRed(const QColor& color) {
    return color.red() > 180 && color.green() < 60 && color.blue() < 60;
}

} // namespace

class TestStatusStrip : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void link_data();
    void link();
    void server_data();
    void server();
    void lockWhileClientsLogIn();
    void serverNoteNeverWidensTheStrip();
    void vfoBOnlyWhileShown();
    void transmitIndicatorRedWhileTransmitting();
    void meterBars_data();
    void meterBars();
    void metersHiddenWhenSwitchedOff();
    void txButtonOnlyWithPtt();
    void txButtonAsksAndWaitsForTheRadio();
    void dataMarkAndNote();
    void scopeButtonEmits();
    void contextMenuSwitchesMeters();
    void contextMenuGreyedWithoutMeters();
    void longPathElidedReasonWhole_data();
    void longPathElidedReasonWhole();
    void transientStatusClears();
    void transmitNoteShownOncePerNote();
    void barsNeverReachTheButtons();
    void moreButtonsAndMenuEntries();

  private:
    QWidget* m_window = nullptr;
    StatusStrip* m_strip = nullptr;
};

void TestStatusStrip::init() {
    m_window = new QWidget;
    m_strip = new StatusStrip(m_window);
    m_strip->setGeometry(0, 0, 900, m_strip->sizeHint().height());
    m_window->resize(900, 60);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestStatusStrip::cleanup() {
    delete m_window;
    m_window = nullptr;
    m_strip = nullptr;
}

void TestStatusStrip::link_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<uint>("baud");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("text");
    QTest::newRow("good") << "COM5 /dev/ttyUSB0" << 19200u << "IC-7300"
                          << ""
                          << "IC-7300 19200 COM5 /dev/ttyUSB0";
    QTest::newRow("not answering") << "COM5 /dev/ttyUSB0" << 19200u << "IC-7300"
                                   << "not answering"
                                   << "IC-7300 19200 COM5 /dev/ttyUSB0";
    QTest::newRow("unplugged") << "COM1" << 0u << "IC-706"
                               << "unplugged, retrying"
                               << "IC-706 COM1";
    QTest::newRow("nothing") << "" << 0u << ""
                             << ""
                             << "no radio";
}

// The trouble comes first, in words of its own; then the radio, its speed and the port.
void TestStatusStrip::link() {
    QFETCH(QString, port);
    QFETCH(uint, baud);
    QFETCH(QString, radio);
    QFETCH(QString, trouble);
    QFETCH(QString, text);
    m_strip->setLink(port, baud, radio, trouble);
    ElidedLabel* label = Elided(*m_strip, "stripLink");
    QCOMPARE(label->fullText(), text);
    QTRY_COMPARE(label->text(), text);
    QCOMPARE(label->property("warning").toBool(), !trouble.isEmpty());
    QLabel* state = Label(*m_strip, "stripLinkState");
    QCOMPARE(state->isVisible(), !trouble.isEmpty());
    QCOMPARE(state->text(), trouble);
    if (!trouble.isEmpty())
        QVERIFY(state->geometry().right() < label->geometry().left());
}

void TestStatusStrip::server_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warning");
    QTest::newRow("loopback") << "rigctl 127.0.0.1:4532, 1 client" << false;
    QTest::newRow("open to the LAN") << "rigctl 0.0.0.0:4532, 3 clients" << true;
    QTest::newRow("failed") << "rigctl not running: 127.0.0.1:4532: in use" << true;
}

void TestStatusStrip::server() {
    ElidedLabel* label = Elided(*m_strip, "stripServer");
    QCOMPARE(label->fullText(), QString("rigctl off"));
    QFETCH(QString, text);
    QFETCH(bool, warning);
    m_strip->setServer(text, warning);
    QCOMPARE(label->fullText(), text);
    QTRY_COMPARE(label->text(), text);
    QCOMPARE(label->property("warning").toBool(), warning);
    QCOMPARE(label->styleSheet().contains(QLatin1String("#b00000")), warning);
}

void TestStatusStrip::lockWhileClientsLogIn() {
    QLabel* lock = Label(*m_strip, "stripLock");
    QLabel* words = Label(*m_strip, "stripServer");
    QVERIFY(!lock->isVisible());
    m_strip->setServer("rigctl 0.0.0.0:4532, 2 clients, 1 logged in", false, true);
    QVERIFY(lock->isVisible());
    QVERIFY(!lock->pixmap().isNull());
    // Right before the address, on its line.
    QVERIFY(lock->geometry().right() < words->geometry().left());
    QVERIFY(words->geometry().left() - lock->geometry().right() <= 4);
    QCOMPARE(lock->geometry().center().y(), words->geometry().center().y());
    m_strip->setServer("rigctl 127.0.0.1:4532", false, false);
    QVERIFY(!lock->isVisible());
}

void TestStatusStrip::serverNoteNeverWidensTheStrip() {
    QLabel* note = Label(*m_strip, "stripServerNote");
    QVERIFY(!note->isVisible());
    m_strip->setServerNote("!");
    const int width = m_strip->minimumSizeHint().width();
    const QString text = "TX from 192.0.2.1 refused: set rigctlPassword or rigctlAllow";
    m_strip->setServerNote(text + QString(200, QChar('!')));
    QCOMPARE(m_strip->minimumSizeHint().width(), width);
    m_strip->setServerNote(text);
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), text);
    QCOMPARE(note->toolTip(), text);
    QVERIFY(note->styleSheet().contains(QLatin1String("#b00000")));
    m_strip->setServerNote({});
    QVERIFY(!note->isVisible());
}

void TestStatusStrip::vfoBOnlyWhileShown() {
    QLabel* label = Label(*m_strip, "stripVfoB");
    QVERIFY(!label->isVisible());
    m_strip->setVfoB(true, "7.050000", "LSB");
    QVERIFY(label->isVisible());
    QTRY_COMPARE(label->text(), QString("VFO B 7.050000 LSB"));
    m_strip->setVfoB(false);
    QVERIFY(!label->isVisible());
}

// Red is what the operator sees: the indicator's pixels, not a property.
void TestStatusStrip::transmitIndicatorRedWhileTransmitting() {
    QLabel* indicator = Label(*m_strip, "stripTransmit");
    QVERIFY(indicator->isVisible());
    const auto corner = [&] { return indicator->grab().toImage().pixelColor(1, 1); };
    QVERIFY(!IsRed(corner()));
    m_strip->setTransmitting(true);
    QVERIFY2(IsRed(corner()), qPrintable(corner().name()));
    m_strip->setTransmitting(false);
    QVERIFY(!IsRed(corner()));
}

void TestStatusStrip::meterBars_data() {
    QTest::addColumn<bool>("transmitting");
    QTest::addColumn<StripMeterReadings>("readings");
    QTest::addColumn<QStringList>("bars");

    StripMeterReadings s0;
    s0.sUnits = 0.0;
    s0.dbOverS9 = -54.0;
    StripMeterReadings s7;
    s7.sUnits = 6.9;
    s7.dbOverS9 = -12.6;
    StripMeterReadings s9plus20;
    s9plus20.sUnits = 9.0;
    s9plus20.dbOverS9 = 19.8;
    StripMeterReadings full;
    full.sUnits = 9.0;
    full.powerPercent = 50.0;
    full.powerWatts = 50.0;
    full.swr = 1.5;
    full.alcFraction = 0.4;
    StripMeterReadings qrp = full;
    qrp.powerWatts = 2.5;
    StripMeterReadings noWatts = full;
    noWatts.powerWatts.reset();
    noWatts.alcFraction.reset();
    StripMeterReadings none;

    QTest::newRow("S0") << false << s0 << QStringList{"stripSignal 0 S0"};
    QTest::newRow("S7") << false << s7 << QStringList{"stripSignal 363 S7"};
    QTest::newRow("S9+20") << false << s9plus20 << QStringList{"stripSignal 647 S9+20 dB"};
    QTest::newRow("receiving shows only the S-meter")
        << false << full << QStringList{"stripSignal 474 S9"};
    QTest::newRow("transmitting") << true << full
                                  << QStringList{"stripPower 500 50 W", "stripSwr 250 SWR 1.5",
                                                 "stripAlc 400 ALC 40 %"};
    QTest::newRow("small watts") << true << qrp
                                 << QStringList{"stripPower 500 2.5 W", "stripSwr 250 SWR 1.5",
                                                "stripAlc 400 ALC 40 %"};
    QTest::newRow("percent without a rated power, no ALC")
        << true << noWatts << QStringList{"stripPower 500 50 %", "stripSwr 250 SWR 1.5"};
    QTest::newRow("no readings yet") << false << none << QStringList{};
}

void TestStatusStrip::meterBars() {
    QFETCH(bool, transmitting);
    QFETCH(StripMeterReadings, readings);
    QFETCH(QStringList, bars);
    m_strip->setMetersShown(true);
    m_strip->setTransmitting(transmitting);
    m_strip->setMeters(readings);
    QCOMPARE(ShownBars(*m_strip), bars);
}

void TestStatusStrip::metersHiddenWhenSwitchedOff() {
    StripMeterReadings readings;
    readings.sUnits = 9.0;
    m_strip->setMeters(readings);
    QCOMPARE(ShownBars(*m_strip), QStringList{});
    m_strip->setMetersShown(true);
    QCOMPARE(ShownBars(*m_strip).size(), 1);
    m_strip->setMetersShown(false);
    QCOMPARE(ShownBars(*m_strip), QStringList{});
}

void TestStatusStrip::txButtonOnlyWithPtt() {
    auto* button = m_strip->findChild<QPushButton*>("stripTxButton");
    QVERIFY(!button->isVisible());
    m_strip->setPttAvailable(true);
    QVERIFY(button->isVisible());
    m_strip->setPttAvailable(false);
    QVERIFY(!button->isVisible());
}

// A click asks; the button shows transmitting only once the strip is told the radio does.
void TestStatusStrip::txButtonAsksAndWaitsForTheRadio() {
    m_strip->setPttAvailable(true);
    auto* button = m_strip->findChild<QPushButton*>("stripTxButton");
    QSignalSpy asked(m_strip, &StatusStrip::transmitRequested);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.takeFirst().at(0).toBool(), true);
    QVERIFY(!button->isChecked());
    m_strip->setTransmitting(true);
    QVERIFY(button->isChecked());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(asked.takeFirst().at(0).toBool(), false);
    QVERIFY(button->isChecked());
}

void TestStatusStrip::dataMarkAndNote() {
    QLabel* mark = Label(*m_strip, "stripData");
    QLabel* note = Label(*m_strip, "stripNote");
    QVERIFY(!mark->isVisible());
    QVERIFY(!note->isVisible());
    m_strip->setDataMode(true);
    QVERIFY(mark->isVisible());
    QCOMPARE(mark->text(), QString("D"));
    m_strip->setTransmitNote("TX ended: time limit");
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QString("TX ended: time limit"));
    m_strip->setDataMode(false);
    m_strip->setTransmitNote({});
    QVERIFY(!mark->isVisible());
    QVERIFY(!note->isVisible());
}

void TestStatusStrip::scopeButtonEmits() {
    auto* button = m_strip->findChild<QPushButton*>("stripScopeButton");
    QVERIFY(!button->isVisible());
    m_strip->setScopeAvailable(true);
    QSignalSpy asked(m_strip, &StatusStrip::scopeRequested);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(asked.size(), 1);
}

// A right click opens the menu; a click on "Meters" switches them and says so.
void TestStatusStrip::contextMenuSwitchesMeters() {
    m_strip->setMetersAvailable(true);
    QSignalSpy switched(m_strip, &StatusStrip::metersSwitched);
    for (const bool expected : {true, false}) {
        const QPoint at(20, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_strip->mapToGlobal(at));
        QApplication::sendEvent(m_strip, &event);
        QMenu* menu = m_strip->contextMenu();
        QTRY_VERIFY(menu->isVisible());
        QAction* meters = menu->actions().value(0);
        QCOMPARE(meters->text(), QString("Meters"));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(meters).center());
        QTRY_COMPARE(switched.size(), 1);
        QCOMPARE(switched.takeFirst().at(0).toBool(), expected);
        QCOMPARE(m_strip->metersShown(), expected);
        QCOMPARE(meters->isChecked(), expected);
        QTRY_VERIFY(!menu->isVisible());
    }
}

void TestStatusStrip::contextMenuGreyedWithoutMeters() {
    QAction* meters = m_strip->contextMenu()->actions().value(0);
    QVERIFY(!meters->isEnabled());
    m_strip->setMetersAvailable(true);
    QVERIFY(meters->isEnabled());
}

void TestStatusStrip::longPathElidedReasonWhole_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("the panel's width") << 495;
    QTest::newRow("narrower") << 430;
}

// A by-id path does not fit beside the reason and a transient status: the path gives way, in its
// middle, and its tooltip has it whole; what matters is read whole and first.
void TestStatusStrip::longPathElidedReasonWhole() {
    QFETCH(int, width);
    const QString port = QStringLiteral(
        "COM5 /dev/serial/by-id/usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_Controller_0001-if00-"
        "port0");
    m_strip->setGeometry(0, 0, width, m_strip->sizeHint().height());
    m_strip->setLink(port, 19200, "IC-7300", "not answering");
    m_strip->setServer("rigctl 127.0.0.1:4532, 2 clients", false);
    m_strip->showTransientStatus("TX ended: time limit");
    ElidedLabel* link = Elided(*m_strip, "stripLink");
    QLabel* state = Label(*m_strip, "stripLinkState");
    QLabel* note = Label(*m_strip, "stripNote");
    QTRY_VERIFY(link->isElided());
    QCOMPARE(state->text(), QString("not answering"));
    QCOMPARE(note->text(), QString("TX ended: time limit"));
    QVERIFY(state->width() >= state->sizeHint().width());
    QVERIFY(note->width() >= note->sizeHint().width());
    QVERIFY(state->geometry().right() < note->geometry().left());
    QVERIFY(note->geometry().right() < link->geometry().left());
    QVERIFY(link->geometry().right() < width);
    const QString shown = link->text();
    QVERIFY2(shown.startsWith("IC-7300 ") && shown.contains(QChar(0x2026)) && shown.endsWith("0"),
             qPrintable(shown));
    QCOMPARE(link->toolTip(), "IC-7300 19200 " + port);
    QCOMPARE(link->fullText(), "IC-7300 19200 " + port);

    // With room, all of it.
    m_strip->setGeometry(0, 0, 1400, m_strip->sizeHint().height());
    QTRY_COMPARE(link->text(), link->fullText());
    QCOMPARE(link->toolTip(), QString());
}

// A transient status goes after its lifetime, when the next transmission begins, or when
// another replaces it.
void TestStatusStrip::transientStatusClears() {
    QLabel* note = Label(*m_strip, "stripNote");
    m_strip->setTransientLifetime(std::chrono::milliseconds(50));
    m_strip->showTransientStatus("refused: data mode in RTTY");
    QVERIFY(note->isVisible());
    QCOMPARE(m_strip->transientStatus(), QString("refused: data mode in RTTY"));
    QTRY_COMPARE(m_strip->transientStatus(), QString());
    QVERIFY(!note->isVisible());

    m_strip->setTransientLifetime(std::chrono::hours(1));
    m_strip->showTransientStatus("TX ended: time limit");
    m_strip->showTransientStatus("refused: WFM");
    QCOMPARE(note->text(), QString("refused: WFM"));
    m_strip->setTransmitting(true);
    QCOMPARE(m_strip->transientStatus(), QString());
    // While transmitting, a new word stays; the end of that transmission does not clear it.
    m_strip->showTransientStatus("refused: WFM");
    m_strip->setTransmitting(true);
    m_strip->setTransmitting(false);
    QCOMPARE(m_strip->transientStatus(), QString("refused: WFM"));
    m_strip->showTransientStatus({});
    QVERIFY(!note->isVisible());
}

// The radio state keeps its note until the next transmission; the strip shows it once, and the
// note it still tells after the status cleared does not come back.
void TestStatusStrip::transmitNoteShownOncePerNote() {
    m_strip->setTransientLifetime(std::chrono::milliseconds(30));
    m_strip->setTransmitNote("TX ended: time limit");
    QCOMPARE(m_strip->transientStatus(), QString("TX ended: time limit"));
    QTRY_COMPARE(m_strip->transientStatus(), QString());
    m_strip->setTransmitNote("TX ended: time limit");
    QCOMPARE(m_strip->transientStatus(), QString());
    m_strip->setTransmitNote("PTT refused");
    QCOMPARE(m_strip->transientStatus(), QString("PTT refused"));
    // Withdrawn by the radio state: gone, but another's status stays.
    m_strip->setTransmitNote({});
    QCOMPARE(m_strip->transientStatus(), QString());
    m_strip->showTransientStatus("refused: WFM");
    m_strip->setTransmitNote("TX ended: time limit");
    m_strip->setTransmitNote({});
    QCOMPARE(m_strip->transientStatus(), QString());
}

// Transmitting with every meter in the strip's least width: the bars end before the buttons.
void TestStatusStrip::barsNeverReachTheButtons() {
    m_strip->setPttAvailable(true);
    m_strip->setScopeAvailable(true);
    m_strip->setDataMode(true);
    m_strip->setMetersShown(true);
    StripMeterReadings readings;
    readings.powerPercent = 100.0;
    readings.powerWatts = 100.0;
    readings.swr = 1.2;
    readings.alcFraction = 0.9;
    m_strip->setMeters(readings);
    m_strip->setTransmitting(true);
    QApplication::processEvents();
    const int least = m_strip->minimumSizeHint().width();
    m_strip->setGeometry(0, 0, least, m_strip->sizeHint().height());
    auto* tx = m_strip->findChild<QPushButton*>("stripTxButton");
    QTRY_COMPARE(tx->geometry().right() < least, true);
    for (const char* name : {"stripPower", "stripSwr", "stripAlc"}) {
        QProgressBar* bar = Bar(*m_strip, name);
        QVERIFY(bar->isVisible());
        QVERIFY2(bar->geometry().right() < tx->geometry().left(),
                 qPrintable(QStringLiteral("%1 ends at %2, TX starts at %3")
                                .arg(name)
                                .arg(bar->geometry().right())
                                .arg(tx->geometry().left())));
    }
}

// Buttons and menu entries of other parts of the window go beside the strip's own.
void TestStatusStrip::moreButtonsAndMenuEntries() {
    m_strip->setPttAvailable(true);
    QPushButton* more = m_strip->addButton("CW", "stripCwButton");
    QVERIFY(!more->isVisible());
    more->show();
    QCOMPARE(more->focusPolicy(), Qt::NoFocus);
    auto* tx = m_strip->findChild<QPushButton*>("stripTxButton");
    QTRY_VERIFY(more->geometry().right() < tx->geometry().left());

    QAction entry("Memories...");
    m_strip->addMenuEntry(&entry);
    const QList<QAction*> actions = m_strip->contextMenu()->actions();
    QCOMPARE(actions.indexOf(&entry), 2);
    QCOMPARE(actions.back(), m_strip->settingsAction());
    QSignalSpy asked(m_strip, &StatusStrip::settingsRequested);
    m_strip->settingsAction()->trigger();
    QCOMPARE(asked.size(), 1);
}

QTEST_MAIN(TestStatusStrip)
#include "test_status_strip.moc"
