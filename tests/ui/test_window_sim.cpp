// SPDX-License-Identifier: GPL-3.0-or-later
// The real window against the radio simulator on a pseudo-terminal: the connection from the
// settings store, the radio's answers to the opening requests, and reports of its dial.
#include "platform/pause.h"
#include "platform/settings.h"
#include "radio/connection.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/ui/window_fixture.h"

#include <QTest>

class TestWindowSim : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void windowShowsTheRadio();
};

void TestWindowSim::windowShowsTheRadio() {
    SimRadio sim;
    QVERIFY(sim.start());
    ClearSettings();
    SaveConnectionToSim(sim.device());

    WindowFixture f;
    SetPauseHook({}); // real pauses: the simulator paces its answers
    f.transcript().clear();
    COrvex3Dlg& w = f.construct(WindowFixture::Link::FromSettings);
    QVERIFY2(w.windowTitle().contains(QStringLiteral("COM5")), qPrintable(w.windowTitle()));
    w.OnInitDialog();
    w.show();

    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("14.200000"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(w.m_rbUsb.isChecked(), 5000);
    QCOMPARE(sim.stateFields().value(QStringLiteral("vfo")), QStringLiteral("A"));
    QCOMPARE(sim.stateFields().value(QStringLiteral("split")), QStringLiteral("off"));

    QCOMPARE(sim.send(QStringLiteral("dial 7.05")), QStringLiteral("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(w.m_edtFrequency.text(), QStringLiteral("7.050000"), 5000);
    QCOMPARE(sim.send(QStringLiteral("mode FM")), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(w.m_rbFm.isChecked(), 5000);

    w.OnQuit();
    QVERIFY(!w.isVisible());
    QVERIFY(!f.link().isOpen());
    sim.stop();
}

QTEST_MAIN(TestWindowSim)
#include "test_window_sim.moc"
