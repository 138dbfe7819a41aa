// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/civ_decoder.h"

#include "radio/pending_answers.h"
#include "tests/reader/recording_display.h"

#include <QtTest>

namespace {

// "FE FE 00 48 ..." as bytes.
QByteArray Hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text));
}

const std::uint8_t* Data(const QByteArray& bytes) {
    return reinterpret_cast<const std::uint8_t*>(bytes.constData());
}

QStringList Decode(const QByteArray& stream, std::uint8_t radioAddress = 0x48) {
    RecordingDisplay display;
    CivDecoder decoder(display, display.state, radioAddress);
    decoder.feed(Data(stream), static_cast<std::size_t>(stream.size()));
    return display.calls();
}

// The traffic of a session: answers, echoes, acknowledgements, a refusal, reports by hand,
// a garbled frame and a value that is not BCD.
QByteArray SessionStream() {
    return Hex("FE FE 48 E0 03 FD FE FE E0 48 03 00 50 52 45 01 FD"
               "FE FE 48 E0 04 FD FE FE E0 48 04 05 01 FD"
               "FE FE 48 E0 06 05 FD FE FE E0 48 FB FD"
               "FE FE 00 48 00 00 00 05 07 00 FD"
               "FE FE 48 E0 05 00 00 50 45 01 FD FE FE E0 48 FA FD"
               "FE FE 00 48 01 03 02 FD"
               "AA BB CC DD EE FD"
               "FE FE 00 48 00 00 00 00 FE 14 FD"
               "FE FE 00 48 00 00 FD"
               "FE FE 00 48 00 00 00 25 14 00 FD"
               "FE FE 00 48 01 07 01 FD");
}

// Records, beside the display's calls, the answers paired with what was sent ("answered 05 FA")
// and the long frames ("long 15 02 01 20").
class BusDisplay : public RecordingDisplay {
  public:
    void RadioAnswered(std::uint8_t command, bool accepted) override {
        add(QStringLiteral("answered %1 %2")
                .arg(command, 2, 16, QLatin1Char('0'))
                .arg(accepted ? "FB" : "FA"));
    }
    void ShowLongFrame(std::uint8_t command, std::uint8_t subCommand,
                       std::span<const std::uint8_t> data) override {
        QByteArray bytes;
        bytes.append(char(command)).append(char(subCommand));
        bytes.append(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
        add(QStringLiteral("long ") + QString::fromLatin1(bytes.toHex(' ')));
    }
};

} // namespace

class TestCivDecoder : public QObject {
    Q_OBJECT

  private slots:
    void stream_data();
    void stream();
    void everySplitGivesTheSameCalls();
    void byteByByteGivesTheSameCalls();
    void narrowFlagFollowsFilter();
    void vfoIndicatorFollowsFlag();
    void echoOfReadRequestFollowsRadioAddress();
    void shortForms_data();
    void shortForms();
    void framesFromTheRadioAreCounted_data();
    void framesFromTheRadioAreCounted();
    void refusedFrequencyIsTold_data();
    void refusedFrequencyIsTold();
    void sharedBusAddressing_data();
    void sharedBusAddressing();
};

