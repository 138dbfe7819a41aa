// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/civ_decoder.h"

#include "radio/freq_codec.h"
#include "tests/reader/recording_display.h"

#include <QtTest>

#include <array>
#include <random>

namespace {

// "FE FE 00 48 ..." as bytes.
QByteArray Hex(const char* text) {
    // fromHex skips characters that are not hex digits, so spaces may stand anywhere, and two
    // adjacent literals such as "... FD" and "FE ..." join without one and still give two bytes.
    return QByteArray::fromHex(QByteArray(text));
}

QString HexText(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// What the decoder shows for bytes fed after `before`: only the calls the bytes themselves
// cause, whatever `before` left half read.
QStringList CallsAfter(std::uint8_t radio, const QByteArray& before, const QByteArray& bytes) {
    // One decoder takes both pieces, so a frame left half read by the first is still pending when
    // the second arrives. Display and decoder are new for each call, so no run can colour the
    // next.
    RecordingDisplay display;
    CivDecoder decoder(display, display.state, radio);
    decoder.feed(reinterpret_cast<const std::uint8_t*>(before.constData()),
                 static_cast<std::size_t>(before.size()));
    // The first piece may cause calls of its own, since a burst can hold a whole frame by chance.
    // The count taken between the two feeds marks where those end, and mid() keeps what follows.
    const qsizetype already = display.calls().size();
    decoder.feed(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                 static_cast<std::size_t>(bytes.size()));
    return display.calls().mid(already);
}

// Bursts of bytes that are not frames, each a way the line goes wrong.
struct Burst {
    const char* name;
    const char* hex;
};
// The count must grow with the list: more entries than it says do not compile, and fewer would
// leave trailing entries whose two pointers are null.
constexpr std::array<Burst, 14> kBursts{{
    {"one stray byte", "07"},
    {"a stray E0", "E0"},
    {"a lone preamble byte", "FE"},
    {"a stray end of frame", "FD"},
    {"a stray acknowledgement", "FB"},
    {"a stray refusal frame tail", "FA FD"},
    {"preamble and noise", "FE FE 12 34"},
    {"header cut short", "FE FE 00 48 00"},
    {"echo header cut short", "FE FE 48 E0 05"},
    {"report cut short", "FE FE 00 48 00 00 50"},
    {"mode report cut short", "FE FE 00 48 01 05"},
    {"radio switched on mid-frame", "50 52 45 01 FD"},
    {"another controller, no end", "FE FE 48 E1 06 05"},
    {"line noise", "00 FF 7F 80 E0 48 03 FC FC FC"},
}};

// Well-formed frames of both forms for the random test: reports, answers, echoes of the
// program's commands with the radio's acknowledgement, refusal or, radio off, nothing.
class FrameMaker {
    static constexpr std::array<std::uint8_t, 3> kVfoChoices{0x00, 0x01, 0xA0};

  public:
    // The generator is held by reference and shared with the caller, so one seed drives bursts and
    // frames alike. The caller's generator must outlive this object.
    FrameMaker(std::mt19937& random, std::uint8_t radio) : m_random(random), m_radio(radio) {}

    // Returns one frame or a short exchange of two. Each value of pick(8) is as likely as the
    // others, with 7 falling to the default. Frames that should cause calls are mixed with ones
    // that should not, so a decoder that loses its place shows up as a missing or an extra call.
    QByteArray any() {
        switch (pick(8)) {
        case 0:
            return frame(0x00, m_radio, 0x00, frequency());
        case 1:
            return frame(0x00, m_radio, 0x01, mode());
        case 2:
            return frame(0x00, m_radio, 0x01, mode()) + frame(0x00, m_radio, 0x00, frequency());
        case 3:
            return echo({0x03}) + frame(0xE0, m_radio, 0x03, frequency());
        case 4:
            return echo({0x04}) + frame(0xE0, m_radio, 0x04, mode());
        case 5:
            return setCommand() + answer();
        case 6:
            return setCommand();
        default: // another station on the line, with its own five bytes
            // The sender's address runs from 0x10 to 0x3F, and the frequency has five bytes
            // whatever form m_radio uses, so the length here does not come from frequency().
            return frame(0x00, static_cast<std::uint8_t>(0x10 + pick(0x30)), 0x00, bcd(5));
        }
    }

  private:
    // The distribution includes both ends, hence count - 1: pick(3) gives 0, 1 or 2. The count
    // must be at least 1.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

    // Asks the program's own codec for the length, so the frames made here follow the same rule as
    // the decoder for each address.
    bool fourBytes() const { return FrequencyByteCount(m_radio) == kShortFrequencyBytes; }

    // Two decimal digits to a byte: digits 4 and 5 give 4 * 16 + 5 = 69, which is 0x45. The
    // highest byte is 0x99, so the data can never contain a preamble or an end byte.
    QByteArray bcd(int count) {
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes += static_cast<char>(pick(10) * 16 + pick(10));
        return bytes;
    }
    QByteArray frequency() { return bcd(fourBytes() ? 4 : 5); }
    QByteArray mode() {
        // Codes 0 to 6, followed by a second byte of 1 or 2 only on radios with the long frequency
        // form. The short form ends after the code.
        QByteArray bytes(1, static_cast<char>(pick(7)));
        if (!fourBytes())
            bytes += static_cast<char>(1 + pick(2));
        return bytes;
    }

    // Puts the pieces in line order: preamble, receiver, sender, command, data, end. The data goes
    // in unchecked, so callers must keep FE and FD out of it for the frame to count as well
    // formed.
    QByteArray frame(std::uint8_t to, std::uint8_t from, std::uint8_t command,
                     const QByteArray& data) const {
        QByteArray bytes = Hex("FE FE");
        bytes += static_cast<char>(to);
        bytes += static_cast<char>(from);
        bytes += static_cast<char>(command);
        return bytes + data + Hex("FD");
    }
    // The first byte is the command and the rest its data, so the list must not be empty. For
    // radio 0x48, echo({0x06, 0x05}) gives FE FE 48 E0 06 05 FD: the program's own command coming
    // back from the line.
    QByteArray echo(std::initializer_list<std::uint8_t> commandAndData) const {
        QByteArray data;
        for (std::uint8_t byte : commandAndData)
            data += static_cast<char>(byte);
        return frame(m_radio, 0xE0, static_cast<std::uint8_t>(data[0]), data.mid(1));
    }
    QByteArray setCommand() {
        switch (pick(6)) {
        case 0:
            // The echo without data is six bytes long, FE FE, two addresses, 05 and FD. Index 5 is
            // the FD, so the frequency lands between the command and the end byte.
            return echo({0x05}).insert(5, frequency());
        case 1:
            return echo({0x06, static_cast<std::uint8_t>(pick(7))});
        case 2:
            return echo({0x06, static_cast<std::uint8_t>(pick(7)), 0x02});
        case 3:
            return echo({0x07, kVfoChoices[static_cast<std::size_t>(pick(3))]});
        case 4:
            return echo({0x08, static_cast<std::uint8_t>(pick(10) * 16 + pick(10))});
        default:
            return echo({0x0F, static_cast<std::uint8_t>(pick(2))});
        }
    }
    // The radio's verdict on a set, FB or FA with even odds, sent to E0 and without data.
    QByteArray answer() { return frame(0xE0, m_radio, pick(2) == 0 ? 0xFB : 0xFA, {}); }

    std::mt19937& m_random;
    std::uint8_t m_radio;
};

// Noise biased to the bytes the rules look at, with pieces of real frames in it.
QByteArray RandomBurst(std::mt19937& random, FrameMaker& frames) {
    // FE stands twice, so a preamble byte, and with it a false start of a frame, comes up about
    // twice as often as any other entry.
    static constexpr std::array<std::uint8_t, 12> kTelling{0xFE, 0xFE, 0xFD, 0xFB, 0xFA, 0xE0,
                                                           0x00, 0x01, 0x03, 0x04, 0x05, 0x48};
    std::uniform_int_distribution<int> length(1, 40);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray burst;
    const int wanted = length(random);
    // The wanted length is a lower bound: a piece of a frame is added whole, so the burst may end
    // up longer than 40 bytes.
    while (burst.size() < wanted) {
        // Of the ten values, 0 to 3 give any byte, 4 to 7 a telling one, 8 the start of a frame
        // and 9 the end of one.
        const int k = kind(random);
        if (k < 4) {
            burst += static_cast<char>(byte(random));
        } else if (k < 8) {
            burst += static_cast<char>(kTelling[static_cast<std::size_t>(byte(random)) % 12]);
        } else {
            // A piece of a frame: its start (cut short) or its end (joined mid-frame).
            const QByteArray frame = frames.any();
            // The cut lies between 1 and size - 1, so the piece is neither empty nor all that
            // any() returned. When any() returned two frames, one of them can still be in the
            // piece complete.
            const auto cut = std::uniform_int_distribution<qsizetype>(1, frame.size() - 1)(random);
            burst += k == 8 ? frame.left(cut) : frame.mid(cut);
        }
    }
    return burst;
}

// randomBursts draws its index from 0 to 12, so that range must change together with this list.
constexpr std::array<std::uint8_t, 13> kRadioAddresses{0x04, 0x1E, 0x26, 0x28, 0x2C, 0x30, 0x38,
                                                       0x3A, 0x3C, 0x3E, 0x44, 0x46, 0x48};

} // namespace

// The reader regains sync: after any burst of bytes that are not frames, the well-formed
// frames that follow give the calls they give on a clean line.
class TestReaderResync : public QObject {
    Q_OBJECT

