// SPDX-License-Identifier: GPL-3.0-or-later
// The other controls' frames: each set as it goes on the line, each answer as the radio words it,
// and which radios have which control.
#include "radio/radio_capabilities.h"
#include "radio/radio_controls.h"
#include "radio/radio_models.h"

#include <QtTest>

Q_DECLARE_METATYPE(Control)

namespace {

QByteArray Hex(const CivRequest& request) {
    const auto bytes = request.commandAndData();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()))
        .toHex(' ')
        .toUpper();
}

std::optional<ControlReport> Decode(const char* hex) {
    const QByteArray bytes = QByteArray::fromHex(hex);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    return DecodeControlReport(data[0], data[1],
                               std::span(data + 2, std::size_t(bytes.size() - 2)));
}

} // namespace

class TestRadioControls : public QObject {
    Q_OBJECT

  private slots:
    void setFrames_data();
    void setFrames();
    void valuesOutOfRangeSendNothing();
    void answersRead_data();
    void answersRead();
    void badAnswersAreNoReport();
    void whoHasThem();
};

// The set, and the radio's answer to the read with the same value, decode to each other.
void TestRadioControls::setFrames_data() {
    QTest::addColumn<Control>("control");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("set");
    QTest::addColumn<QByteArray>("read");
    QTest::newRow("AF 128") << Control::AfGain << 128 << QByteArray("14 01 01 28")
                            << QByteArray("14 01");
    QTest::newRow("RF power 255") << Control::RfPower << 255 << QByteArray("14 0A 02 55")
                                  << QByteArray("14 0A");
    QTest::newRow("mic 0") << Control::MicGain << 0 << QByteArray("14 0B 00 00")
                           << QByteArray("14 0B");
    QTest::newRow("ATT 20 dB") << Control::Attenuator << 20 << QByteArray("11 20")
                               << QByteArray("11");
    QTest::newRow("ATT off") << Control::Attenuator << 0 << QByteArray("11 00") << QByteArray("11");
    QTest::newRow("preamp 2") << Control::Preamp << 2 << QByteArray("16 02 02")
                              << QByteArray("16 02");
    QTest::newRow("NR on") << Control::NoiseReduction << 1 << QByteArray("16 40 01")
                           << QByteArray("16 40");
    QTest::newRow("AGC slow") << Control::Agc << kAgcSlow << QByteArray("16 12 03")
                              << QByteArray("16 12");
    QTest::newRow("offset +500") << Control::RitOffset << 500 << QByteArray("21 00 00 05 00")
                                 << QByteArray("21 00");
    QTest::newRow("offset -1234") << Control::RitOffset << -1234 << QByteArray("21 00 34 12 01")
                                  << QByteArray("21 00");
    QTest::newRow("XIT on") << Control::Xit << 1 << QByteArray("21 02 01") << QByteArray("21 02");
}

void TestRadioControls::setFrames() {
    QFETCH(Control, control);
    QFETCH(int, value);
    QFETCH(QByteArray, set);
    QFETCH(QByteArray, read);
    const std::optional<CivRequest> request = ControlSetRequest(control, value);
    QVERIFY(request.has_value());
    QCOMPARE(Hex(*request), set);
    QCOMPARE(Hex(ControlReadRequest(control)), read);
    // The radio's answer to the read carries the same bytes as the set.
    const auto report =
        control == Control::Attenuator
            ? DecodeControlReport(0x11, std::uint8_t(QByteArray::fromHex(set)[1]), {})
            : Decode(set.constData());
    QVERIFY(report.has_value());
    QCOMPARE(report->control, control);
    QCOMPARE(report->value, value);
}

void TestRadioControls::valuesOutOfRangeSendNothing() {
    QVERIFY(!ControlSetRequest(Control::AfGain, 256));
    QVERIFY(!ControlSetRequest(Control::AfGain, -1));
    QVERIFY(!ControlSetRequest(Control::Agc, 0));
    QVERIFY(!ControlSetRequest(Control::Preamp, 3));
    QVERIFY(!ControlSetRequest(Control::RitOffset, 10000));
    QVERIFY(!ControlSetRequest(Control::Rit, 2));
}

void TestRadioControls::answersRead_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<Control>("control");
    QTest::addColumn<int>("value");
    QTest::newRow("squelch") << QByteArray("14 03 00 99") << Control::Squelch << 99;
    QTest::newRow("NB off") << QByteArray("16 22 00") << Control::NoiseBlanker << 0;
    QTest::newRow("lock on") << QByteArray("16 50 01") << Control::Lock << 1;
    QTest::newRow("offset -9999") << QByteArray("21 00 99 99 01") << Control::RitOffset << -9999;
}

void TestRadioControls::answersRead() {
    QFETCH(QByteArray, answer);
    QFETCH(Control, control);
    QFETCH(int, value);
    const auto report = Decode(answer.constData());
    QVERIFY(report.has_value());
    QCOMPARE(report->control, control);
    QCOMPARE(report->value, value);
}

// Not BCD, the wrong length, a value past the control's range, a level the table does not hold
// (14 0C, the keyer's speed): no report, so nothing enters the state.
void TestRadioControls::badAnswersAreNoReport() {
    for (const char* answer : {"14 01 0A 00", "14 01 01", "14 01 03 00", "16 12 04", "16 22 00 00",
                               "21 00 00 05 02", "14 0C 01 28", "16 99 01"})
        QVERIFY2(!Decode(answer).has_value(), answer);
    QVERIFY(!DecodeControlReport(0x11, 0x2A, {}).has_value());
}

// The IC-7300 family has them all (the IC-9700 no ΔTX, as Hamlib lists it); the first radios
// and the IC-706 none, so they are sent none of these frames.
void TestRadioControls::whoHasThem() {
    const ControlSet& ic7300 = CapabilitiesForAddress(0x94).controls();
    QVERIFY(ic7300.hasControl(Control::Xit) && ic7300.exchange);
    QCOMPARE(ic7300.attenuatorDb[0], 20);
    QCOMPARE(CapabilitiesForAddress(0x98).controls().attenuatorDb[2], 18);
    QVERIFY(!CapabilitiesForAddress(0xA2).controls().hasControl(Control::Xit));
    QVERIFY(CapabilitiesForAddress(0xA2).controls().hasControl(Control::Rit));
    QVERIFY(CapabilitiesForAddress(0xA4).controls().any());
    for (const RadioModel& model : RadioModels()) {
        const bool later = model.address == 0x94 || model.address == 0x98 ||
                           model.address == 0xA2 || model.address == 0xA4;
        QCOMPARE(CapabilitiesForAddress(model.address).controls().any(), later);
    }
}

QTEST_APPLESS_MAIN(TestRadioControls)
#include "test_radio_controls.moc"
