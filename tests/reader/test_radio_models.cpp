#include "radio/connection.h"

#include "radio/radio_link.h"
#include "radio/reader.h"
#include "radio/send_ops.h"
#include "tests/reader/reader_run.h"
#include "tests/reader/recording_display.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"

#include <QtTest>

namespace {

// The calls that matter here: the VFO icon follows the VFO flag whenever the reader happens to
// look.
QStringList WithoutVfoCalls(QStringList calls) {
    calls.removeIf([](const QString& call) { return call.startsWith(QLatin1String("vfo ")); });
    return calls;
}

} // namespace

// Every radio of the Set Serial Port dialog, each played by the simulator as that model: the
// probe, the reports and answers through the reader thread, and the set commands, all taken.
class TestRadioModels : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();

    void worksWith_data();
    void worksWith();
};

void TestRadioModels::initTestCase() {
    UseTemporarySettings();
}

void TestRadioModels::init() {
    ClearSettings();
}

void TestRadioModels::worksWith_data() {
    QTest::addColumn<QString>("radio"); // the dialog's row text, as "radio" saves it
    QTest::addColumn<int>("address");

    QTest::newRow("IC-735") << "04    -    IC-735" << 0x04;
    QTest::newRow("IC-761") << "1E    -    IC-761" << 0x1E;
    QTest::newRow("IC-781") << "26    -    IC-781" << 0x26;
    QTest::newRow("IC-725") << "28    -    IC-725" << 0x28;
    QTest::newRow("IC-765") << "2C   -    IC-765" << 0x2C;
    QTest::newRow("IC-726") << "30   -    IC-726" << 0x30;
    QTest::newRow("IC-728") << "38   -    IC-728" << 0x38;
    QTest::newRow("IC-729") << "3A   -   IC-729" << 0x3A;
    QTest::newRow("IC-737") << "3C   -   IC-737" << 0x3C;
    QTest::newRow("IC-707") << "3E   -   IC-707" << 0x3E;
    QTest::newRow("IC-738") << "44   -   IC-738" << 0x44;
    QTest::newRow("IC-775") << "46   -   IC-775" << 0x46;
    QTest::newRow("IC-706") << "48   -   IC-706" << 0x48;
}

void TestRadioModels::worksWith() {
    QFETCH(QString, radio);
    QFETCH(int, address);
    const QString model = QString::fromLatin1(QTest::currentDataTag());

    SimRadio sim({"--model", model});
    QVERIFY(sim.start());
    QCOMPARE(sim.stateFields().value("address").toInt(nullptr, 16), address);
    SaveConnectionToSim(sim.device(), radio.toStdString());

    // The probe, as the window's constructor runs it.
    RadioLink link;
    QVERIFY(ConnectRadio(link));
    QCOMPARE(int(link.address()), address);

    RecordingDisplay display;
    ReaderRun run(link, display);
    QStringList wanted;
    // Waits until the calls so far, VFO icon aside, are those wanted with these added.
    const auto expect = [&](const QStringList& calls) {
        wanted += calls;
        return QTest::qWaitFor([&] { return WithoutVfoCalls(display.calls()) == wanted; }, 5000);
    };
    const auto shown = [&] { return display.calls().join(QStringLiteral(", ")).toLocal8Bit(); };

    // Reports by hand. The rest of the probe's answer, left unread, is skipped first.
    QCOMPARE(sim.send("dial 7.05"), QString("ok"));
    QVERIFY2(expect({"freq [007.050000] 7.05"}), shown().constData());
    QCOMPARE(sim.send("mode CW"), QString("ok"));
    QVERIFY2(expect({"mode 1006", "narrow 0"}), shown().constData());

    // The window's read requests and the radio's answers.
    RequestFreqAndMode(link);
    QVERIFY2(expect({"freq [007.050000] 7.05", "mode 1006", "narrow 0"}), shown().constData());

    // Set commands: the frequency of VFO A, then VFO B programmed with an offset.
    SendFrequency(link, 14.074, display);
    QVERIFY2(expect({"freq [14.074] 7.05"}), shown().constData());
    QTRY_COMPARE_WITH_TIMEOUT(sim.stateFields().value("a.freq"), QString("14.074000"), 5000);
    ProgramVfoB(link, display.shared, 21.2, -100, 0, display);
    QTRY_COMPARE_WITH_TIMEOUT(sim.stateFields().value("b.freq"), QString("21.100000"), 5000);
    QCOMPARE(sim.stateFields().value("b.mode"), QString("USB"));
    QCOMPARE(sim.stateFields().value("vfo"), QString("A"));

    // Reports after all the echoes and acknowledgements still show.
    QCOMPARE(sim.send("dial 3.6"), QString("ok"));
    QVERIFY2(expect({"freq [003.600000] 3.6"}), shown().constData());
    QVERIFY(run.stop());

    for (const SimFrame& frame : sim.frames()) {
        const bool refused = !frame.toRadio && frame.bytes.size() == 6 &&
                             static_cast<std::uint8_t>(frame.bytes[4]) == 0xFA;
        QVERIFY2(!refused, qPrintable("refused: " + frame.bytes.toHex(' ')));
    }
    link.dropPort();
    sim.stop();
}

QTEST_GUILESS_MAIN(TestRadioModels)
#include "test_radio_models.moc"
