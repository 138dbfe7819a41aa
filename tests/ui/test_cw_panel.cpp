// SPDX-License-Identifier: GPL-3.0-or-later
// The window's CW panel on the simulated IC-7300, with keys and clicks sent through the window:
// shown and hidden like the scope, Enter, Stop, a message's key, a character the radio cannot
// key; and Quit and a lost line stopping the keying.

#include "radio/radio_session.h"
#include "tests/ui/cw_window_on_sim.h"

#include "controls/cw_panel.h"
#include "controls/status_strip.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

const QString kLong = QStringLiteral("CQ CQ TEST DE K1ABC K1ABC K1ABC TEST");

} // namespace

class TestCwPanel : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void cleanup() { m_on.close(); }
    void panelShownAndHiddenLikeTheScope();
    void panelEnterSendsTheText();
    void panelStopCutsTheMessage();
    void panelMessageOnItsKey();
    void panelRefusesACharacterWhole();
    void quitStopsTheKeying();
    void lostLineStopsTheKeying();

  private:
    CwWindowOnSim m_on;
};

// Hidden at first start; F6 and the strip's button show and hide it, the window growing by it,
// and the choice is remembered.
void TestCwPanel::panelShownAndHiddenLikeTheScope() {
    QVERIFY(m_on.open("IC-7300", "94   -   IC-7300"));
    COrvex3Dlg& w = *m_on.window;
    const int height = w.height();
    QVERIFY(w.cwPanel().isHidden());
    QTest::keyClick(&w, Qt::Key_F6);
    QVERIFY(w.cwPanel().isVisible());
    QCOMPARE(w.height(), height + w.cwPanel().height());
    QCOMPARE(w.cwPanel().geometry().top(), w.statusStrip().geometry().bottom() + 1);
    QCOMPARE(GetProfileInt(kSettingsSection, "cwPanel", 0), 1);
    // Its speed is read from the radio when it is shown.
    QTRY_COMPARE(w.cwPanel().speedBox().value(), 20);
    auto* button = w.statusStrip().findChild<QPushButton*>("stripCwButton");
    QVERIFY(button != nullptr && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(w.cwPanel().isHidden());
    QCOMPARE(w.height(), height);
    QCOMPARE(GetProfileInt(kSettingsSection, "cwPanel", 1), 0);
}

// Enter in the panel's line sends its text and clears it; the window's own Enter (the frequency)
// does not run. The speed box sets the keyer, and what waits is shown as it goes.
void TestCwPanel::panelEnterSendsTheText() {
    // Shown when the program last ran: shown from the start.
    QVERIFY(m_on.open("IC-7300", "94   -   IC-7300", "CW", true));
    COrvex3Dlg& w = *m_on.window;
    QVERIFY(w.cwPanel().isVisible());
    QLineEdit& line = w.cwPanel().textLine();
    line.setFocus();
    const qsizetype mark = m_on.sim->frames().size();
    QTest::keyClicks(&line, "CQ");
    QTest::keyClick(&line, Qt::Key_Return);
    QTRY_COMPARE(m_on.sim->receivedMorse(mark), QStringList{"CQ"});
    QCOMPARE(line.text(), QString());
    const auto* waiting = w.cwPanel().findChild<QLabel*>("cwWaiting");
    QTRY_VERIFY(waiting->text().startsWith("Waiting: "));
    for (const QString& frame : m_on.sim->receivedHex(mark))
        QVERIFY2(frame.mid(12, 2) != "05", qPrintable(frame)); // no frequency sent
    QTRY_COMPARE(waiting->text(), QString());

    QSpinBox& speed = w.cwPanel().speedBox();
    speed.setFocus();
    speed.selectAll();
    QTest::keyClicks(&speed, "30");
    QTest::keyClick(&speed, Qt::Key_Enter);
    QTRY_VERIFY(m_on.sim->receivedHex(mark).contains("FE FE 94 E0 14 0C 01 46 FD"));
    QTRY_COMPARE(m_on.fixture->session().status().keyerWpm, std::optional<int>(30));
}

void TestCwPanel::panelStopCutsTheMessage() {
    QVERIFY(m_on.open("IC-7300", "94   -   IC-7300"));
    COrvex3Dlg& w = *m_on.window;
    QTest::keyClick(&w, Qt::Key_F6);
    w.SendCw(kLong, true);
    QTRY_VERIFY(m_on.sim->keyed().keyed.size() >= 1);
    QTest::mouseClick(&w.cwPanel().stopButton(), Qt::LeftButton);
    QTRY_COMPARE(m_on.sim->receivedMorse().last(), QStringLiteral("stop"));
    QCOMPARE(m_on.sim->keyed().waiting, QString());
    QTRY_VERIFY(m_on.fixture->session().status().cwWaiting.empty());
}

// F8 is the second message; an edited text is what its key then sends, and it is kept.
void TestCwPanel::panelMessageOnItsKey() {
    QVERIFY(m_on.open("IC-7300", "94   -   IC-7300"));
    COrvex3Dlg& w = *m_on.window;
    QTest::keyClick(&w, Qt::Key_F8);
    QTest::qWait(200);
    QCOMPARE(m_on.sim->receivedMorse(), QStringList{}); // the panel is hidden: its keys rest
    QTest::keyClick(&w, Qt::Key_F6);
    QCOMPARE(w.cwPanel().messageButton(1).text(), QStringLiteral("F8"));
    QTest::keyClick(&w, Qt::Key_F8);
    QTRY_COMPARE(m_on.sim->receivedMorse(), QStringList{"5NN TU"});
    QLineEdit& text = w.cwPanel().messageText(1);
    text.setFocus();
    text.selectAll();
    QTest::keyClicks(&text, "R 5NN 001");
    QTest::keyClick(&text, Qt::Key_Return);
    QCOMPARE(QString::fromStdString(GetProfileString(kSettingsSection, "cwMessage2", "")),
             QStringLiteral("R 5NN 001"));
    QTest::mouseClick(&w.cwPanel().messageButton(1), Qt::LeftButton);
    QTRY_COMPARE(m_on.sim->receivedMorse(), (QStringList{"5NN TU", "R 5NN 001"}));
}

// A character the radio cannot key refuses the whole text, naming it; the line keeps it.
void TestCwPanel::panelRefusesACharacterWhole() {
    QVERIFY(m_on.open("IC-7300", "94   -   IC-7300"));
    COrvex3Dlg& w = *m_on.window;
    QTest::keyClick(&w, Qt::Key_F6);
    QLineEdit& line = w.cwPanel().textLine();
    line.setFocus();
    QTest::keyClicks(&line, "CQ ~ TEST");
    QTest::keyClick(&line, Qt::Key_Return);
    const auto* problem = w.cwPanel().findChild<QLabel*>("cwProblem");
    QCOMPARE(problem->text(), QStringLiteral("CW: '~' cannot be sent"));
    QVERIFY(problem->isVisible());
    QCOMPARE(line.text(), QStringLiteral("CQ ~ TEST"));
    w.SendCw(QStringLiteral("73 é"), true);
    QCOMPARE(problem->text(), QStringLiteral("CW: 'é' cannot be sent"));
    QVERIFY(m_on.fixture->session().settle());
    QTest::qWait(200);
    QCOMPARE(m_on.sim->receivedMorse(), QStringList{});
}

void TestCwPanel::quitStopsTheKeying() {
    QVERIFY(m_on.open("IC-7300", "94   -   IC-7300"));
    COrvex3Dlg& w = *m_on.window;
    w.SendCw(kLong, true);
    QTRY_COMPARE(m_on.sim->receivedMorse().size(), 2);
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QTRY_COMPARE(m_on.sim->receivedMorse().last(), QStringLiteral("stop"));
    QCOMPARE(m_on.sim->keyed().waiting, QString());
}

// The line goes while the radio keys: nothing more is sent, nothing is shown waiting, and the
// radio's first Morse frame once the line is back is the stop.
void TestCwPanel::lostLineStopsTheKeying() {
    QVERIFY(m_on.open("IC-7300", "94   -   IC-7300"));
    m_on.window->SendCw(kLong + ' ' + kLong, true);
    QTRY_COMPARE(m_on.sim->receivedMorse().size(), 3);
    QVERIFY(m_on.sim->send("vanish") == "ok");
    QTRY_VERIFY(m_on.fixture->session().status().cwWaiting.empty());
    const qsizetype mark = m_on.sim->frames().size();
    QVERIFY(m_on.sim->send("appear").startsWith("/dev/"));
    QTRY_VERIFY(!m_on.sim->receivedMorse(mark).isEmpty());
    QTest::qWait(300);
    QCOMPARE(m_on.sim->receivedMorse(mark), QStringList{"stop"});
}

QTEST_MAIN(TestCwPanel)
#include "test_cw_panel.moc"