  private slots:

    void trafficExamples_data();
    void trafficExamples();
    void randomBursts();
};

// Each example is followed by a dial report, which must show whatever came before it.
void TestReaderResync::trafficExamples_data() {
    // The column types must match the QFETCH types exactly, which is why the address is an int
    // here and is narrowed to a byte in the test.
    QTest::addColumn<int>("radio");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("calls");

    // The digits come lowest pair first: 00 50 52 45 01 read backwards is 01 45 52 50 00, or
    // 145525000 Hz. The echoes of 03 and 04 cause no call, and one mode answer causes two, mode
    // and narrow.
    QTest::newRow("answers to RequestFreqAndMode, 145.525 FM")
        << 0x48
        << Hex("FE FE 48 E0 03 FD FE FE E0 48 03 00 50 52 45 01 FD"
               "FE FE 48 E0 04 FD FE FE E0 48 04 05 01 FD")
        << QStringList{"freq [145.525000] 145.525", "mode 1004", "narrow 0"};
    QTest::newRow("SendMode, acknowledged")
        << 0x48 << Hex("FE FE 48 E0 06 05 FD FE FE E0 48 FB FD") << QStringList{};
    // The echo of the set carries the same five bytes as the report after it. Only the frame sent
    // to 00 may show, so a second freq call would mean the echo was taken for a report.
    QTest::newRow("typed 145.5: split off, set frequency, the radio reports")
        << 0x48
        << Hex("FE FE 48 E0 0F 00 FD FE FE E0 48 FB FD"
               "FE FE 48 E0 05 00 00 50 45 01 FD FE FE E0 48 FB FD"
               "FE FE 00 48 00 00 00 50 45 01 FD")
        << QStringList{"freq [145.500000] 145.5"};
    QTest::newRow("two dial reports back to back")
        << 0x48 << Hex("FE FE 00 48 00 00 00 05 07 00 FD FE FE 00 48 00 00 00 25 14 00 FD")
        << QStringList{"freq [007.050000] 7.05", "freq [014.250000] 14.25"};
    // This code brings no mode call, yet the filter byte behind it still counts: 02 gives narrow
    // 1.
    QTest::newRow("mode code 0x07")
        << 0x48 << Hex("FE FE 00 48 01 07 02 FD") << QStringList{"narrow 1"};
    // The FE here is the fourth of five data bytes. The frame still counts as one report and gives
    // one call, with empty text and the number 0.
    QTest::newRow("fe text") << 0x48 << Hex("FE FE 00 48 00 00 00 00 FE E0 FD")
                             << QStringList{"freq [] 0"};
    QTest::newRow("refused, then a report")
        << 0x48 << Hex("FE FE 48 E0 06 09 FD FE FE E0 48 FA FD FE FE 00 48 01 03 02 FD")
        << QStringList{"mode 1006", "narrow 1"};
    QTest::newRow("radio off: echo only")
        << 0x48 << Hex("FE FE 48 E0 06 05 FD FE FE 48 E0 05 00 00 50 45 01 FD") << QStringList{};
    // Four bytes here: 00 00 20 14 read backwards is 14200000 Hz. The mode answer has no filter
    // byte and still gives narrow 0.
    QTest::newRow("IC-735: answers to RequestFreqAndMode")
        << 0x04
        << Hex("FE FE 04 E0 03 FD FE FE E0 04 03 00 00 20 14 FD"
               "FE FE 04 E0 04 FD FE FE E0 04 04 01 FD")
        << QStringList{"freq [014.200000] 14.2", "mode 1001", "narrow 0"};
    QTest::newRow("IC-735: set frequency, acknowledged")
        << 0x04 << Hex("FE FE 04 E0 05 00 00 50 45 FD FE FE E0 04 FB FD") << QStringList{};
    QTest::newRow("IC-735: narrow mode refused")
        << 0x04 << Hex("FE FE 04 E0 06 05 02 FD FE FE E0 04 FA FD") << QStringList{};
    QTest::newRow("IC-735: off, echo only")
        << 0x04 << Hex("FE FE 04 E0 07 01 FD FE FE 04 E0 05 00 00 50 45 FD") << QStringList{};
}

void TestReaderResync::trafficExamples() {
    QFETCH(int, radio);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, calls);
    const auto address = static_cast<std::uint8_t>(radio);
    // The dial report in the radio's own form; both give the same call.
    bytes += radio == kIc735Address ? Hex("FE FE 00 04 00 00 00 05 07 FD")
                                    : Hex("FE FE 00 48 00 00 00 05 07 00 FD");
    calls += "freq [007.050000] 7.05";

