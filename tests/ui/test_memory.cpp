// SPDX-License-Identifier: GPL-3.0-or-later
// Memory channels through the real widgets: the memory spin's arrows and the field's Up and Down
// keys, Enter in the field, and the focus flag, recorded frame by frame.
#include "radio/connection.h"
#include "tests/support/modal_dialogs.h"
#include "tests/ui/expected_frames.h"
#include "tests/ui/window_fixture.h"
#include "ui/control_ids.h"

#include <QTest>

using namespace expected;

namespace {

// Select the channel, copy it to the VFO, ask for frequency and mode.
QStringList Recall(const QString& channelByte) {
    return QStringList{Civ(QStringLiteral("08 ") + channelByte), "P100", Civ("0A"), "P100"} +
           RequestFreqAndMode();
}

void SetChannelText(COrvex3Dlg& w, const QString& text) {
    w.m_edtMemory.clear();
    QTest::keyClicks(&w.m_edtMemory, text);
}

} // namespace

class TestMemory : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void spin_data();
    void spin();
    void spinFramesStandAlone();
    void spinCarriesRadioAddress();
    void largerStepsWrap_data();
    void largerStepsWrap();
    void enterRecallsTypedChannel_data();
    void enterRecallsTypedChannel();
    void badChannelRecallsNothing_data();
    void badChannelRecallsNothing();
    void badValueToldOnce();
    void focusFlag();
};

void TestMemory::spin_data() {
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("press"); // "upper", "lower", "Up key", "Down key"
    QTest::addColumn<QString>("byte");
    QTest::addColumn<QString>("shown");

    QTest::newRow("42, upper arrow") << "42"
                                     << "upper"
                                     << "43"
                                     << "43";
    QTest::newRow("99, upper arrow wraps to 1") << "99"
                                                << "upper"
                                                << "01"
                                                << "1";
    QTest::newRow("1, lower arrow wraps to 99") << "1"
                                                << "lower"
                                                << "99"
                                                << "99";
    QTest::newRow("10, lower arrow") << "10"
                                     << "lower"
                                     << "09"
                                     << "9";
    QTest::newRow("5, Up key in the field") << "5"
                                            << "Up key"
                                            << "06"
                                            << "6";
    QTest::newRow("1, Down key in the field") << "1"
                                              << "Down key"
                                              << "99"
                                              << "99";
}

void TestMemory::spin() {
    QFETCH(QString, channel);
    QFETCH(QString, press);
    QFETCH(QString, byte);
    QFETCH(QString, shown);

    WindowFixture f;
    COrvex3Dlg& w = f.open();
    SetChannelText(w, channel);
    f.transcript().clear();
    if (press == "upper") {
        ClickUpperArrow(w.m_spinMemory);
    } else if (press == "lower") {
        ClickLowerArrow(w.m_spinMemory);
    } else {
        QTest::keyClick(&w.m_edtMemory, press == "Up key" ? Qt::Key_Up : Qt::Key_Down);
    }
    QCOMPARE(f.transcript().events(), Recall(byte));
    QCOMPARE(w.m_edtMemory.text(), shown);
    QCOMPARE(w.m_nMemoryChannel, shown.toInt());
}

// After a longer frame (mode with filter) the spin's frames carry nothing of it.
void TestMemory::spinFramesStandAlone() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    SetChannelText(w, "42");
    QTest::mouseClick(&w.m_rbFm, Qt::LeftButton);
    QTest::mouseClick(&w.m_chkNarrow, Qt::LeftButton);
    f.transcript().clear();
    ClickUpperArrow(w.m_spinMemory);
    QCOMPARE(f.transcript().events(),
             (QStringList{"FE FE 48 E0 08 43 FD", "P100", "FE FE 48 E0 0A FD", "P100",
                          "FE FE 48 E0 03 FD", "P100", "FE FE 48 E0 04 FD"}));
}

void TestMemory::spinCarriesRadioAddress() {
    WindowFixture f(0x3A);
    COrvex3Dlg& w = f.open();
    SetChannelText(w, "42");
    f.transcript().clear();
    ClickUpperArrow(w.m_spinMemory);
    QCOMPARE(f.transcript().events(),
             (QStringList{"FE FE 3A E0 08 43 FD", "P100", "FE FE 3A E0 0A FD", "P100",
                          "FE FE 3A E0 03 FD", "P100", "FE FE 3A E0 04 FD"}));
}

void TestMemory::largerStepsWrap_data() {
    QTest::addColumn<QString>("channel");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("byte");
    QTest::addColumn<QString>("shown");
    QTest::newRow("97 + 5") << "97" << 5 << "03"
                            << "3";
    QTest::newRow("2 - 5") << "2" << -5 << "96"
                           << "96";
    QTest::newRow("50 + 99 comes back") << "50" << 99 << "50"
                                        << "50";
    QTest::newRow("1 - 200") << "1" << -200 << "98"
                             << "98";
}

// The spin control steps by one; a platform spin that accelerates would hand over more. The
// channel sent is the one the field then shows.
void TestMemory::largerStepsWrap() {
    QFETCH(QString, channel);
    QFETCH(int, delta);
    QFETCH(QString, byte);
    QFETCH(QString, shown);
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    SetChannelText(w, channel);
    f.transcript().clear();
    w.OnMemorySpinDelta(delta);
    QCOMPARE(f.transcript().events(), Recall(byte));
    QCOMPARE(w.m_edtMemory.text(), shown);
}

