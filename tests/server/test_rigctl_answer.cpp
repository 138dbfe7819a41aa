// SPDX-License-Identifier: GPL-3.0-or-later
// The rigctld protocol without a network: one line in, the answer and the radio's actions out.

#include "radio/modes.h"
#include "server/rigctl_answer.h"
#include "tests/server/fake_rig.h"

#include <QTest>

Q_DECLARE_METATYPE(std::string)

class TestRigctlAnswer : public QObject {
    Q_OBJECT

  private slots:
    void answers_data();
    void answers();
    void parsesCommands_data();
    void parsesCommands();
    void frequencyOutsideTheBands_data();
    void frequencyOutsideTheBands();
    void unknownRadioStateAnswers();
    void powerStatusIsTheRadios_data();
    void powerStatusIsTheRadios();
    void dumpStateShape();
    void everyCommandHasAShortOrLongName();
};

void TestRigctlAnswer::answers_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("actions");
    const QStringList none;

    // Gets, plain and extended; VFO B is on LSB.
    QTest::newRow("f") << QByteArray("f") << QByteArray("14074000\n") << none;
    QTest::newRow("long get_freq") << QByteArray("\\get_freq") << QByteArray("14074000\n") << none;
    QTest::newRow("+f") << QByteArray("+f")
                        << QByteArray("get_freq:\nFrequency: 14074000\nRPRT 0\n") << none;
    QTest::newRow("+ long") << QByteArray("+\\get_freq")
                            << QByteArray("get_freq:\nFrequency: 14074000\nRPRT 0\n") << none;
    QTest::newRow(";f one line") << QByteArray(";f")
                                 << QByteArray("get_freq:;Frequency: 14074000;RPRT 0\n") << none;
    QTest::newRow("|m") << QByteArray("|m")
                        << QByteArray("get_mode:|Mode: USB|Passband: 2400|RPRT 0\n") << none;
    QTest::newRow("m") << QByteArray("m") << QByteArray("USB\n2400\n") << none;
    QTest::newRow("+m") << QByteArray("+m")
                        << QByteArray("get_mode:\nMode: USB\nPassband: 2400\nRPRT 0\n") << none;
    QTest::newRow("v") << QByteArray("v") << QByteArray("VFOA\n") << none;
    QTest::newRow("+v") << QByteArray("+v") << QByteArray("get_vfo:\nVFO: VFOA\nRPRT 0\n") << none;
    QTest::newRow("s") << QByteArray("s") << QByteArray("0\nVFOA\n") << none;
    QTest::newRow("+s") << QByteArray("+s")
                        << QByteArray("get_split_vfo:\nSplit: 0\nTX VFO: VFOA\nRPRT 0\n") << none;
    QTest::newRow("i") << QByteArray("i") << QByteArray("14076000\n") << none;
    QTest::newRow("+i") << QByteArray("+i")
                        << QByteArray("get_split_freq:\nTX Frequency: 14076000\nRPRT 0\n") << none;
    QTest::newRow("x") << QByteArray("x") << QByteArray("LSB\n2400\n") << none;
    QTest::newRow("+x") << QByteArray("+x")
                        << QByteArray("get_split_mode:\nTX Mode: LSB\nTX Passband: 2400\nRPRT 0\n")
                        << none;
    QTest::newRow("t: never transmitting") << QByteArray("t") << QByteArray("0\n") << none;
    QTest::newRow("+t") << QByteArray("+t") << QByteArray("get_ptt:\nPTT: 0\nRPRT 0\n") << none;
    QTest::newRow("e") << QByteArray("e") << QByteArray("1\n") << none;
    QTest::newRow("+e") << QByteArray("+e") << QByteArray("get_mem:\nMemory#: 1\nRPRT 0\n") << none;
    QTest::newRow("powerstat") << QByteArray("\\get_powerstat") << QByteArray("1\n") << none;
    QTest::newRow("+powerstat") << QByteArray("+\\get_powerstat")
                                << QByteArray("get_powerstat:\nPower Status: 1\nRPRT 0\n") << none;
    QTest::newRow("lock mode, with its result as rigctld sends it")
        << QByteArray("\\get_lock_mode") << QByteArray("0\nRPRT 0\n") << none;
    QTest::newRow("+lock mode") << QByteArray("+\\get_lock_mode")
                                << QByteArray("get_lock_mode:\nLocked: 0\nRPRT 0\n") << none;
    // Either VFO, read without selecting it.
    QTest::newRow("f VFOB") << QByteArray("f VFOB") << QByteArray("14076000\n") << none;
    QTest::newRow("f Sub") << QByteArray("f Sub") << QByteArray("14076000\n") << none;
    QTest::newRow("f VFOA") << QByteArray("f VFOA") << QByteArray("14074000\n") << none;
    QTest::newRow("m VFOB") << QByteArray("m VFOB") << QByteArray("LSB\n2400\n") << none;
    QTest::newRow("+f VFOB") << QByteArray("+f VFOB")
                             << QByteArray("get_freq: VFOB\nFrequency: 14076000\nRPRT 0\n") << none;
    QTest::newRow("vfo info B") << QByteArray("\\get_vfo_info VFOB")
                                << QByteArray("14076000\nLSB\n2400\n0\n0\n") << none;
    QTest::newRow("+vfo info A")
        << QByteArray("+\\get_vfo_info VFOA")
        << QByteArray("get_vfo_info: VFOA\nFreq: 14074000\nMode: USB\nWidth: 2400\nSplit: 0\n"
                      "SatMode: 0\nRPRT 0\n")
        << none;
    QTest::newRow("vfo info missing")
        << QByteArray("\\get_vfo_info") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("fmv stacked") << QByteArray("fmv") << QByteArray("14074000\nUSB\n2400\nVFOA\n")
                                 << none;
    QTest::newRow("+fmv: the prefix is the first one's")
        << QByteArray("+fmv")
        << QByteArray("get_freq:\nFrequency: 14074000\nRPRT 0\nUSB\n2400\nVFOA\n") << none;
    QTest::newRow("stream_caps refused")
        << QByteArray("+\\stream_caps") << QByteArray("RPRT -4\n") << none;
    QTest::newRow("chk_vfo") << QByteArray("\\chk_vfo") << QByteArray("0\n") << none;
    QTest::newRow("+chk_vfo") << QByteArray("+\\chk_vfo") << QByteArray("ChkVFO: 0\n") << none;

    // Sets.
    QTest::newRow("F") << QByteArray("F 7074000") << QByteArray("RPRT 0\n")
                       << QStringList{"setFrequency 7074000"};
    QTest::newRow("F with decimals, as NET rigctl sends it")
        << QByteArray("F 7074000.000000") << QByteArray("RPRT 0\n")
        << QStringList{"setFrequency 7074000"};
    QTest::newRow("F rounds to the hertz") << QByteArray("F 7074000.6") << QByteArray("RPRT 0\n")
                                           << QStringList{"setFrequency 7074001"};
    QTest::newRow("F exponent") << QByteArray("F 1.4e7") << QByteArray("RPRT 0\n")
                                << QStringList{"setFrequency 14000000"};
    QTest::newRow("+F") << QByteArray("+F 7074000") << QByteArray("set_freq: 7074000\nRPRT 0\n")
                        << QStringList{"setFrequency 7074000"};
    QTest::newRow("long set_freq") << QByteArray("\\set_freq 7074000") << QByteArray("RPRT 0\n")
                                   << QStringList{"setFrequency 7074000"};
    QTest::newRow("F lowest") << QByteArray("F 30000") << QByteArray("RPRT 0\n")
                              << QStringList{"setFrequency 30000"};
    QTest::newRow("F highest") << QByteArray("F 200000000") << QByteArray("RPRT 0\n")
                               << QStringList{"setFrequency 200000000"};
    QTest::newRow("M USB normal") << QByteArray("M USB 0") << QByteArray("RPRT 0\n")
                                  << QStringList{"setMode 0"};
    QTest::newRow("M CW 500 narrow")
        << QByteArray("M CW 500") << QByteArray("RPRT 0\n") << QStringList{"setMode 5 narrow"};
    QTest::newRow("M CW 2400 normal")
        << QByteArray("M CW 2400") << QByteArray("RPRT 0\n") << QStringList{"setMode 5"};
    QTest::newRow("M wider than normal")
        << QByteArray("M FM 20000") << QByteArray("RPRT 0\n") << QStringList{"setMode 3"};
    QTest::newRow("M keep filter")
        << QByteArray("M LSB -1") << QByteArray("RPRT 0\n") << QStringList{"setMode 1"};
    QTest::newRow("+M") << QByteArray("+M RTTY 300") << QByteArray("set_mode: RTTY 300\nRPRT 0\n")
                        << QStringList{"setMode 6 narrow"};
    QTest::newRow("each mode") << QByteArray(
                                      "M USB 0 M LSB 0 M AM 0 M FM 0 M WFM 0 M CW 0 M RTTY 0")
                               << QByteArray("RPRT 0\n").repeated(7)
                               << QStringList{"setMode 0", "setMode 1", "setMode 2", "setMode 3",
                                              "setMode 4", "setMode 5", "setMode 6"};
    QTest::newRow("V VFOB") << QByteArray("V VFOB") << QByteArray("RPRT 0\n")
                            << QStringList{"selectVfo B"};
    QTest::newRow("V Sub") << QByteArray("V Sub") << QByteArray("RPRT 0\n")
                           << QStringList{"selectVfo B"};
    QTest::newRow("V Main") << QByteArray("V Main") << QByteArray("RPRT 0\n")
                            << QStringList{"selectVfo A"};
    QTest::newRow("V currVFO") << QByteArray("V currVFO") << QByteArray("RPRT 0\n")
                               << QStringList{"selectVfo A"};
    QTest::newRow("S on") << QByteArray("S 1 VFOB") << QByteArray("RPRT 0\n")
                          << QStringList{"setSplit on"};
    QTest::newRow("S on Sub") << QByteArray("S 1 Sub") << QByteArray("RPRT 0\n")
                              << QStringList{"setSplit on"};
    // A duplex tracker's forms; the radio's split transmits on VFO B whatever is named.
    QTest::newRow("S on Main") << QByteArray("S 1 Main") << QByteArray("RPRT 0\n")
                               << QStringList{"setSplit on"};
    QTest::newRow("S numeric") << QByteArray("S 1 1") << QByteArray("RPRT 0\n")
                               << QStringList{"setSplit on"};
    QTest::newRow("S currVFO") << QByteArray("S 1 currVFO") << QByteArray("RPRT 0\n")
                               << QStringList{"setSplit on"};
    QTest::newRow("V numeric") << QByteArray("V 2") << QByteArray("RPRT 0\n")
                               << QStringList{"selectVfo B"};
    QTest::newRow("F VFOB programs VFO B") << QByteArray("F VFOB 7100000") << QByteArray("RPRT 0\n")
                                           << QStringList{"setSplitFrequency 7100000"};
    QTest::newRow("M VFOB programs VFO B")
        << QByteArray("M VFOB AM 0") << QByteArray("RPRT 0\n") << QStringList{"setSplitMode 2"};
    QTest::newRow("F VFOA is the selected one")
        << QByteArray("F VFOA 7100000") << QByteArray("RPRT 0\n")
        << QStringList{"setFrequency 7100000"};
    QTest::newRow("S off") << QByteArray("S 0 VFOA") << QByteArray("RPRT 0\n")
                           << QStringList{"setSplit off"};
    QTest::newRow("+S") << QByteArray("+S 1 VFOB") << QByteArray("set_split_vfo: 1 VFOB\nRPRT 0\n")
                        << QStringList{"setSplit on"};
    QTest::newRow("I") << QByteArray("I 14080000") << QByteArray("RPRT 0\n")
                       << QStringList{"setSplitFrequency 14080000"};
    QTest::newRow("X") << QByteArray("X CW 0") << QByteArray("RPRT 0\n")
                       << QStringList{"setSplitMode 5"};
    QTest::newRow("E") << QByteArray("E 42") << QByteArray("RPRT 0\n")
                       << QStringList{"recallMemory 42"};
    QTest::newRow("+E") << QByteArray("+E 99") << QByteArray("set_mem: 99\nRPRT 0\n")
                        << QStringList{"recallMemory 99"};
    QTest::newRow("T: no transmit control")
        << QByteArray("T 1") << QByteArray("RPRT -11\n") << none;
    QTest::newRow("+T") << QByteArray("+T 0") << QByteArray("set_ptt: 0\nRPRT -11\n") << none;

    // Several commands on a line.
    QTest::newRow("f m v") << QByteArray("f m v") << QByteArray("14074000\nUSB\n2400\nVFOA\n")
                           << none;
    QTest::newRow("fm run together")
        << QByteArray("fm") << QByteArray("14074000\nUSB\n2400\n") << none;
    QTest::newRow("set then get") << QByteArray("F 7000000 f") << QByteArray("RPRT 0\n7000000\n")
                                  << QStringList{"setFrequency 7000000"};
    QTest::newRow("argument run on")
        << QByteArray("F7000000") << QByteArray("RPRT 0\n") << QStringList{"setFrequency 7000000"};
    QTest::newRow("prefix is per command") << QByteArray("+f m")
                                           << QByteArray("get_freq:\nFrequency: 14074000\nRPRT 0\n"
                                                         "USB\n2400\n")
                                           << none;
    QTest::newRow("trailing blank, as NET rigctl sends e")
        << QByteArray("e ") << QByteArray("1\n") << none;
    QTest::newRow("carriage return") << QByteArray("f\r") << QByteArray("14074000\n") << none;
    QTest::newRow("tabs") << QByteArray("\tF\t7000000\t") << QByteArray("RPRT 0\n")
                          << QStringList{"setFrequency 7000000"};
    QTest::newRow("empty line") << QByteArray("") << QByteArray("") << none;
    QTest::newRow("blank line") << QByteArray("   ") << QByteArray("") << none;
    QTest::newRow("quit") << QByteArray("q") << QByteArray("RPRT 0\n") << none;
    QTest::newRow("nothing after quit")
        << QByteArray("q F 7000000") << QByteArray("RPRT 0\n") << none;
    QTest::newRow("commands before quit")
        << QByteArray("F 7000000 Q") << QByteArray("RPRT 0\nRPRT 0\n")
        << QStringList{"setFrequency 7000000"};

    // Bad input: the report, and nothing sent.
    QTest::newRow("unknown short") << QByteArray("k") << QByteArray("RPRT -4\n") << none;
    QTest::newRow("unknown long") << QByteArray("\\set_level RFPOWER 0.5")
                                  << QByteArray("RPRT -4\n") << none;
    QTest::newRow("unknown ends the line")
        << QByteArray("f k F 7000000 f") << QByteArray("14074000\nRPRT -4\n") << none;
    QTest::newRow("backslash alone") << QByteArray("\\") << QByteArray("RPRT -4\n") << none;
    QTest::newRow("binary") << QByteArray("\x01\xff", 2) << QByteArray("RPRT -4\n") << none;
    QTest::newRow("NUL") << QByteArray("\0f", 2) << QByteArray("RPRT -4\n") << none;
    QTest::newRow("F not a number") << QByteArray("F abc") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("F trailing junk")
        << QByteArray("F 7074000abc") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("F hex") << QByteArray("F 0x10") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("F nan") << QByteArray("F nan") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("F inf") << QByteArray("F inf") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("F huge") << QByteArray("F 1e300") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("F negative") << QByteArray("F -5") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("F below range") << QByteArray("F 29999") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("F above range") << QByteArray("F 200000001") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("F missing") << QByteArray("F") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("+F missing") << QByteArray("+F") << QByteArray("set_freq:\nRPRT -1\n") << none;
    QTest::newRow("then goes on") << QByteArray("F abc f") << QByteArray("RPRT -1\n14074000\n")
                                  << none;
    QTest::newRow("I above range") << QByteArray("I 300000000") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("M unknown mode") << QByteArray("M PKTUSB 0") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("M lower case") << QByteArray("M usb 0") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("M passband not a number")
        << QByteArray("M USB wide") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("M passband below -1")
        << QByteArray("M USB -2") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("M passband missing") << QByteArray("M USB") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("X unknown mode") << QByteArray("X FOO 0") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("V unknown") << QByteArray("V VFOC") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("V memory") << QByteArray("V MEM") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("S not 0 or 1") << QByteArray("S 2 VFOB") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("S not a number") << QByteArray("S x VFOB") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("S VFO not known") << QByteArray("S 1 7") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("S bad VFO") << QByteArray("S 0 VFOZ") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("E zero") << QByteArray("E 0") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("E 100") << QByteArray("E 100") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("E not a number") << QByteArray("E five") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("E fraction") << QByteArray("E 5.5") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("prefix alone") << QByteArray("+") << QByteArray("") << none;
}