void TestCivDecoder::stream_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("answers to RequestFreqAndMode")
        << Hex("FE FE 48 E0 03 FD"
               "FE FE E0 48 03 00 50 52 45 01 FD"
               "FE FE 48 E0 04 FD"
               "FE FE E0 48 04 05 01 FD")
        << QStringList{"freq [145.525000] 145.525", "mode 1004", "narrow 0"};
    QTest::newRow("dial report") << Hex("FE FE 00 48 00 00 00 05 07 00 FD")
                                 << QStringList{"freq [007.050000] 7.05"};
    QTest::newRow("reports back to back")
        << Hex("FE FE 00 48 00 00 00 05 07 00 FD FE FE 00 48 00 00 00 25 14 00 FD")
        << QStringList{"freq [007.050000] 7.05", "freq [014.250000] 14.25"};
    QTest::newRow("echo and acknowledgement skipped")
        << Hex("FE FE 48 E0 06 05 FD FE FE E0 48 FB FD FE FE 00 48 00 00 00 05 07 00 FD")
        << QStringList{"freq [007.050000] 7.05"};
    QTest::newRow("frequency echo and acknowledgement skipped")
        << Hex("FE FE 48 E0 05 00 00 50 45 01 FD FE FE E0 48 FB FD") << QStringList{};
    QTest::newRow("refusal ends the skip")
        << Hex("FE FE 48 E0 05 00 00 50 45 01 FD FE FE E0 48 FA FD"
               "FE FE 00 48 00 00 00 05 07 00 FD")
        << QStringList{"freq [007.050000] 7.05"};
    QTest::newRow("refused, then acknowledged")
        << Hex("FE FE 48 E0 06 09 FD FE FE E0 48 FA FD"
               "FE FE 00 48 01 03 01 FD"
               "FE FE 48 E0 06 03 FD FE FE E0 48 FB FD"
               "FE FE 00 48 00 00 00 25 14 00 FD")
        << QStringList{"mode 1006", "narrow 0", "freq [014.250000] 14.25"};
    QTest::newRow("report between echo and acknowledgement is shown")
        << Hex("FE FE 48 E0 06 05 FD FE FE 00 48 00 00 00 05 07 00 FD FE FE E0 48 FB FD")
        << QStringList{"freq [007.050000] 7.05"};
    QTest::newRow("echo only, the radio being off")
        << Hex("FE FE 48 E0 06 05 FD FE FE 48 E0 05 00 00 50 45 01 FD"
               "FE FE 00 48 00 00 00 05 07 00 FD")
        << QStringList{"freq [007.050000] 7.05"};
    QTest::newRow("read-request echo cut short by the next echo")
        << Hex("FE FE 48 E0 03 FB FE FE 48 E0 06 FD FE FE 00 48 00 00 00 05 07 00 FD")
        << QStringList{"freq [007.050000] 7.05"};
    QTest::newRow("mode code 0x07 sets only the Narrow box")
        << Hex("FE FE 00 48 01 07 02 FD") << QStringList{"narrow 1"};
    QTest::newRow("every mode code")
        << Hex("FE FE 00 48 01 00 01 FD FE FE 00 48 01 01 01 FD FE FE 00 48 01 02 01 FD"
               "FE FE 00 48 01 03 01 FD FE FE 00 48 01 04 01 FD FE FE 00 48 01 05 01 FD"
               "FE FE 00 48 01 06 02 FD")
        << QStringList{"mode 1002", "narrow 0",  "mode 1001", "narrow 0",  "mode 1003",
                       "narrow 0",  "mode 1006", "narrow 0",  "mode 1007", "narrow 0",
                       "mode 1004", "narrow 0",  "mode 1005", "narrow 1"};
    QTest::newRow("fe text shows nothing, value still stored")
        << Hex("FE FE 00 48 00 00 00 00 FE 14 FD") << QStringList{"freq [] 14"};
    QTest::newRow("fe text of the Part")
        << Hex("FE FE 00 48 00 00 00 00 FE E0 FD") << QStringList{"freq [] 0"};
    QTest::newRow("all zero") << Hex("FE FE 00 48 00 00 00 00 00 00 FD")
                              << QStringList{"freq [000.000000] 0"};
    QTest::newRow("report of another station")
        << Hex("FE FE 00 58 00 00 00 50 45 01 FD") << QStringList{"freq [145.500000] 145.5"};
    QTest::newRow("garbage, then good frames")
        << Hex("AA BB CC DD EE 11 22 FD"
               "FE FE 00 48 00 00 00 05 07 00 FD FE FE 00 48 01 05 02 FD")
        << QStringList{"freq [007.050000] 7.05", "mode 1004", "narrow 1"};
    QTest::newRow("garbage before a preamble is dropped")
        << Hex("01 02 03 FE FE 00 48 00 00 00 05 07 00 FD FE FE 00 48 00 00 00 25 14 00 FD")
        << QStringList{"freq [007.050000] 7.05", "freq [014.250000] 14.25"};
    QTest::newRow("stray byte before an answer")
        << Hex("07 FE FE E0 48 03 00 50 52 45 01 FD FE FE 00 48 00 00 00 05 07 00 FD")
        << QStringList{"freq [145.525000] 145.525", "freq [007.050000] 7.05"};
    QTest::newRow("frame cut short by its 0xFD is not shown")
        << Hex("FE FE 00 48 00 00 FD"
               "FE FE 00 48 00 00 00 05 07 00 FD"
               "FE FE 00 48 00 00 00 25 14 00 FD")
        << QStringList{"freq [007.050000] 7.05", "freq [014.250000] 14.25"};
    QTest::newRow("frame cut short by a preamble is not shown")
        << Hex("FE FE 00 48 00 00 50 FE FE 00 48 00 00 00 05 07 00 FD")
        << QStringList{"freq [007.050000] 7.05"};
    QTest::newRow("header cut short by its 0xFD")
        << Hex("FE FE 48 FD FE FE 00 48 00 00 00 05 07 00 FD")
        << QStringList{"freq [007.050000] 7.05"};
    QTest::newRow("three preamble bytes")
        << Hex("FE FE FE 00 48 00 00 00 05 07 00 FD") << QStringList{"freq [007.050000] 7.05"};
    QTest::newRow("three frequency bytes are not shown")
        << Hex("FE FE 00 48 00 00 05 07 FD FE FE 00 48 01 05 01 FD")
        << QStringList{"mode 1004", "narrow 0"};
    QTest::newRow("six frequency bytes are not shown")
        << Hex("FE FE 00 48 00 00 00 05 07 00 00 FD FE FE 00 48 01 05 01 FD")
        << QStringList{"mode 1004", "narrow 0"};
    QTest::newRow("mode frame without data is not shown")
        << Hex("FE FE 00 48 01 FD FE FE 00 48 00 00 00 05 07 00 FD")
        << QStringList{"freq [007.050000] 7.05"};
    QTest::newRow("mode frame of three bytes is not shown")
        << Hex("FE FE 00 48 01 05 01 00 FD FE FE 00 48 00 00 00 05 07 00 FD")
        << QStringList{"freq [007.050000] 7.05"};
    QTest::newRow("nothing but a header") << Hex("FE FE 00 48 00") << QStringList{};
}