void TestMemory::enterRecallsTypedChannel_data() {
    QTest::addColumn<QString>("channel");
    QTest::addColumn<int>("offsetKHz");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("5") << "5" << 0 << QStringList{Civ("0F 00")} + Recall("05");
    QTest::newRow("99, offset set") << "99" << -600 << QStringList{Civ("0F 01")} + Recall("99");
    QTest::newRow("42") << "42" << 0 << QStringList{Civ("0F 00")} + Recall("42");
}

void TestMemory::enterRecallsTypedChannel() {
    QFETCH(QString, channel);
    QFETCH(int, offsetKHz);
    QFETCH(QStringList, events);
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    f.session().editState([=](RadioState& radio) { radio.offsetKHz = offsetKHz; });
    QTest::mouseClick(&w.m_edtMemory, Qt::LeftButton);
    SetChannelText(w, channel);
    f.transcript().clear();
    QTest::keyClick(&w.m_edtMemory, Qt::Key_Return);
    QCOMPARE(f.transcript().events(), events);
    QCOMPARE(w.m_edtMemory.text(), channel);
}

void TestMemory::badChannelRecallsNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("how");
    QTest::newRow("100, Enter") << "100"
                                << "Enter";
    QTest::newRow("0, Enter") << "0"
                              << "Enter";
    QTest::newRow("empty, Enter") << ""
                                  << "Enter";
    QTest::newRow("letters pasted, Enter") << "ab"
                                           << "Enter";
    QTest::newRow("100, upper arrow") << "100"
                                      << "upper arrow";
    QTest::newRow("150, upper arrow") << "150"
                                      << "upper arrow";
    QTest::newRow("150, lower arrow") << "150"
                                      << "lower arrow";
    QTest::newRow("0, lower arrow") << "0"
                                    << "lower arrow";
    QTest::newRow("empty, upper arrow") << ""
                                        << "upper arrow";
    QTest::newRow("letters pasted, upper arrow") << "ab"
                                                 << "upper arrow";
    QTest::newRow("150, Up key in the field") << "150"
                                              << "Up key";
}

// The message tells the operator; Enter's split frame is all that goes out, and the field keeps
// what the operator typed rather than showing a channel that was never sent.
void TestMemory::badChannelRecallsNothing() {
    QFETCH(QString, text);
    QFETCH(QString, how);
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    QTest::mouseClick(&w.m_edtMemory, Qt::LeftButton);
    w.m_edtMemory.setText(text);
    f.transcript().clear();
    QString message;
    WhenModal([&message](QWidget* box) { message = ClickMessageButton(box); });
    if (how == "Enter") {
        QTest::keyClick(&w.m_edtMemory, Qt::Key_Return);
    } else if (how == "upper arrow") {
        ClickUpperArrow(w.m_spinMemory);
    } else if (how == "lower arrow") {
        ClickLowerArrow(w.m_spinMemory);
    } else {
        QTest::keyClick(&w.m_edtMemory, Qt::Key_Up);
    }
    QVERIFY2(message.contains(QStringLiteral("1 to 99")), qPrintable(message));
    QCOMPARE(f.transcript().events(), how == "Enter" ? QStringList{Civ("0F 00")} : QStringList{});
    QCOMPARE(w.m_edtMemory.text(), text);
}

// Every handler reads the memory field. A bad value is told once: the handlers after the first
// go on without a word (nor do they pull the focus back to the field). Another bad value, or the
// same one again after a good one, is told again.
void TestMemory::badValueToldOnce() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    ModalWatch watch([](QWidget* box) { ClickMessageButton(box); });
    const auto stepFrequency = [&w] {
        QTest::mouseClick(&w.m_edtFrequency, Qt::LeftButton);
        ClickUpperArrow(w.m_spinFrequency);
    };

    SetChannelText(w, QStringLiteral("150"));
    stepFrequency();
    QCOMPARE(watch.seen(), 1);
    stepFrequency();
    stepFrequency();
    QTest::qWait(50);
    QCOMPARE(watch.seen(), 1);
    QCOMPARE(w.m_edtMemory.text(), QStringLiteral("150"));

    SetChannelText(w, QStringLiteral("0"));
    stepFrequency();
    QCOMPARE(watch.seen(), 2);
    SetChannelText(w, QStringLiteral("5"));
    stepFrequency();
    SetChannelText(w, QStringLiteral("0"));
    stepFrequency();
    QCOMPARE(watch.seen(), 3);
    QVERIFY2(watch.messages().last().contains(QStringLiteral("1 to 99")),
             qPrintable(watch.lastMessage()));
}

void TestMemory::focusFlag() {
    WindowFixture f;
    COrvex3Dlg& w = f.open();
    QCOMPARE(w.operatingState().memEditActive, false);
    QTest::mouseClick(&w.m_edtMemory, Qt::LeftButton);
    QCOMPARE(w.operatingState().memEditActive, true);
    // The memory spin neither reads nor changes it.
    ClickUpperArrow(w.m_spinMemory);
    QCOMPARE(w.operatingState().memEditActive, true);
    QTest::mouseClick(&w.m_edtFrequency, Qt::LeftButton);
    QCOMPARE(w.operatingState().memEditActive, false);
}

QTEST_MAIN(TestMemory)
#include "test_memory.moc"