void TestRigctlAnswer::answers() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, actions);
    FakeRig rig = ReportingRig();
    rig.state.vfoB.mode = RigModeSetting{ModeIndexForRigctlName("LSB"), false};
    const RigctlAnswer got =
        AnswerRigctlLine(std::string_view(line.constData(), std::size_t(line.size())), rig);
    QCOMPARE(QByteArray::fromStdString(got.text), answer);
    QCOMPARE(rig.actions, actions);
}

void TestRigctlAnswer::parsesCommands_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("commands"); // long name and arguments, '?' for unknown
    QTest::newRow("short and long")
        << QByteArray("f \\get_mode") << QStringList{"get_freq", "get_mode"};
    QTest::newRow("arguments") << QByteArray("M USB 2400 S 1 VFOB")
                               << QStringList{"set_mode USB 2400", "set_split_vfo 1 VFOB"};
    QTest::newRow("missing argument") << QByteArray("S 1") << QStringList{"set_split_vfo 1 !"};
    QTest::newRow("extended prefixes")
        << QByteArray("+f ;m |v ,s")
        << QStringList{"+get_freq", ";get_mode", "|get_vfo", ",get_split_vfo"};
    QTest::newRow("unknown stops") << QByteArray("f Z f") << QStringList{"get_freq", "?"};
    QTest::newRow("quit stops") << QByteArray("f q f") << QStringList{"get_freq", "quit"};
}