    // The clean line comes first, so that a wrong expectation in the row fails here and is not
    // mistaken for lost sync. The added report is sent from 04 or 48, so a row for another radio
    // would need its own.
    QCOMPARE(CallsAfter(address, {}, bytes), calls);
    for (const Burst& burst : kBursts) {
        const QStringList after = CallsAfter(address, Hex(burst.hex), bytes);
        QVERIFY2(after == calls, qPrintable(QStringLiteral("after %1: %2")
                                                .arg(QLatin1String(burst.name))
                                                .arg(after.join(QStringLiteral(", ")))));
    }
}

// Many bursts of random length and content, each followed by a few good frames, every radio.
// Not one good frame may be lost (the promise is that reports are shown again within two).
void TestReaderResync::randomBursts() {
    // A fixed seed repeats the same rounds on each run. The standard leaves the distributions'
    // method to the library, so another library may draw other bytes from the same seed.
    constexpr std::uint32_t kSeed = 20250735;
    constexpr int kRounds = 20000;
    std::mt19937 random(kSeed);
    for (int round = 0; round < kRounds; ++round) {
        const std::uint8_t radio =
            kRadioAddresses[std::uniform_int_distribution<std::size_t>(0, 12)(random)];
        FrameMaker frames(random, radio);
        const QByteArray burst = RandomBurst(random, frames);
        QByteArray good;
        for (int i = std::uniform_int_distribution<int>(1, 4)(random); i > 0; --i)
            good += frames.any();

        // The expected calls are not worked out but taken from the decoder itself on a clean line.
        // An error that alters both runs alike passes here; the fixed examples are what pin down
        // the values.
        const QStringList clean = CallsAfter(radio, {}, good);
        const QStringList after = CallsAfter(radio, burst, good);
        if (after != clean) {
            QFAIL(
                qPrintable(QStringLiteral("seed %1, round %2, radio %3\n  burst: %4\n  good:  %5\n"
                                          "  shown: %6\n  wanted: %7")
                               .arg(kSeed)
                               .arg(round)
                               .arg(radio, 2, 16, QLatin1Char('0'))
                               .arg(HexText(burst), HexText(good), after.join(QStringLiteral(", ")),
                                    clean.join(QStringLiteral(", ")))));
        }
    }
}

// No application object is made: the bytes are fed by direct calls and nothing here needs an event
// loop.
QTEST_APPLESS_MAIN(TestReaderResync)
#include "test_reader_resync.moc"
