// SPDX-License-Identifier: GPL-3.0-or-later
// The sample stations scripts/run.sh puts in its throw-away folder: the file loads whole, every
// line is the one the Add Station dialog would have written for its fields, so the demo shows
// the list exactly as an operator's would look, and the radios the demo suggests tune them all.
#include "radio/radio_models.h"
#include "stations/memory_station_list.h"
#include "stations/station_file.h"
#include "stations/station_line.h"

#include <QTest>

#include <string>

class TestDemoStations : public QObject {
    Q_OBJECT
  private slots:
    void loadsWhole();
    void linesAreWellFormed();
    void suggestedRadiosTuneEveryStation();
};

namespace {

const std::string kDemoFile = ORVEX_SOURCE_DIR "/resources/demo-stations.txt";

std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

} // namespace

void TestDemoStations::loadsWhole() {
    MemoryStationList list;
    const StationFileResult result = LoadStationFile(list, kDemoFile);
    QVERIFY2(result.ok, result.reason.c_str());
    QCOMPARE(result.dropped, 0);
    QVERIFY(result.stations >= 5);
    QCOMPARE(list.GetCount(), result.stations);
}

void TestDemoStations::linesAreWellFormed() {
    MemoryStationList list;
    QVERIFY(LoadStationFile(list, kDemoFile).ok);
    for (int index = 0; index < list.GetCount(); ++index) {
        const std::string line = list.GetText(index);
        const StationLineFields fields = ReadStationLine(line);
        QVERIFY2(fields.modeIndex >= 0, line.c_str());
        QVERIFY2(fields.frequencyMHz >= 0.03 && fields.frequencyMHz <= 200.0, line.c_str());
        const std::string name = Trimmed(line.substr(0, kNameFieldWidth));
        const std::string frequency = Trimmed(line.substr(kNameFieldWidth, kFrequencyFieldWidth));
        QCOMPARE(BuildStationLine(name, FormatFrequencyField(frequency), ModeText(fields.modeIndex),
                                  NarrowText(fields.narrow), fields.offsetKHz),
                 line);
    }
}

// scripts/run.sh simulates an IC-706 unless told otherwise, and the README suggests the IC-7300
// for the strip and the scope: a double click on any demo station tunes either of them.
void TestDemoStations::suggestedRadiosTuneEveryStation() {
    MemoryStationList list;
    QVERIFY(LoadStationFile(list, kDemoFile).ok);
    for (const char* name : {"IC-706", "IC-7300"}) {
        const RadioModel* model = FindModelByName(name);
        QVERIFY(model != nullptr);
        for (int index = 0; index < list.GetCount(); ++index) {
            const std::string line = list.GetText(index);
            QVERIFY2(ModelTunes(*model, ReadStationLine(line).frequencyMHz),
                     (std::string(name) + ": " + line).c_str());
        }
    }
}

QTEST_GUILESS_MAIN(TestDemoStations)
#include "test_demo_stations.moc"