void TestRigctlAnswer::parsesCommands() {
    QFETCH(QByteArray, line);
    QFETCH(QStringList, commands);
    QStringList got;
    for (const RigctlCommand& c :
         ParseRigctlLine(std::string_view(line.constData(), std::size_t(line.size())))) {
        if (!c.info) {
            got << "?";
            continue;
        }
        QString text;
        if (c.separator == '\n')
            text += '+';
        else if (c.separator != '\0')
            text += QChar(c.separator);
        text += QString::fromLatin1(c.info->longName.data(), qsizetype(c.info->longName.size()));
        for (const std::string& a : c.arguments)
            text += ' ' + QString::fromStdString(a);
        if (c.argumentsMissing)
            text += " !";
        got << text;
    }
    QCOMPARE(got, commands);
}

void TestRigctlAnswer::frequencyOutsideTheBands_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("in the first band") << QByteArray("F 1800000") << QByteArray("RPRT 0\n");
    QTest::newRow("top of the second") << QByteArray("F 54000000") << QByteArray("RPRT 0\n");
    QTest::newRow("between the bands") << QByteArray("F 40000000") << QByteArray("RPRT -1\n");
    QTest::newRow("below the first") << QByteArray("F 1799999") << QByteArray("RPRT -1\n");
    QTest::newRow("split between") << QByteArray("I 40000000") << QByteArray("RPRT -1\n");
}

