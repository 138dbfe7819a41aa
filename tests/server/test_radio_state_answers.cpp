// SPDX-License-Identifier: GPL-3.0-or-later
// The radio state is the radio's: what the window and the clients set enters it as the radio
// acknowledges it, a refusal leaves it and is named in the strip, and a client is answered as the
// radio answered. The window on the simulator with its rigctl server, read by raw clients that
// send their commands pipelined in one write, as clients do, and by Hamlib's rigctl.

#include "controls/status_strip.h"
#include "platform/pause.h"
#include "platform/settings.h"
#include "tests/support/hamlib_client.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/ui/expected_frames.h"
#include "tests/ui/typing.h"
#include "tests/ui/window_fixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {

// Sends the lines in one write and returns the first `answers` lines the server sent back.
QStringList Ask(quint16 port, const QByteArray& lines, int answers, int timeoutMs = 5000) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(timeoutMs))
        return {QStringLiteral("no connection")};
    socket.write(lines);
    QStringList got;
    QByteArray buffer;
    QElapsedTimer timer;
    timer.start();
    while (got.size() < answers && timer.elapsed() < timeoutMs) {
        if (!socket.canReadLine())
            QTest::qWait(2);
        while (socket.canReadLine() && got.size() < answers)
            got << QString::fromLatin1(socket.readLine()).trimmed();
    }
    return got;
}

// The strip's note: the transmitter's and what the radio refused.
QString StripNote(COrvex3Dlg& w) {
    const auto* note = w.statusStrip().findChild<QLabel*>(QStringLiteral("stripNote"));
    return note != nullptr ? note->text() : QStringLiteral("no note");
}

// Waits until the radio has had nothing new for a while.
void Settle(const SimRadio& sim) {
    qsizetype seen = -1;
    for (int round = 0; round < 30 && sim.frames().size() != seen; ++round) {
        seen = sim.frames().size();
        QTest::qWait(200);
    }
}

} // namespace

class TestRadioStateAnswers : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void cleanup();
    void windowOperationThenRigctl_data();
    void windowOperationThenRigctl();
    void pipelinedSetThenRead_data();
    void pipelinedSetThenRead();
    void pipelinedSetsOfOneKind_data();
    void pipelinedSetsOfOneKind();
    void alternatingSetsAllGo();
    void hamlibKeysAndReads();
    void goodbyeLeavesTheRadioKeyed();
    void setToASilentRadio();
    void readsWhileUnplugged();
    void radioSwitchedOffAndOn();
    void refusedSetShownInTheStrip_data();
    void refusedSetShownInTheStrip();
    void dataModeOnVfoB();
    void modeReportEndsTheDataForm();

  private:
    // The window on a simulated radio (IC-706 at 19200 by default), showing its first report,
    // its server on a free port.
    bool openWindow(const QStringList& simArgs = {}, const std::string& row = "48   -   IC-706",
                    bool meters = false);

    std::unique_ptr<SimRadio> m_sim;
    std::unique_ptr<WindowFixture> m_fixture;
    COrvex3Dlg* m_window = nullptr;
    quint16 m_port = 0;
};

void TestRadioStateAnswers::cleanup() {
    CloseWindowThenSimulator(m_fixture, m_sim);
}

bool TestRadioStateAnswers::openWindow(const QStringList& simArgs, const std::string& row,
                                       bool meters) {
    m_sim = std::make_unique<SimRadio>(QStringList{"--baud", "19200"} + simArgs);
    if (!m_sim->start())
        return false;
    ClearSettings();
    SaveConnectionToSim(m_sim->device(), row);
    WriteProfileInt(kSettingsSection, "meters", meters ? 1 : 0);
    m_fixture = std::make_unique<WindowFixture>();
    SetPauseHook({}); // real pauses: the simulator paces its answers
    m_window = &m_fixture->open(WindowFixture::Link::FromSettings);
    if (!QTest::qWaitFor([this] { return m_window->m_edtFrequency.text() == "14.200000"; }, 5000))
        return false;
    Settle(*m_sim);
    m_port = m_fixture->startServer();
    return m_port != 0;
}

