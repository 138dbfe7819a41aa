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
    void transmitAnswers_data();
    void transmitAnswers();
    void levelsNotReadYet();
    void unknownRadioStateAnswers();
    void powerStatusIsTheRadios_data();
    void powerStatusIsTheRadios();
    void dumpStateShape();
    void dumpStateOfATransmitter();
    void morseAnswers_data();
    void morseAnswers();
    void morseAdvertised();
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
    // This radio has no PTT, meters or data mode, as rigctld answers for one without them.
    QTest::newRow("t: no PTT") << QByteArray("t") << QByteArray("RPRT -11\n") << none;
    QTest::newRow("+t: no PTT") << QByteArray("+t") << QByteArray("get_ptt:\nRPRT -11\n") << none;
    QTest::newRow("l: no meter") << QByteArray("l STRENGTH") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("+l: no meter") << QByteArray("+l SWR") << QByteArray("get_level: SWR\nRPRT -1\n")
                                  << none;
    QTest::newRow("M PKTUSB: no data mode")
        << QByteArray("M PKTUSB 0") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("X PKTUSB: no data mode")
        << QByteArray("X PKTUSB 0") << QByteArray("RPRT -1\n") << none;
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
    QTest::newRow("unknown long") << QByteArray("\\set_parm BACKLIGHT 0.5")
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
    QTest::newRow("M unknown mode") << QByteArray("M DSB 0") << QByteArray("RPRT -1\n") << none;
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

namespace {

// The row's line to this radio: its answer and the radio's actions.
void CheckRow(FakeRig rig) {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, actions);
    const RigctlAnswer got =
        AnswerRigctlLine(std::string_view(line.constData(), std::size_t(line.size())), rig);
    QCOMPARE(QByteArray::fromStdString(got.text), answer);
    QCOMPARE(rig.actions, actions);
}

} // namespace

void TestRigctlAnswer::answers() {
    FakeRig rig = ReportingRig();
    rig.state.vfoB.mode = RigModeSetting{ModeIndexForRigctlName("LSB"), false};
    CheckRow(rig);
}

