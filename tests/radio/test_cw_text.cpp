// SPDX-License-Identifier: GPL-3.0-or-later
// Morse text: what the radios key, how a message is cut into 17 frames, how long it lasts at a
// speed, and the keyer speed's coding in level 14 0C.
#include "radio/cw_text.h"

#include <QtTest>

#include <string>
#include <vector>

class TestCwText : public QObject {
    Q_OBJECT
  private slots:
    void problems_data();
    void problems();
    void frames_data();
    void frames();
    void duration();
    void speedLevels_data();
    void speedLevels();
};

void TestCwText::problems_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem");
    QTest::newRow("letters, digits, blanks") << QByteArray("CQ cq 599 DE K1ABC") << QString();
    QTest::newRow("every mark") << QByteArray("/?.-,:'()=+\"@ ^AR") << QString();
    QTest::newRow("1024 characters") << QByteArray(1024, 'E') << QString();
    QTest::newRow("1025 characters")
        << QByteArray(1025, 'E') << "CW: a message is at most 1024 characters";
    QTest::newRow("tilde named") << QByteArray("CQ ~ TEST") << "CW: '~' cannot be sent";
    QTest::newRow("the first of several") << QByteArray("A!B#") << "CW: '!' cannot be sent";
    QTest::newRow("underscore") << QByteArray("K1_ABC") << "CW: '_' cannot be sent";
    QTest::newRow("a tab as a byte") << QByteArray("A\tB") << "CW: the byte 0x09 cannot be sent";
    QTest::newRow("UTF-8 as a byte")
        << QByteArray("\xC3\xA9") << "CW: the byte 0xC3 cannot be sent";
}

void TestCwText::problems() {
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    QCOMPARE(QString::fromStdString(CwTextProblem(text.toStdString())), problem);
}

void TestCwText::frames_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("frames");
    const QString thirty(30, 'E');
    QTest::newRow("short") << "CQ TEST" << QStringList{"CQ TEST"};
    QTest::newRow("thirty") << thirty << QStringList{thirty};
    QTest::newRow("thirty-one") << thirty + "T" << QStringList{thirty, "T"};
    QTest::newRow("sixty-five") << thirty + thirty + "12345"
                                << QStringList{thirty, thirty, "12345"};
    // A ^ and the two characters it joins stay in one frame.
    QTest::newRow("^ last of thirty")
        << QString(29, 'E') + "^AR" << QStringList{QString(29, 'E'), "^AR"};
    QTest::newRow("^ before the last")
        << QString(28, 'E') + "^ARK" << QStringList{QString(28, 'E'), "^ARK"};
    QTest::newRow("^ whole at the end")
        << QString(27, 'E') + "^AR" + "K" << QStringList{QString(27, 'E') + "^AR", "K"};
    QTest::newRow("empty") << QString() << QStringList{};
}

void TestCwText::frames() {
    QFETCH(QString, text);
    QFETCH(QStringList, frames);
    QStringList got;
    for (const std::string& frame : SplitCwFrames(text.toStdString()))
        got << QString::fromStdString(frame);
    QCOMPARE(got, frames);
}

// "PARIS " takes a minute over the speed: six characters, 50 dot lengths.
void TestCwText::duration() {
    QCOMPARE(CwDuration("PARIS ", 1 * 20), std::chrono::milliseconds(3000));
    QCOMPARE(CwDuration("PARIS ", 12), std::chrono::milliseconds(5000));
    QCOMPARE(CwDuration("^AR", 20), std::chrono::milliseconds(1000)); // the ^ takes none
    QCOMPARE(CwDuration("E", 2), CwDuration("E", 6));                 // held to the keyer's range
    QCOMPARE(CwCharactersKeyedIn("CQ TEST", std::chrono::milliseconds(0), 20), std::size_t(0));
    QCOMPARE(CwCharactersKeyedIn("CQ TEST", std::chrono::milliseconds(1499), 20), std::size_t(2));
    QCOMPARE(CwCharactersKeyedIn("CQ TEST", std::chrono::milliseconds(1500), 20), std::size_t(3));
    QCOMPARE(CwCharactersKeyedIn("^AR K", std::chrono::milliseconds(500), 20), std::size_t(2));
    QCOMPARE(CwCharactersKeyedIn("CQ", std::chrono::seconds(60), 20), std::size_t(2));
}

// Hamlib spreads 0 to 255 evenly over 6 to 48 words per minute, and rounds.
void TestCwText::speedLevels_data() {
    QTest::addColumn<int>("wpm");
    QTest::addColumn<int>("level");
    QTest::newRow("slowest") << 6 << 0;
    QTest::newRow("20") << 20 << 85;
    QTest::newRow("25") << 25 << 115;
    QTest::newRow("30") << 30 << 146;
    QTest::newRow("fastest") << 48 << 255;
}

void TestCwText::speedLevels() {
    QFETCH(int, wpm);
    QFETCH(int, level);
    QCOMPARE(KeyerLevelForWpm(wpm), level);
    QCOMPARE(WpmForKeyerLevel(level), wpm);
    QCOMPARE(KeyerLevelForWpm(5), 0);
    QCOMPARE(KeyerLevelForWpm(60), 255);
    // Every level reads as a speed in range whose level is within one step of it.
    for (int raw = 0; raw <= 255; ++raw)
        QVERIFY(std::abs(KeyerLevelForWpm(WpmForKeyerLevel(raw)) - raw) <= 3);
}

QTEST_APPLESS_MAIN(TestCwText)
#include "test_cw_text.moc"