void TestCivDecoder::stream() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, calls);
    QCOMPARE(Decode(bytes), calls);
}

void TestCivDecoder::everySplitGivesTheSameCalls() {
    const QByteArray stream = SessionStream();
    const QStringList whole = Decode(stream);
    QCOMPARE(whole.size(), 9);
    for (qsizetype first = 0; first <= stream.size(); ++first) {
        for (qsizetype second = first; second <= stream.size(); ++second) {
            RecordingDisplay display;
            CivDecoder decoder(display, display.state, 0x48);
            decoder.feed(Data(stream), static_cast<std::size_t>(first));
            decoder.feed(Data(stream) + first, static_cast<std::size_t>(second - first));
            decoder.feed(Data(stream) + second, static_cast<std::size_t>(stream.size() - second));
            if (display.calls() != whole)
                QFAIL(qPrintable(QStringLiteral("split at %1 and %2").arg(first).arg(second)));
        }
    }
}

void TestCivDecoder::byteByByteGivesTheSameCalls() {
    const QByteArray stream = SessionStream();
    RecordingDisplay display;
    CivDecoder decoder(display, display.state, 0x48);
    for (qsizetype i = 0; i < stream.size(); ++i)
        decoder.feed(Data(stream) + i, 1);
    QCOMPARE(display.calls(), Decode(stream));
}

void TestCivDecoder::narrowFlagFollowsFilter() {
    RecordingDisplay display;
    CivDecoder decoder(display, display.state, 0x48);
    const QByteArray narrow = Hex("FE FE 00 48 01 05 02 FD");
    decoder.feed(Data(narrow), static_cast<std::size_t>(narrow.size()));
    QCOMPARE(display.state.narrow, true);
    const QByteArray other = Hex("FE FE 00 48 01 07 03 FD");
    decoder.feed(Data(other), static_cast<std::size_t>(other.size()));
    QCOMPARE(display.state.narrow, false);
}

void TestCivDecoder::vfoIndicatorFollowsFlag() {
    RecordingDisplay display;
    CivDecoder decoder(display, display.state, 0x48);
    decoder.followVfoFlag();
    QCOMPARE(display.calls(), QStringList{});
    display.state.vfoB = true;
    display.state.vfoB = false;
    decoder.followVfoFlag();
    QCOMPARE(display.calls(), QStringList{});
    display.state.vfoB = true;
    decoder.followVfoFlag();
    decoder.followVfoFlag();
    display.state.vfoB = false;
    decoder.followVfoFlag();
    QCOMPARE(display.calls(), (QStringList{"vfo 1", "vfo 0"}));
}