// A radio with PTT, data mode and every meter (fake_rig.h): S9+10 dB, 50 % of 100 W, SWR 1.5,
// ALC at half its zone.
void TestRigctlAnswer::transmitAnswers_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("actions");
    const QStringList none;
    const QStringList on{"setPtt on"};
    const QStringList off{"setPtt off"};

    QTest::newRow("t") << QByteArray("t") << QByteArray("0\n") << none;
    QTest::newRow("+t") << QByteArray("+t") << QByteArray("get_ptt:\nPTT: 0\nRPRT 0\n") << none;
    QTest::newRow("T 1") << QByteArray("T 1") << QByteArray("RPRT 0\n") << on;
    QTest::newRow("T 0") << QByteArray("T 0") << QByteArray("RPRT 0\n") << off;
    QTest::newRow("T 1 then t") << QByteArray("T 1 t") << QByteArray("RPRT 0\n1\n") << on;
    QTest::newRow("+T") << QByteArray("+T 1") << QByteArray("set_ptt: 1\nRPRT 0\n") << on;
    QTest::newRow("long set_ptt") << QByteArray("\\set_ptt 0") << QByteArray("RPRT 0\n") << off;
    // The forms a client in VFO mode sends.
    QTest::newRow("T VFOA 1") << QByteArray("T VFOA 1") << QByteArray("RPRT 0\n") << on;
    QTest::newRow("T currVFO 0") << QByteArray("T currVFO 0") << QByteArray("RPRT 0\n") << off;
    QTest::newRow("t VFOA") << QByteArray("t VFOA") << QByteArray("0\n") << none;
    // Hamlib's microphone and data keying key the radio as 1 does.
    QTest::newRow("T 2") << QByteArray("T 2") << QByteArray("RPRT 0\n") << on;
    QTest::newRow("T 3") << QByteArray("T 3") << QByteArray("RPRT 0\n") << on;
    QTest::newRow("T 4") << QByteArray("T 4") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("T -1") << QByteArray("T -1") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("T on") << QByteArray("T on") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("T missing") << QByteArray("T") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("T VFOZ") << QByteArray("T VFOZ") << QByteArray("RPRT -1\n") << none;

    // Data modes: the PKT name is the base mode with data on.
    QTest::newRow("M PKTUSB") << QByteArray("M PKTUSB 0") << QByteArray("RPRT 0\n")
                              << QStringList{"setMode 0 data"};
    QTest::newRow("M PKTLSB") << QByteArray("M PKTLSB 0") << QByteArray("RPRT 0\n")
                              << QStringList{"setMode 1 data"};
    QTest::newRow("M PKTFM") << QByteArray("M PKTFM 0") << QByteArray("RPRT 0\n")
                             << QStringList{"setMode 3 data"};
    QTest::newRow("M PKTUSB narrow") << QByteArray("M PKTUSB 1800") << QByteArray("RPRT 0\n")
                                     << QStringList{"setMode 0 narrow data"};
    QTest::newRow("M USB: data off")
        << QByteArray("M USB 0") << QByteArray("RPRT 0\n") << QStringList{"setMode 0"};
    QTest::newRow("X PKTUSB") << QByteArray("X PKTUSB 0") << QByteArray("RPRT 0\n")
                              << QStringList{"setSplitMode 0 data"};
    QTest::newRow("M VFOB PKTLSB") << QByteArray("M VFOB PKTLSB 0") << QByteArray("RPRT 0\n")
                                   << QStringList{"setSplitMode 1 data"};
    QTest::newRow("m reports it") << QByteArray("M PKTUSB 0 m +m")
                                  << QByteArray("RPRT 0\nPKTUSB\n2400\n"
                                                "get_mode:\nMode: PKTUSB\nPassband: 2400\nRPRT 0\n")
                                  << QStringList{"setMode 0 data"};
    QTest::newRow("x reports it") << QByteArray("X PKTFM 0 x")
                                  << QByteArray("RPRT 0\nPKTFM\n15000\n")
                                  << QStringList{"setSplitMode 3 data"};
    QTest::newRow("vfo info reports it")
        << QByteArray("M PKTLSB 0 \\get_vfo_info VFOA")
        << QByteArray("RPRT 0\n14074000\nPKTLSB\n2400\n0\n0\n") << QStringList{"setMode 1 data"};
    QTest::newRow("M PKT alone") << QByteArray("M PKT 0") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("M PKTPKTUSB") << QByteArray("M PKTPKTUSB 0") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("M pktusb") << QByteArray("M pktusb 0") << QByteArray("RPRT -1\n") << none;

    // Levels, worded as rigctld words them.
    QTest::newRow("STRENGTH") << QByteArray("l STRENGTH") << QByteArray("10\n") << none;
    QTest::newRow("long get_level")
        << QByteArray("\\get_level STRENGTH") << QByteArray("10\n") << none;
    QTest::newRow("l VFOA STRENGTH") << QByteArray("l VFOA STRENGTH") << QByteArray("10\n") << none;
    QTest::newRow("RAWSTR") << QByteArray("l RAWSTR") << QByteArray("140\n") << none;
    QTest::newRow("RFPOWER_METER")
        << QByteArray("l RFPOWER_METER") << QByteArray("0.500000\n") << none;
    QTest::newRow("RFPOWER_METER_WATTS")
        << QByteArray("l RFPOWER_METER_WATTS") << QByteArray("50.000000\n") << none;
    QTest::newRow("SWR") << QByteArray("l SWR") << QByteArray("1.500000\n") << none;
    QTest::newRow("ALC") << QByteArray("l ALC") << QByteArray("0.500000\n") << none;
    QTest::newRow("+l: the value without a key")
        << QByteArray("+l SWR") << QByteArray("get_level: SWR\n1.500000\nRPRT 0\n") << none;
    QTest::newRow(";l") << QByteArray(";l RAWSTR") << QByteArray("get_level: RAWSTR;140;RPRT 0\n")
                        << none;
    QTest::newRow("l stacked") << QByteArray("l SWR f") << QByteArray("1.500000\n14074000\n")
                               << none;
    QTest::newRow("l unknown") << QByteArray("l FOO") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("l lower case") << QByteArray("l swr") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("l missing") << QByteArray("l") << QByteArray("RPRT -1\n") << none;
    // A radio without the control: not available, as rigctld answers for a level its radio
    // lacks.
    QTest::newRow("L without the control")
        << QByteArray("L RFPOWER 0.5") << QByteArray("RPRT -11\n") << none;
}

void TestRigctlAnswer::transmitAnswers() {
    CheckRow(TransmittingRig());
}

