// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/radio_capabilities.h"
#include "radio/radio_models.h"

#include <QtTest>

namespace {

// "PTT S SWR ALC 1A06 10W": what a row holds, in one line for readable failures.
QString Summary(const RadioCapabilities& radio) {
    // Parts are added in a fixed order: PTT, meters, data mode, watts. The expected texts in
    // laterRadios_data depend on that order.
    QStringList parts;
    // pttRead is looked at only when pttSet is true, so a row that could read PTT but not set it
    // would show nothing here.
    if (radio.pttSet) {
        parts << (radio.pttRead ? "PTT" : "PTT-set-only");
    }
    const std::pair<MeterKind, const char*> meters[] = {{MeterKind::Signal, "S"},
                                                        {MeterKind::Power, "PWR"},
                                                        {MeterKind::Swr, "SWR"},
                                                        {MeterKind::Alc, "ALC"}};
    for (const auto& [kind, name] : meters) {
        if (radio.hasMeter(kind)) {
            parts << name;
        }
    }
    if (radio.dataMode == DataModeCommand::Cmd1A06) {
        parts << "1A06";
    } else if (radio.dataMode == DataModeCommand::Cmd1A04) {
        parts << "1A04";
    }
    // Zero watts is left out, which lets a row without capabilities give an empty text.
    if (radio.ratedWatts > 0) {
        parts << QString::number(radio.ratedWatts) + "W";
    }
    return parts.join(' ');
}

} // namespace

// The capability table beside the model table: one row for each radio, nothing for the first
// thirteen (their traffic stays as it was), and each later radio as Hamlib knows it.
class TestRadioCapabilities : public QObject {
    Q_OBJECT

  private slots:
    void oneRowForEachModel();
    void firstThirteenHaveNothing();
    void laterRadios_data();
    void laterRadios();
    void unknownAddressHasNothing();
};

void TestRadioCapabilities::oneRowForEachModel() {
    const auto models = RadioModels();
    const auto rows = AllRadioCapabilities();
    // The sizes are compared first because the loop uses one index for both tables. A radio added
    // to one table needs its row at the same place in the other.
    QCOMPARE(rows.size(), models.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].address, models[i].address);
        // Comparing addresses in memory shows that the lookup returns the table's own row and not
        // a copy or an earlier row with the same address.
        QCOMPARE(&CapabilitiesForAddress(models[i].address), &rows[i]);
        QVERIFY(!rows[i].source.empty());
    }
}

void TestRadioCapabilities::firstThirteenHaveNothing() {
    // first(13) requires at least thirteen rows. The order of the model table therefore matters: a
    // row inserted among the first thirteen would move another out of this check.
    for (const RadioModel& model : RadioModels().first(13)) {
        const RadioCapabilities& radio = CapabilitiesForAddress(model.address);
        QCOMPARE(Summary(radio), QString());
        QVERIFY(!MetersOnByDefault(radio));
    }
}

void TestRadioCapabilities::laterRadios_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<bool>("metersOn");

    // The last column is true wherever the summary names at least one meter. The IC-706MkII has
    // only its rated power and is the one row with false, while a lone S meter is enough for the
    // IC-718.
    const std::tuple<const char*, const char*, bool> rows[] = {
        {"IC-706MkII", "100W", false},
        {"IC-746", "PTT S 100W", true},
        {"IC-706MkIIG", "S 100W", true},
        {"IC-718", "S 100W", true},
        {"IC-910H", "PTT S 100W", true},
        {"IC-746PRO", "PTT S 100W", true},
        {"IC-703", "PTT S SWR ALC 10W", true},
        {"IC-756PROIII", "PTT-set-only S PWR SWR ALC 100W", true},
        {"IC-7000", "PTT S PWR SWR ALC 100W", true},
        {"IC-7200", "PTT S PWR SWR ALC 1A04 100W", true},
        {"IC-7600", "PTT S PWR SWR ALC 1A06 100W", true},
        {"IC-9100", "PTT S SWR 1A06 100W", true},
        {"IC-7410", "PTT S PWR SWR ALC 1A06 100W", true},
        {"IC-7100", "PTT S PWR SWR ALC 1A06 100W", true},
        {"IC-7300", "PTT S PWR SWR ALC 1A06 100W", true},
        {"IC-7610", "PTT S PWR SWR ALC 1A06 100W", true},
        {"IC-9700", "PTT S PWR SWR ALC 1A06 100W", true},
        {"IC-705", "PTT S PWR SWR ALC 1A06 10W", true},
    };
    for (const auto& [name, summary, metersOn] : rows) {
        QTest::newRow(name) << QString(name) << QString(summary) << metersOn;
    }
}

void TestRadioCapabilities::laterRadios() {
    QFETCH(QString, name);
    QFETCH(QString, summary);
    QFETCH(bool, metersOn);
    const RadioModel* model = FindModelByName(name.toStdString());
    // On failure QVERIFY returns from the test, so model is not dereferenced when the name has no
    // row.
    QVERIFY(model != nullptr);
    const RadioCapabilities& radio = CapabilitiesForAddress(model->address);
    QCOMPARE(Summary(radio), summary);
    QCOMPARE(MetersOnByDefault(radio), metersOn);
    // For these radios, having a meter and having the meters on by default must agree, so one
    // column serves both checks.
    QCOMPARE(radio.hasMeters(), metersOn);
}

void TestRadioCapabilities::unknownAddressHasNothing() {
    // As in the model table only the low byte counts: 0x194 becomes 0x94, the IC-7300, and gives
    // its full summary. The other three match no row, yet the lookup still returns a row that can
    // be read, with nothing in it.
    for (const int address : {0x00, 0x10, 0xE0, 0x194}) {
        const RadioCapabilities& radio = CapabilitiesForAddress(address);
        QCOMPARE(Summary(radio),
                 address == 0x194 ? QString("PTT S PWR SWR ALC 1A06 100W") : QString());
    }
}

QTEST_GUILESS_MAIN(TestRadioCapabilities)
#include "test_radio_capabilities.moc"