// Each operation of the window's own, then what a client reads: the radio's value, never the
// one before it, and an unknown VFO B said to be unknown.
void TestRadioStateAnswers::windowOperationThenRigctl_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("asked");
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("typed frequency") << "type 7.1" << QByteArray("f\n") << QStringList{"7100000"};
    QTest::newRow("spin arrow") << "spin" << QByteArray("f\n") << QStringList{"14201000"};
    QTest::newRow("mode button") << "CW" << QByteArray("m\n") << QStringList{"CW", "2400"};
    QTest::newRow("split ticked by hand")
        << "split" << QByteArray("s\nx\n") << QStringList{"1", "VFOB", "RPRT -11"};
    // The IC-7300 reads VFO B as it is (25 01, 26 01).
    QTest::newRow("IC-7300 split ticked by hand")
        << "split" << QByteArray("x\ni\n") << QStringList{"LSB", "2400", "7050000"};
}

void TestRadioStateAnswers::windowOperationThenRigctl() {
    QFETCH(QString, operation);
    QFETCH(QByteArray, asked);
    QFETCH(QStringList, answers);
    if (QString(QTest::currentDataTag()).startsWith("IC-7300"))
        QVERIFY(openWindow({"--model", "IC-7300", "--no-echo"}, "94   -   IC-7300"));
    else
        QVERIFY(openWindow());
    COrvex3Dlg& w = *m_window;
    if (operation.startsWith("type "))
        TypeInto(w.m_edtFrequency, operation.mid(5));
    else if (operation == "spin")
        ClickUpperArrow(w.m_spinFrequency);
    else if (operation == "CW")
        QTest::mouseClick(&w.m_rbCw, Qt::LeftButton);
    else if (operation == "split")
        QTest::mouseClick(&w.m_chkSplit, Qt::LeftButton);
    Settle(*m_sim);
    QCOMPARE(Ask(m_port, asked, int(answers.size())), answers);
}

// A client's set, then its read on the same connection in the same write: the read sees what
// the set left, read-backs included.
void TestRadioStateAnswers::pipelinedSetThenRead_data() {
    QTest::addColumn<QByteArray>("asked");
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("V VFOB then m") << QByteArray("V VFOB\nv\nm\nf\n")
                                   << QStringList{"RPRT 0", "VFOB", "LSB", "2400", "7050000"};
    QTest::newRow("F then f") << QByteArray("F 7074000\nf\n") << QStringList{"RPRT 0", "7074000"};
    QTest::newRow("T 1 then t, T 0 then t")
        << QByteArray("T 1\nt\nT 0\nt\n") << QStringList{"RPRT 0", "1", "RPRT 0", "0"};
}

void TestRadioStateAnswers::pipelinedSetThenRead() {
    QFETCH(QByteArray, asked);
    QFETCH(QStringList, answers);
    QVERIFY(openWindow({"--model", "IC-7300", "--no-echo"}, "94   -   IC-7300"));
    QCOMPARE(Ask(m_port, asked, int(answers.size())), answers);
}

// The received frames that hold this frequency's BCD (IC-7300: five bytes, lowest first).
QList<qsizetype> FramesWithFrequency(const QStringList& frames, std::int64_t hz) {
    QString bcd;
    for (int i = 0; i < 5; ++i, hz /= 100)
        bcd += QStringLiteral(" %1%2").arg(hz / 10 % 10).arg(hz % 10);
    QList<qsizetype> found;
    for (qsizetype i = 0; i < frames.size(); ++i)
        if (frames[i].contains(bcd + " FD"))
            found << i;
    return found;
}