void TestRigctlAnswer::frequencyOutsideTheBands() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, answer);
    FakeRig rig = ReportingRig();
    rig.range.ranges = {{1'800'000, 30'000'000}, {50'000'000, 54'000'000}};
    QCOMPARE(QByteArray::fromStdString(AnswerRigctlLine(line.toStdString(), rig).text), answer);
}

void TestRigctlAnswer::unknownRadioStateAnswers() {
    FakeRig rig; // nothing reported yet, no radio
    QCOMPARE(AnswerRigctlLine("f m x i \\get_powerstat", rig).text,
             std::string("0\nNone\n0\nNone\n0\n0\n0\n"));
    // Every set is an error while there is no radio; a bad one is still a bad one.
    QCOMPARE(QByteArray::fromStdString(
                 AnswerRigctlLine("F 7000000 M AM 0 V VFOB S 1 VFOB I 7000000 X AM 0 E 5 F x", rig)
                     .text),
             QByteArray("RPRT -6\n").repeated(7) + "RPRT -1\n");
    QVERIFY(rig.actions.isEmpty());
    // A passband of -1 keeps the filter; with no mode known that is the normal one.
    rig.state.radioOn = true;
    QCOMPARE(AnswerRigctlLine("M AM -1", rig).text, std::string("RPRT 0\n"));
    QCOMPARE(rig.actions, QStringList{"setMode 2"});
}