void TestCivDecoder::echoOfReadRequestFollowsRadioAddress() {
    // With the radio at 0x58 the echo of a read request to 0x48 is some other command of the
    // controller, skipped through the radio's answer.
    QCOMPARE(
        Decode(Hex("FE FE 48 E0 03 FD FE FE 58 E1 03 FD FE FE E0 58 03 00 00 25 14 00 FD"), 0x58),
        QStringList{"freq [014.250000] 14.25"});
}

// What the link takes as a sign of life: every frame from the radio's address (answers,
// acknowledgements, refusals, reports, even one with bad data), never an echo of the program's
// own frames, another radio's, or a frame cut short before its command.
void TestCivDecoder::framesFromTheRadioAreCounted_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("frames");

    QTest::newRow("a session") << SessionStream() << 10;
    QTest::newRow("echoes only: a radio switched off")
        << Hex("FE FE 48 E0 03 FD FE FE 48 E0 04 FD FE FE 48 E0 06 05 FD") << 0;
    QTest::newRow("another radio on the bus") << Hex("FE FE 00 58 00 00 00 25 14 00 FD") << 0;
    QTest::newRow("cut short before its command") << Hex("FE FE E0 48 FD") << 0;
    QTest::newRow("noise") << Hex("AA BB CC FD 00 48 FD") << 0;
}

void TestCivDecoder::framesFromTheRadioAreCounted() {
    QFETCH(QByteArray, stream);
    QFETCH(int, frames);
    RecordingDisplay display;
    CivDecoder decoder(display, display.state, 0x48);
    QCOMPARE(decoder.framesFromRadio(), std::size_t(0));
    decoder.feed(Data(stream), static_cast<std::size_t>(stream.size()));
    QCOMPARE(int(decoder.framesFromRadio()), frames);
}

// The IC-735's frames: four frequency bytes, no filter byte. The same text and value as a
// five-byte radio on that frequency.
void TestCivDecoder::shortForms_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("dial report") << Hex("FE FE 00 04 00 00 00 05 07 FD")
                                 << QStringList{"freq [007.050000] 7.05"};
    QTest::newRow("answers to RequestFreqAndMode")
        << Hex("FE FE 04 E0 03 FD FE FE E0 04 03 00 50 52 45 FD"
               "FE FE 04 E0 04 FD FE FE E0 04 04 05 FD")
        << QStringList{"freq [045.525000] 45.525", "mode 1004", "narrow 0"};
    QTest::newRow("top digits of the four bytes")
        << Hex("FE FE 00 04 00 00 00 99 99 FD") << QStringList{"freq [099.990000] 99.99"};
    QTest::newRow("lowest") << Hex("FE FE 00 04 00 00 00 03 00 FD")
                            << QStringList{"freq [000.030000] 0.03"};
    QTest::newRow("not BCD") << Hex("FE FE 00 04 00 00 00 00 4A FD")
                             << QStringList{"freq [04a.000000] 4"};
    QTest::newRow("mode report without filter byte is normal")
        << Hex("FE FE 00 04 01 05 02 FD FE FE 00 04 01 03 FD")
        << QStringList{"mode 1004", "narrow 1", "mode 1006", "narrow 0"};
    QTest::newRow("unknown mode code without filter byte")
        << Hex("FE FE 00 04 01 07 FD") << QStringList{"narrow 0"};
    QTest::newRow("ten-byte set-frequency echo and acknowledgement")
        << Hex("FE FE 04 E0 05 00 00 05 07 FD FE FE E0 04 FB FD FE FE 00 04 00 00 00 25 14 FD")
        << QStringList{"freq [014.250000] 14.25"};
    QTest::newRow("refused, then a report")
        << Hex("FE FE 04 E0 06 05 02 FD FE FE E0 04 FA FD FE FE 00 04 01 05 FD")
        << QStringList{"mode 1004", "narrow 0"};
    QTest::newRow("both forms on one line")
        << Hex("FE FE 00 04 00 00 00 05 07 FD FE FE 00 48 00 00 00 50 45 01 FD")
        << QStringList{"freq [007.050000] 7.05", "freq [145.500000] 145.5"};
}

void TestCivDecoder::shortForms() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, calls);
    QCOMPARE(Decode(bytes, 0x04), calls);
}