// Frequency sets pipelined faster than the radio takes them: each is answered in its turn, as
// the newest of its run was, and only the newest goes to the radio; a bad one in between is
// answered its own error and parts the runs.
void TestRadioStateAnswers::pipelinedSetsOfOneKind_data() {
    QTest::addColumn<QByteArray>("asked");
    QTest::addColumn<QStringList>("answers");
    QByteArray twenty;
    QStringList twentyAnswers;
    for (int i = 1; i <= 20; ++i) {
        twenty += "F " + QByteArray::number(7070000 + i * 100) + "\n";
        twentyAnswers << "RPRT 0";
    }
    QTest::newRow("20 F") << twenty + "f\n" << twentyAnswers + QStringList{"7072000"};
    QTest::newRow("extended answers echo their own")
        << QByteArray("+F 7071000\n+F 7072000\n+F 7073000\nf\n")
        << QStringList{"set_freq: 7071000",
                       "RPRT 0",
                       "set_freq: 7072000",
                       "RPRT 0",
                       "set_freq: 7073000",
                       "RPRT 0",
                       "7073000"};
    QTest::newRow("a bad one between")
        << QByteArray("F 7071000\nF 7072000\nF 7.0x\nF 7073000\nF 7074000\nf\n")
        << QStringList{"RPRT 0", "RPRT 0", "RPRT -1", "RPRT 0", "RPRT 0", "7074000"};
}

void TestRadioStateAnswers::pipelinedSetsOfOneKind() {
    QFETCH(QByteArray, asked);
    QFETCH(QStringList, answers);
    QVERIFY(openWindow({"--model", "IC-7300", "--no-echo"}, "94   -   IC-7300"));
    const qsizetype mark = m_sim->frames().size();
    QCOMPARE(Ask(m_port, asked, int(answers.size())), answers);
    const QStringList frames = m_sim->receivedHex(mark);
    const qsizetype sets = answers.count(QStringLiteral("RPRT 0"));
    const qsizetype sent = frames.filter(QRegularExpression("^FE FE 94 E0 05 ")).size();
    QVERIFY2(sent > 0 && sent < sets, qPrintable(frames.join('\n')));
    const std::int64_t last = answers.last().toLongLong();
    QCOMPARE(FramesWithFrequency(frames, last).size(), 1);
    QCOMPARE(m_sim->stateFields().value("a.freq"),
             QString::number(static_cast<double>(last) / 1e6, 'f', 6));
}

// A tracker's F, I, F, I: each set parts the others' runs, so every pair goes, in order.
void TestRadioStateAnswers::alternatingSetsAllGo() {
    QVERIFY(openWindow({"--model", "IC-7300", "--no-echo"}, "94   -   IC-7300"));
    QCOMPARE(Ask(m_port, "S 1 VFOB\n", 1), QStringList{"RPRT 0"});
    Settle(*m_sim);
    const qsizetype mark = m_sim->frames().size();
    QCOMPARE(Ask(m_port, "F 14201000\nI 14251000\nF 14202000\nI 14252000\nf\ni\n", 6),
             (QStringList{"RPRT 0", "RPRT 0", "RPRT 0", "RPRT 0", "14202000", "14252000"}));
    const QStringList frames = m_sim->receivedHex(mark);
    qsizetype previous = -1;
    for (const std::int64_t hz : {14201000, 14251000, 14202000, 14252000}) {
        const QList<qsizetype> at = FramesWithFrequency(frames, hz);
        QVERIFY2(at.size() == 1 && at.first() > previous,
                 qPrintable(QString::number(hz) + '\n' + frames.join('\n')));
        previous = at.first();
    }
    const auto state = m_sim->stateFields();
    QCOMPARE(state.value("a.freq"), QStringLiteral("14.202000"));
    QCOMPARE(state.value("b.freq"), QStringLiteral("14.252000"));
}

// Hamlib's own client keys, reads, unkeys and reads.
void TestRadioStateAnswers::hamlibKeysAndReads() {
    QVERIFY2(HamlibClient::installed(), HamlibClient::kMissing);
    QVERIFY(openWindow({"--model", "IC-7300", "--no-echo"}, "94   -   IC-7300"));
    const QString out = HamlibClient::run(m_port, {"T 1", "t", "T 0", "t"}, 0);
    QCOMPARE(HamlibClient::values(out, "PTT"), (QStringList{"1", "0"}));
}

