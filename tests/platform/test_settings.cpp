// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/port_names.h"
#include "platform/settings.h"
#include "tests/support/settings_store.h"

#include <QSettings>
#include <QtTest>

// Writes entries through the profile functions and checks what they give back, then checks how a
// port index becomes a COM name and a device path. The store is redirected once before the first
// test and emptied before each test function and data row, so no result depends on an earlier one.
// Port lookup reads the same store, since an entry under "Ports" replaces the built-in path.
class TestSettings : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();

    void intEntries_data();
    void intEntries();
    void textEntryKeepsItsSpaces();
    void emptyTextIsNotAbsent();
    void entriesLiveUnderTheSection();
    void portNames_data();
    void portNames();
    void portOverride();
};

// The tests never touch the user's own store.
void TestSettings::initTestCase() {
    UseTemporarySettings();
}

void TestSettings::init() {
    ClearSettings();
}

void TestSettings::intEntries_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("read");

    // An invalid QVariant makes intEntries() write nothing, so the read falls back to the default,
    // 12. No row stores 12 itself, so a 12 in the second column can only mean the fallback.
    QTest::newRow("absent") << QVariant() << 12;
    QTest::newRow("number") << QVariant(7) << 7;
    QTest::newRow("zero") << QVariant(0) << 0;
    QTest::newRow("negative") << QVariant(-1) << -1;
    QTest::newRow("number as text") << QVariant("3") << 3;
    QTest::newRow("spaces round it") << QVariant(" 4 ") << 4;
    QTest::newRow("word") << QVariant("seven") << 12;
    QTest::newRow("number then text") << QVariant("3x") << 12;
    QTest::newRow("empty") << QVariant("") << 12;
    // 99999999999 does not fit a 32-bit int; the default must come back, not a truncated number.
    QTest::newRow("too large") << QVariant("99999999999") << 12;
}

void TestSettings::intEntries() {
    QFETCH(QVariant, stored);
    QFETCH(int, read);

    if (stored.isValid()) {
        // Numbers and text take different writers, so the text rows reach the reader's parsing
        // exactly as spelled, spaces included.
        if (stored.typeId() == QMetaType::Int) {
            WriteProfileInt(kSettingsSection, "port", stored.toInt());
        } else {
            WriteProfileString(kSettingsSection, "port", stored.toString().toStdString());
        }
    }
    QCOMPARE(GetProfileInt(kSettingsSection, "port", 12), read);
}

void TestSettings::textEntryKeepsItsSpaces() {
    QCOMPARE(GetProfileString(kSettingsSection, "radio", ""), std::string());
    WriteProfileString(kSettingsSection, "radio", "3A   -   IC-729");
    QCOMPARE(GetProfileString(kSettingsSection, "radio", ""), std::string("3A   -   IC-729"));
}

void TestSettings::emptyTextIsNotAbsent() {
    WriteProfileString(kSettingsSection, "radio", "");
    // The default "48" differs from the stored text, so a reader that took empty for absent would
    // fail here.
    QCOMPARE(GetProfileString(kSettingsSection, "radio", "48"), std::string());
}

void TestSettings::entriesLiveUnderTheSection() {
    WriteProfileInt(kSettingsSection, "baud", 3);
    WriteProfileString(kSettingsSection, "radio", "48   -   IC-706");
    QSettings store(kSettingsOrganisation, kSettingsApplication);
    QCOMPARE(store.fileName(), SettingsFilePath());
    // The keys are spelled out instead of built from kSettingsSection: renaming the section would
    // lose users' saved entries, and this makes it fail.
    QCOMPARE(store.value("OrvexRadioCntl/baud").toInt(), 3);
    QCOMPARE(store.value("OrvexRadioCntl/radio").toString(), QString("48   -   IC-706"));
}

void TestSettings::portNames_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("device");

    QTest::newRow("COM1") << 0 << "COM1"
                          << "/dev/ttyS0";
    QTest::newRow("COM4") << 3 << "COM4"
                          << "/dev/ttyS3";
    QTest::newRow("COM5") << 4 << "COM5"
                          << "/dev/ttyUSB0";
    QTest::newRow("COM8") << 7 << "COM8"
                          << "/dev/ttyUSB3";
    // Only indexes 0 to 7 name a port; -1, 8 and 12 give empty strings for both name and device.
    QTest::newRow("below") << -1 << ""
                           << "";
    QTest::newRow("above") << 8 << ""
                           << "";
    QTest::newRow("settings default") << 12 << ""
                                      << "";
}

void TestSettings::portNames() {
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, device);
    QCOMPARE(QString::fromStdString(ComPortName(index)), name);
    QCOMPARE(QString::fromStdString(DevicePathForPort(index)), device);
}

void TestSettings::portOverride() {
    const std::string byId = "/dev/serial/by-id/usb-FTDI_CI-V-if00-port0";
    WriteProfileString("Ports", "COM5", byId);
    WriteProfileString("Ports", "COM2", "");
    QCOMPARE(DevicePathForPort(4), byId);
    // Index 5 is COM6, which has no entry, so the override of COM5 must not spill over to its
    // neighbour.
    QCOMPARE(DevicePathForPort(5), std::string("/dev/ttyUSB1"));
    // An empty entry is no override.
    QCOMPARE(DevicePathForPort(1), std::string("/dev/ttyS1"));
}

QTEST_APPLESS_MAIN(TestSettings)
#include "test_settings.moc"