void TestRigctlAnswer::powerStatusIsTheRadios_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("plain") << QByteArray("\\get_powerstat") << QByteArray("0\n");
    QTest::newRow("extended") << QByteArray("+\\get_powerstat")
                              << QByteArray("get_powerstat:\nPower Status: 0\nRPRT 0\n");
}

// A radio that has reported, then stopped answering or lost its link, is off to a client (the
// answers above are for one that answers).
void TestRigctlAnswer::powerStatusIsTheRadios() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, answer);
    FakeRig rig = ReportingRig();
    rig.state.radioOn = false;
    QCOMPARE(QByteArray::fromStdString(AnswerRigctlLine(line.toStdString(), rig).text), answer);
}

void TestRigctlAnswer::dumpStateShape() {
    FakeRig rig;
    rig.range.ranges = {{1'800'000, 30'000'000}, {50'000'000, 54'000'000}};
    rig.range.txRanges = {{1'800'000, 2'000'000}};
    const std::string state = AnswerRigctlLine("\\dump_state", rig).text;
    QVERIFY(state.starts_with("1\n2\n0\n1800000.000000 30000000.000000 0x7f -1 -1 0x3 0x1\n"
                              "50000000.000000 54000000.000000 0x7f -1 -1 0x3 0x1\n"
                              "0 0 0 0 0 0 0\n"
                              "1800000.000000 2000000.000000 0x7f -1 -1 0x3 0x1\n"
                              "0 0 0 0 0 0 0\n"));
    QVERIFY(state.find("\n0x2 2400\n0x2 500\n") != std::string::npos);
    // The key lines, in rigctld's order, after the six masks; VFOs targetable for frequency
    // and mode, so a client reads VFO B without selecting it.
    const std::string keys = "0x0\nvfo_ops=0x0\nptt_type=0x0\ntargetable_vfo=0x3\nhas_set_vfo=1\n"
                             "has_get_vfo=1\nhas_set_freq=1\nhas_get_freq=1\nhas_set_conf=0\n"
                             "has_get_conf=0\nhas_power2mW=0\nhas_mW2power=0\ntimeout=0\n"
                             "rig_model=2\nrigctld_version=orvex3 ";
    QVERIFY2(state.find(keys) != std::string::npos, state.c_str());
    QVERIFY(state.ends_with("\ndone\n"));
    const std::string caps = AnswerRigctlLine("\\dump_caps", rig).text;
    QVERIFY(caps.starts_with("Caps dump for model: 2\n"));
    QVERIFY(caps.find("Has targetable VFO: Y\n") != std::string::npos);
    QVERIFY(caps.find("TX ranges #1:\n\t1800000 Hz - 2000000 Hz\n") != std::string::npos);
    QVERIFY(caps.find("RX ranges #2:\n\t50000000 Hz - 54000000 Hz\n") != std::string::npos);
    const std::string extended = AnswerRigctlLine("+\\dump_state", rig).text;
    QCOMPARE(extended, "dump_state:\n" + state + "RPRT 0\n");
}

void TestRigctlAnswer::everyCommandHasAShortOrLongName() {
    for (const RigctlCommandInfo& c : RigctlCommands()) {
        QVERIFY(!c.longName.empty());
        FakeRig rig = ReportingRig();
        const std::string line = "\\" + std::string(c.longName);
        const auto parsed = ParseRigctlLine(line);
        QCOMPARE(parsed.size(), std::size_t(1));
        QVERIFY(parsed[0].info != nullptr);
        QCOMPARE(parsed[0].info->op, c.op);
    }
}

QTEST_APPLESS_MAIN(TestRigctlAnswer)
#include "test_rigctl_answer.moc"