// T 1 then q in one write (a tracker's AOS), and a one-shot rigctl T 1: the radio stays keyed.
// A connection that drops without q unkeys it.
void TestRadioStateAnswers::goodbyeLeavesTheRadioKeyed() {
    QVERIFY(openWindow({"--model", "IC-7300", "--no-echo"}, "94   -   IC-7300"));
    QCOMPARE(Ask(m_port, "T 1\nq\n", 2), (QStringList{"RPRT 0", "RPRT 0"}));
    QTest::qWait(300);
    QCOMPARE(m_sim->stateFields().value("tx"), QStringLiteral("on"));
    {
        QTcpSocket dropping;
        dropping.connectToHost(QHostAddress::LocalHost, m_port);
        QVERIFY(dropping.waitForConnected(5000));
        dropping.write("T 1\n");
        QTRY_VERIFY(dropping.canReadLine());
        dropping.abort();
    }
    QTRY_COMPARE(m_sim->stateFields().value("tx"), QStringLiteral("off"));
}

// A radio that acknowledges and is switched off: the set is a time-out, within a bound that
// fits 19200 baud, and the radio was sent it.
void TestRadioStateAnswers::setToASilentRadio() {
    QVERIFY(openWindow({"--model", "IC-7300", "--no-echo"}, "94   -   IC-7300"));
    QCOMPARE(m_sim->send("off"), QStringLiteral("ok"));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(Ask(m_port, "F 7074000\nf\n", 2), (QStringList{"RPRT -5", "14200000"}));
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
}

// With the cable pulled, reads are I/O errors, and the strip's meter shows no reading.
void TestRadioStateAnswers::readsWhileUnplugged() {
    QVERIFY(openWindow({"--model", "IC-7300", "--no-echo"}, "94   -   IC-7300", true));
    QCOMPARE(m_sim->send("smeter S9+40"), QStringLiteral("ok"));
    const auto* signal = m_window->statusStrip().findChild<QProgressBar*>("stripSignal");
    QVERIFY(signal != nullptr);
    QTRY_VERIFY(signal->value() > 0);
    QCOMPARE(Ask(m_port, "f\nl STRENGTH\n", 2).value(0), QStringLiteral("14200000"));
    QCOMPARE(m_sim->send("vanish"), QStringLiteral("ok"));
    QTRY_VERIFY(!m_fixture->session().link().lineDown().empty());
    QCOMPARE(Ask(m_port, "f\nl STRENGTH\nF 7074000\n", 3),
             (QStringList{"RPRT -6", "RPRT -6", "RPRT -6"}));
    QTRY_VERIFY(!signal->isVisible() || signal->value() == signal->minimum());
}

// Switched off, found silent; switched on again, found again without a touch, and the meters go
// on being read.
void TestRadioStateAnswers::radioSwitchedOffAndOn() {
    QVERIFY(openWindow({"--model", "IC-7300", "--no-echo"}, "94   -   IC-7300", true));
    QCOMPARE(m_sim->send("off"), QStringLiteral("ok"));
    Ask(m_port, "F 7074000\n", 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->session().link().radioSilent(), 5000);
    QCOMPARE(Ask(m_port, "f\n", 1), QStringList{"RPRT -5"});
    QCOMPARE(m_sim->send("on"), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->session().radioAnswering(), 10000);
    const qsizetype mark = m_sim->frames().size();
    QTRY_VERIFY_WITH_TIMEOUT(m_sim->receivedHex(mark).contains("FE FE 94 E0 15 02 FD"), 10000);
    QCOMPARE(Ask(m_port, "f\n", 1), QStringList{"14200000"});
}

// The radio refuses: the state stays as it was, the strip names what was refused, and a client
// is told -9.
void TestRadioStateAnswers::refusedSetShownInTheStrip_data() {
    QTest::addColumn<QString>("refuse");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("note");
    QTest::newRow("WFM on a radio without it") << "06 06"
                                               << "WFM button"
                                               << "refused: WFM";
    QTest::newRow("data mode in RTTY") << ""
                                       << "data in RTTY"
                                       << "refused: data mode in RTTY";
    QTest::newRow("a client's WFM") << "06 06"
                                    << "M WFM 0"
                                    << "refused: WFM";
}