// The commands noted as sent, then the line: an FA is told only when it answers a set-frequency
// frame, with the echo on the line or without it.
void TestCivDecoder::refusedFrequencyIsTold_data() {
    QTest::addColumn<QByteArray>("sent"); // command bytes, oldest first
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("frequency refused, no echo")
        << Hex("05") << Hex("FE FE E0 A2 FA FD") << QStringList{"refused"};
    QTest::newRow("frequency refused after its echo")
        << Hex("05") << Hex("FE FE A2 E0 05 00 00 00 00 02 FD FE FE E0 A2 FA FD")
        << QStringList{"refused"};
    QTest::newRow("frequency taken") << Hex("05") << Hex("FE FE E0 A2 FB FD") << QStringList{};
    QTest::newRow("mode refused") << Hex("06") << Hex("FE FE E0 A2 FA FD") << QStringList{};
    QTest::newRow("second of two refused")
        << Hex("07 05") << Hex("FE FE E0 A2 FB FD FE FE E0 A2 FA FD") << QStringList{"refused"};
    QTest::newRow("first of two refused")
        << Hex("05 05") << Hex("FE FE E0 A2 FA FD FE FE E0 A2 FB FD") << QStringList{"refused"};
    QTest::newRow("after a read's answer")
        << Hex("03 05") << Hex("FE FE E0 A2 03 00 00 30 45 01 FD FE FE E0 A2 FA FD")
        << QStringList{"freq [145.300000] 145.3", "refused"};
    QTest::newRow("a report in between")
        << Hex("05") << Hex("FE FE 00 A2 00 00 00 30 45 01 FD FE FE E0 A2 FA FD")
        << QStringList{"freq [145.300000] 145.3", "refused"};
    QTest::newRow("nothing sent") << Hex("") << Hex("FE FE E0 A2 FA FD") << QStringList{};
    QTest::newRow("another controller's refusal")
        << Hex("05") << Hex("FE FE E2 A2 FA FD") << QStringList{};
}

void TestCivDecoder::refusedFrequencyIsTold() {
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, calls);

    PendingAnswers pending;
    for (const char command : sent)
        pending.noteSent(static_cast<std::uint8_t>(command));
    RecordingDisplay display;
    CivDecoder decoder(display, display.state, 0xA2, &pending);
    decoder.feed(Data(bytes), static_cast<std::size_t>(bytes.size()));
    QCOMPARE(display.calls(), calls);
}