// A meter is answered from the radio's last reading of it, and is not available before one;
// one past its scale's top reads as the top; watts need the radio's rated power.
void TestRigctlAnswer::levelsNotReadYet() {
    FakeRig rig = TransmittingRig();
    rig.state.meters = {0, 255, std::nullopt, 255};
    QCOMPARE(AnswerRigctlLine("l SWR", rig).text, std::string("RPRT -11\n"));
    QCOMPARE(AnswerRigctlLine("l STRENGTH l RAWSTR", rig).text, std::string("-54\n0\n"));
    QCOMPARE(AnswerRigctlLine("l RFPOWER_METER l RFPOWER_METER_WATTS l ALC", rig).text,
             std::string("1.000000\n100.000000\n1.000000\n"));
    rig.range.ratedWatts = 0;
    QCOMPARE(AnswerRigctlLine("l RFPOWER_METER_WATTS l RFPOWER_METER", rig).text,
             std::string("RPRT -1\n1.000000\n"));
    rig.state.meters = {};
    QCOMPARE(AnswerRigctlLine("l STRENGTH", rig).text, std::string("RPRT -11\n"));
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
    QTest::newRow("unknown stops") << QByteArray("f k f") << QStringList{"get_freq", "?"};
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
    // What is not known is said to be unknown, never 0 or None.
    QCOMPARE(AnswerRigctlLine("f m x i \\get_powerstat", rig).text,
             std::string("RPRT -11\nRPRT -11\nRPRT -11\nRPRT -11\n0\n"));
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
    // and mode, so a client reads VFO B without selecting it. A=B (CPY) and TOGGLE are the
    // window's own buttons' frames, on every radio.
    const std::string keys =
        "0x0\nvfo_ops=0x1001\nptt_type=0x0\ntargetable_vfo=0x3\nhas_set_vfo=1\n"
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
    QVERIFY(caps.find("PTT type:\tNone\n") != std::string::npos);
    QVERIFY(caps.find("Get level: \n") != std::string::npos);
    QVERIFY(caps.find("Can set PTT:\tN\nCan get PTT:\tN\n") != std::string::npos);
}

// The levels the radio has, by Hamlib's bits (RAWSTR 26, SWR 28, ALC 29, STRENGTH 30,
// RFPOWER_METER 32, RFPOWER_METER_WATTS 39), and PTT by command, so Hamlib's client asks for
// them; the rest as for a radio without them.
void TestRigctlAnswer::dumpStateOfATransmitter() {
    FakeRig rig = TransmittingRig();
    const std::string state = AnswerRigctlLine("\\dump_state", rig).text;
    QVERIFY2(state.find("\n0x0\n0x0\n0x8174000000\n0x0\n0x0\n0x0\nvfo_ops=0x1001\nptt_type=0x1\n"
                        "targetable_vfo=0x3\n") != std::string::npos,
             state.c_str());
    rig.range.swrMeter = rig.range.alcMeter = false;
    rig.range.ratedWatts = 0;
    QVERIFY(AnswerRigctlLine("\\dump_state", rig).text.find("\n0x0\n0x0\n0x144000000\n") !=
            std::string::npos);
    FakeRig full = TransmittingRig();
    const std::string caps = AnswerRigctlLine("\\dump_caps", full).text;
    QVERIFY(caps.find("PTT type:\tRig capable\n") != std::string::npos);
    QVERIFY2(caps.find("Get level: STRENGTH(0..0/0) RAWSTR(0..0/0) RFPOWER_METER(0..0/0) "
                       "RFPOWER_METER_WATTS(0..0/0) SWR(0..0/0) ALC(0..0/0) \nSet level: \n") !=
                 std::string::npos,
             caps.c_str());
    QVERIFY(caps.find("Can set PTT:\tY\nCan get PTT:\tY\n") != std::string::npos);
    QVERIFY(caps.find("Can get Level:\tY\n") != std::string::npos);
}

