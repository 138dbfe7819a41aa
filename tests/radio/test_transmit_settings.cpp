// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings.h"
#include "radio/radio_capabilities.h"
#include "radio/transmit_settings.h"
#include "tests/support/settings_store.h"

#include <QtTest>

// The meter and transmit-limit settings: absent means the radio's default and three minutes;
// bad values read as absent; what is saved reads back.
class TestTransmitSettings : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseTemporarySettings(); }
    // Qt Test runs this before each data row as well as each plain test, so a row that writes
    // nothing does not read what the row before it stored.
    void init() { ClearSettings(); }

    void metersFollowTheRadioUntilChosen_data();
    void metersFollowTheRadioUntilChosen();
    void transmitLimit_data();
    void transmitLimit();
    void transmitLimitSaved();
};

void TestTransmitSettings::metersFollowTheRadioUntilChosen_data() {
    QTest::addColumn<QString>("stored"); // "" absent
    QTest::addColumn<bool>("ic706");     // one of the first thirteen: no meters
    QTest::addColumn<bool>("ic7300");
    QTest::newRow("absent") << "" << false << true;
    QTest::newRow("chosen off") << "0" << false << false;
    QTest::newRow("chosen on") << "1" << true << true;
    QTest::newRow("2 reads as absent") << "2" << false << true;
    QTest::newRow("text reads as absent") << "yes" << false << true;
}

void TestTransmitSettings::metersFollowTheRadioUntilChosen() {
    QFETCH(QString, stored);
    QFETCH(bool, ic706);
    QFETCH(bool, ic7300);
    // An empty column leaves the entry unwritten, so the row tests a missing entry and not one
    // holding empty text.
    if (!stored.isEmpty()) {
        WriteProfileString(kSettingsSection, kMetersEntry, stored.toStdString());
    }
    // One loaded setting is asked about both radios: a stored 0 or 1 gives both the same answer,
    // while an absent one leaves 0x48 at false and 0x94 at true.
    const MeterSetting setting = LoadMeterSetting();
    QCOMPARE(setting.on(CapabilitiesForAddress(0x48)), ic706);
    QCOMPARE(setting.on(CapabilitiesForAddress(0x94)), ic7300);
}

void TestTransmitSettings::transmitLimit_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("seconds");
    QTest::newRow("absent: three minutes") << "" << 180;
    // 0 is a valid choice and must not fall back to 180 as -5 does.
    QTest::newRow("no limit") << "0" << 0;
    QTest::newRow("one minute") << "60" << 60;
    QTest::newRow("negative") << "-5" << 180;
    QTest::newRow("not a number") << "soon" << 180;
    // Too large a number is cut to 3600, not treated as bad, which would give 180.
    QTest::newRow("held to an hour") << "100000" << 3600;
}

void TestTransmitSettings::transmitLimit() {
    QFETCH(QString, stored);
    QFETCH(int, seconds);
    if (!stored.isEmpty()) {
        WriteProfileString(kSettingsSection, kTransmitLimitEntry, stored.toStdString());
    }
    QCOMPARE(LoadTransmitLimit().count(), seconds);
}

void TestTransmitSettings::transmitLimitSaved() {
    // 90 differs from the default of 180, so a lost save would show here.
    SaveTransmitLimit(std::chrono::seconds(90));
    QCOMPARE(LoadTransmitLimit().count(), 90);
    SaveTransmitLimit(std::chrono::seconds(0));
    QCOMPARE(LoadTransmitLimit().count(), 0);
    SaveMeterSetting(false);
    // Comparing chosen rather than on() tells a stored false from no entry, since both leave the
    // 0x48 radio without meters.
    QCOMPARE(LoadMeterSetting().chosen, std::optional<bool>(false));
    SaveMeterSetting(true);
    QCOMPARE(LoadMeterSetting().chosen, std::optional<bool>(true));
}

QTEST_GUILESS_MAIN(TestTransmitSettings)
#include "test_transmit_settings.moc"