// What a bus shared with another controller (E1) and another radio (98) carries, with this
// program (E0) on an IC-7300 (94) that owes answers for what was sent: the radio's reports are
// shown whoever they are addressed to, but only an answer from the radio to this program pairs
// with what it sent, counts as an answer, or tells a refusal.
void TestCivDecoder::sharedBusAddressing_data() {
    QTest::addColumn<QByteArray>("sent"); // command bytes noted as sent, oldest first
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QByteArray>("owed"); // of what was sent, what is still owed an answer
    QTest::addColumn<int>("fromRadio");
    QTest::addColumn<int>("frequencyAnswers");

    // Reports for another controller: the radio's own state, shown; no answer of ours.
    QTest::newRow("frequency report for another controller")
        << Hex("03") << Hex("FE FE E1 94 00 00 40 07 14 00 FD")
        << QStringList{"freq [014.074000] 14.074"} << Hex("03") << 1 << 0;
    QTest::newRow("mode report for another controller")
        << Hex("04") << Hex("FE FE E1 94 01 03 02 FD") << QStringList{"mode 1006", "narrow 1"}
        << Hex("04") << 1 << 0;
    // Answers to another controller: shown where they carry the radio's state, never taken as
    // the answer to this program's frames.
    QTest::newRow("frequency answer to another controller")
        << Hex("03") << Hex("FE FE E1 94 03 00 40 07 14 00 FD")
        << QStringList{"freq [014.074000] 14.074"} << Hex("03") << 1 << 0;
    QTest::newRow("acknowledgement to another controller")
        << Hex("06") << Hex("FE FE E1 94 FB FD") << QStringList{} << Hex("06") << 1 << 0;
    QTest::newRow("refusal to another controller")
        << Hex("05") << Hex("FE FE E1 94 FA FD") << QStringList{} << Hex("05") << 1 << 0;
    QTest::newRow("meter answer to another controller")
        << Hex("15") << Hex("FE FE E1 94 15 02 01 20 FD") << QStringList{"long 15 02 01 20"}
        << Hex("15") << 1 << 0;
    QTest::newRow("another controller's frames to the radio")
        << Hex("03")
        << Hex("FE FE 94 E1 03 FD FE FE 94 E1 05 00 00 10 14 00 FD FE FE 94 E1 15 02 FD")
        << QStringList{} << Hex("03") << 0 << 0;
    // Broadcasts: shown, from the radio, no answer.
    QTest::newRow("broadcast frequency report")
        << Hex("03") << Hex("FE FE 00 94 00 00 40 07 14 00 FD")
        << QStringList{"freq [014.074000] 14.074"} << Hex("03") << 1 << 0;
    QTest::newRow("broadcast mode report")
        << Hex("") << Hex("FE FE 00 94 01 05 01 FD") << QStringList{"mode 1004", "narrow 0"}
        << Hex("") << 1 << 0;
    // This program's own echo: skipped, nothing taken off.
    QTest::newRow("own echo of a read")
        << Hex("03") << Hex("FE FE 94 E0 03 FD") << QStringList{} << Hex("03") << 0 << 0;
    QTest::newRow("own echo of a set frequency")
        << Hex("05") << Hex("FE FE 94 E0 05 00 00 10 14 00 FD") << QStringList{} << Hex("05") << 0
        << 0;
    QTest::newRow("own echo of a meter read")
        << Hex("15") << Hex("FE FE 94 E0 15 02 FD") << QStringList{} << Hex("15") << 0 << 0;
    // The radio's answers to this program, for comparison: paired and counted.
    QTest::newRow("frequency answer to this program")
        << Hex("03") << Hex("FE FE 94 E0 03 FD FE FE E0 94 03 00 40 07 14 00 FD")
        << QStringList{"freq [014.074000] 14.074"} << Hex("") << 1 << 1;
    QTest::newRow("refusal to this program")
        << Hex("05") << Hex("FE FE E0 94 FA FD") << QStringList{"refused", "answered 05 FA"}
        << Hex("") << 1 << 0;
    QTest::newRow("meter answer to this program")
        << Hex("15") << Hex("FE FE E0 94 15 02 01 20 FD") << QStringList{"long 15 02 01 20"}
        << Hex("") << 1 << 0;
    // A radio at another address: its reports are shown as the radio's own always were, but
    // nothing of it counts as this radio speaking or answers this program, not even when it
    // answers the controller address this program uses.
    QTest::newRow("another radio's report")
        << Hex("03") << Hex("FE FE 00 98 00 00 00 10 14 00 FD")
        << QStringList{"freq [014.100000] 14.1"} << Hex("03") << 0 << 0;
    QTest::newRow("another radio answers E0")
        << Hex("03") << Hex("FE FE E0 98 03 00 00 10 14 00 FD")
        << QStringList{"freq [014.100000] 14.1"} << Hex("03") << 0 << 0;
    QTest::newRow("another radio refuses E0")
        << Hex("05") << Hex("FE FE E0 98 FA FD") << QStringList{} << Hex("05") << 0 << 0;
    QTest::newRow("another radio's meter answer")
        << Hex("15") << Hex("FE FE E0 98 15 02 01 20 FD") << QStringList{} << Hex("15") << 0 << 0;
}

void TestCivDecoder::sharedBusAddressing() {
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, calls);
    QFETCH(QByteArray, owed);
    QFETCH(int, fromRadio);
    QFETCH(int, frequencyAnswers);

    PendingAnswers pending;
    for (const char command : sent)
        pending.noteSent(static_cast<std::uint8_t>(command), command != 0x05 && command != 0x06);
    BusDisplay display;
    CivDecoder decoder(display, display.state, 0x94, &pending);
    decoder.feed(Data(bytes), static_cast<std::size_t>(bytes.size()));
    QCOMPARE(display.calls(), calls);
    QByteArray stillOwed;
    for (const char command : sent) {
        if (pending.owes(static_cast<std::uint8_t>(command)))
            stillOwed.append(command);
    }
    QCOMPARE(stillOwed.toHex(' '), owed.toHex(' '));
    QCOMPARE(int(decoder.framesFromRadio()), fromRadio);
    QCOMPARE(int(display.state.frequencyAnswers), frequencyAnswers);
}

QTEST_APPLESS_MAIN(TestCivDecoder)
#include "test_civ_decoder.moc"