// A radio that keys Morse: b takes the rest of the line, checked whole before anything goes.
void TestRigctlAnswer::morseAnswers_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("actions");
    const QStringList none;
    const QByteArray longest(1024, 'E');

    QTest::newRow("b") << QByteArray("b CQ TEST") << QByteArray("RPRT 0\n")
                       << QStringList{"sendMorse CQ TEST"};
    QTest::newRow("b keeps its blanks and the rest of the line")
        << QByteArray("b  5NN  TU f\r") << QByteArray("RPRT 0\n")
        << QStringList{"sendMorse 5NN  TU f"};
    QTest::newRow("+b") << QByteArray("+b CQ") << QByteArray("send_morse: CQ\nRPRT 0\n")
                        << QStringList{"sendMorse CQ"};
    QTest::newRow("long send_morse, every mark")
        << QByteArray("\\send_morse /?.-,:'()=+\"@ ^AR 09az") << QByteArray("RPRT 0\n")
        << QStringList{"sendMorse /?.-,:'()=+\"@ ^AR 09az"};
    QTest::newRow("after other commands")
        << QByteArray("f b CQ") << QByteArray("14074000\nRPRT 0\n") << QStringList{"sendMorse CQ"};
    QTest::newRow("1024 characters") << "b " + longest << QByteArray("RPRT 0\n")
                                     << QStringList{"sendMorse " + QString::fromLatin1(longest)};
    QTest::newRow("1025 refused whole") << "b " + longest + 'E' << QByteArray("RPRT -1\n") << none;
    QTest::newRow("a character the radio cannot key")
        << QByteArray("b CQ ~ TEST") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("a byte outside ASCII")
        << QByteArray("b CQ \xC3\xA9") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("b without text") << QByteArray("b   ") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("stop") << QByteArray("\\stop_morse") << QByteArray("RPRT 0\n")
                          << QStringList{"stopMorse"};
    QTest::newRow("wait") << QByteArray("\\wait_morse") << QByteArray("RPRT 0\n")
                          << QStringList{"waitMorse"};
    QTest::newRow("L KEYSPD") << QByteArray("L KEYSPD 30") << QByteArray("RPRT 0\n")
                              << QStringList{"setKeyerSpeed 30"};
    QTest::newRow("+L KEYSPD") << QByteArray("+L KEYSPD 6")
                               << QByteArray("set_level: KEYSPD 6\nRPRT 0\n")
                               << QStringList{"setKeyerSpeed 6"};
    QTest::newRow("L KEYSPD too fast")
        << QByteArray("L KEYSPD 49") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("L KEYSPD not a number")
        << QByteArray("L KEYSPD 2x") << QByteArray("RPRT -1\n") << none;
    QTest::newRow("l KEYSPD not read yet")
        << QByteArray("l KEYSPD") << QByteArray("RPRT -11\n") << none;
    QTest::newRow("set then read") << QByteArray("L KEYSPD 25 l KEYSPD")
                                   << QByteArray("RPRT 0\n25\n") << QStringList{"setKeyerSpeed 25"};
}

void TestRigctlAnswer::morseAnswers() {
    FakeRig rig = ReportingRig();
    rig.range.cw = true;
    CheckRow(rig);
    // A radio that does not key Morse refuses what the other carries out, and is sent nothing.
    QFETCH(QStringList, actions);
    if (actions.isEmpty())
        return;
    FakeRig without = ReportingRig();
    QFETCH(QByteArray, line);
    const RigctlAnswer got =
        AnswerRigctlLine(std::string_view(line.constData(), std::size_t(line.size())), without);
    QVERIFY2(QByteArray::fromStdString(got.text).contains("RPRT -11\n"), got.text.c_str());
    QCOMPARE(without.actions, QStringList{});
}

// KEYSPD (Hamlib's level bit 14) read and set, and the Morse commands, only where the radio
// keys Morse.
void TestRigctlAnswer::morseAdvertised() {
    FakeRig rig = ReportingRig();
    rig.range.cw = true;
    const std::string state = AnswerRigctlLine("\\dump_state", rig).text;
    QVERIFY2(state.find("\n0x0\n0x0\n0x4000\n0x4000\n0x0\n0x0\nvfo_ops=") != std::string::npos,
             state.c_str());
    const std::string caps = AnswerRigctlLine("\\dump_caps", rig).text;
    QVERIFY(caps.find("Get level: KEYSPD(6..48/1) \nSet level: KEYSPD(6..48/1) \n") !=
            std::string::npos);
    for (const char* can : {"Can set Level:\tY\n", "Can send Morse:\tY\n", "Can stop Morse:\tY\n",
                            "Can wait Morse:\tY\n"})
        QVERIFY2(caps.find(can) != std::string::npos, can);
    FakeRig without = ReportingRig();
    QVERIFY(AnswerRigctlLine("\\dump_caps", without).text.find("Can send Morse:\tN\n") !=
            std::string::npos);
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