void TestRadioStateAnswers::refusedSetShownInTheStrip() {
    QFETCH(QString, refuse);
    QFETCH(QString, operation);
    QFETCH(QString, note);
    QVERIFY(openWindow({"--model", "IC-7300", "--no-echo"}, "94   -   IC-7300"));
    COrvex3Dlg& w = *m_window;
    if (!refuse.isEmpty())
        QCOMPARE(m_sim->send("refuse " + refuse), QStringLiteral("ok"));
    if (operation == "WFM button") {
        QTest::mouseClick(&w.m_rbWfm, Qt::LeftButton);
    } else if (operation == "data in RTTY") {
        QCOMPARE(Ask(m_port, "M RTTY 0\n", 1), QStringList{"RPRT 0"});
        m_fixture->session().setDataMode(true);
    } else {
        QCOMPARE(Ask(m_port, operation.toLatin1() + "\n", 1), QStringList{"RPRT -9"});
    }
    QTRY_COMPARE(StripNote(w), note);
    const QStringList mode = Ask(m_port, "m\n", 2);
    QVERIFY2(mode.value(0) == "USB" || mode.value(0) == "RTTY", qPrintable(mode.join(' ')));
}

// X PKTUSB programs VFO B with its data mode on while the radio is on VFO B, and x reads it.
void TestRadioStateAnswers::dataModeOnVfoB() {
    QVERIFY(openWindow({"--model", "IC-7300", "--no-echo"}, "94   -   IC-7300"));
    // Split on: the IC-7300's VFO B is read as it is, once.
    qsizetype mark = m_sim->frames().size();
    QCOMPARE(Ask(m_port, "S 1 VFOB\n", 1), QStringList{"RPRT 0"});
    QTRY_VERIFY(m_sim->receivedHex(mark).contains("FE FE 94 E0 26 01 FD"));
    Settle(*m_sim);
    mark = m_sim->frames().size();
    QCOMPARE(Ask(m_port, "X PKTUSB -1\nx\n", 3), (QStringList{"RPRT 0", "PKTUSB", "2400"}));
    const QStringList frames = m_sim->receivedHex(mark);
    const qsizetype onB = frames.indexOf("FE FE 94 E0 07 01 FD");
    const qsizetype data = frames.indexOf("FE FE 94 E0 1A 06 01 01 FD");
    const qsizetype backOnA = frames.lastIndexOf("FE FE 94 E0 07 00 FD");
    QVERIFY2(onB >= 0 && data > onB && backOnA > data, qPrintable(frames.join('\n')));
    QCOMPARE(Ask(m_port, "m\n", 1), QStringList{"USB"});
}

// After M PKTUSB the radio's own mode changes (CW, then USB) say no data form until the radio
// says data again: never PKTCW, and USB after CW, as the radio has it.
void TestRadioStateAnswers::modeReportEndsTheDataForm() {
    QVERIFY(openWindow({"--model", "IC-7300", "--no-echo"}, "94   -   IC-7300"));
    QCOMPARE(Ask(m_port, "M PKTUSB -1\nm\n", 3), (QStringList{"RPRT 0", "PKTUSB", "2400"}));
    QCOMPARE(m_sim->send("mode CW"), QStringLiteral("ok"));
    QTRY_COMPARE(Ask(m_port, "m\n", 1), QStringList{"CW"});
    QCOMPARE(m_sim->send("mode USB"), QStringLiteral("ok"));
    QTRY_COMPARE(Ask(m_port, "m\n", 1), QStringList{"USB"});
    Settle(*m_sim);
    QCOMPARE(Ask(m_port, "m\n", 1), QStringList{"USB"});
    QCOMPARE(m_sim->stateFields().value("data"), QStringLiteral("off"));

    // Data turned on at the radio itself: the mode report that follows is read out.
    QCOMPARE(m_sim->send("data on"), QStringLiteral("ok"));
    QCOMPARE(m_sim->send("mode USB"), QStringLiteral("ok"));
    QTRY_COMPARE(Ask(m_port, "m\n", 1), QStringList{"PKTUSB"});
}

QTEST_MAIN(TestRadioStateAnswers)
#include "test_radio_state_answers.moc"
