// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/bench_options.h"
#include "bench/machine_info.h"
#include "bench/measurements.h"
#include "bench/result_table.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <iostream>

// orvex3-bench: every measurement of the program against the radio simulator at the line speed,
// then one table and one machine-readable line per result. scripts/bench.sh builds and runs it.

namespace {

// What a measurement's rows time: the real program, started as a user starts it, or a window
// the bench builds in its own process around a port it can time.
constexpr const char* kProgram = "orvex3";
constexpr const char* kBenchWindow = "bench window";
constexpr const char* kBenchScopeView = "bench scope view";

struct Measurement {
    const char* name;
    const char* what;
    const char* subject;
    std::function<bool(const BenchOptions&, ResultTable&)> run;
};

int IntOption(const QCommandLineParser& parser, const QString& name, int fallback) {
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

BenchOptions ParseOptions(const QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Measures orvex3 against the radio simulator paced at the line speed.");
    parser.addHelpOption();
    const std::vector<QCommandLineOption> valueOptions{
        {"sim", "The radio simulator.", "path", QStringLiteral(ORVEX_BENCH_SIM)},
        {"app", "The orvex3 program.", "path", QStringLiteral(ORVEX_BENCH_APP)},
        {"baud", "Line speed of the in-process measurements.", "n", "19200"},
        {"reports", "Dial reports for the display latency.", "n", "1000"},
        {"seed", "Seed of the reports' random intervals.", "n", "8"},
        {"flood-seconds", "Length of the flood.", "s", "10"},
        {"idle-seconds", "Length of the idle measurement.", "s", "10"},
        {"pacing-rounds", "Rounds of the window's send sequences.", "n", "10"},
        {"stall-rounds", "Rounds of the operations whose window stalls are timed.", "n", "10"},
        {"startup-runs", "Start-ups of each kind.", "n", "10"},
        {"replug-rounds", "Times the device vanishes and comes back.", "n", "10"},
        {"scope-seconds", "Length of the band scope's feed.", "s", "60"},
        {"stream-seconds", "Length of the program's scope stream.", "s", "600"},
        {"only",
         "Comma-separated: startup, idle, report, flood, pacing, stalls, rigctl, replug, "
         "polling, scope, transmit, stream, memories, controls.",
         "list"},
        {"pacing-dump", "Write every frame of the pacing run to this CSV file.", "file"},
    };
    const QCommandLineOption markdown("markdown", "Print the table in Markdown.");
    parser.addOption(markdown);
    for (const QCommandLineOption& option : valueOptions) {
        parser.addOption(option);
    }
    parser.process(app);

    BenchOptions options;
    options.simPath = parser.value("sim").toStdString();
    options.appPath = parser.value("app").toStdString();
    options.selfPath = QCoreApplication::applicationFilePath().toStdString();
    options.baud = IntOption(parser, "baud", 19200);
    options.reports = IntOption(parser, "reports", options.reports);
    options.seed = static_cast<std::uint32_t>(IntOption(parser, "seed", 8));
    options.floodSeconds = IntOption(parser, "flood-seconds", options.floodSeconds);
    options.idleSeconds = IntOption(parser, "idle-seconds", options.idleSeconds);
    options.pacingRounds = IntOption(parser, "pacing-rounds", options.pacingRounds);
    options.stallRounds = IntOption(parser, "stall-rounds", options.stallRounds);
    options.startupRuns = IntOption(parser, "startup-runs", options.startupRuns);
    options.replugRounds = IntOption(parser, "replug-rounds", options.replugRounds);
    options.scopeSeconds = IntOption(parser, "scope-seconds", options.scopeSeconds);
    options.streamSeconds = IntOption(parser, "stream-seconds", options.streamSeconds);
    options.only = parser.value("only").toStdString();
    options.markdown = parser.isSet(markdown);
    options.pacingDump = parser.value("pacing-dump").toStdString();
    return options;
}

bool Selected(const BenchOptions& options, const std::string& name) {
    return options.only.empty() ||
           ("," + options.only + ",").find("," + name + ",") != std::string::npos;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--startup-child") {
        return RunStartupChild(argc, argv);
    }
    // Headless unless told otherwise; the settings store of this process is a throw-away one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    const BenchOptions options = ParseOptions(app);

    const MachineInfo machine = DescribeMachine();
    const std::string loadBefore = LoadAverage();
    std::printf("orvex3 bench: %u processors, %s, %s, Qt %s (%s), line %ld baud, load %s\n\n",
                machine.processors, machine.cpuModel.c_str(), machine.kernel.c_str(),
                machine.qtVersion.c_str(), machine.qpaPlatform.c_str(), options.baud,
                loadBefore.c_str());
    std::fflush(stdout);

    const std::vector<Measurement> measurements{
        {"startup", "start-up of orvex3 and of the bench child", kProgram, MeasureStartup},
        {"idle", "orvex3 idle, then flooded", kProgram, MeasureIdleAndFlood},
        {"report", "dial reports to the display", kBenchWindow, MeasureReportToDisplay},
        {"flood", "a flood into the in-process window", kBenchWindow, MeasureFloodInWindow},
        {"pacing", "the window's send sequences", kBenchWindow, MeasurePacing},
        {"stalls", "the window's thread while operations run", kBenchWindow, MeasureWindowStalls},
        {"rigctl", "a network client of the rigctld-protocol server", kBenchWindow,
         MeasureRigctlServer},
        {"replug", "the device vanishing and coming back", kBenchWindow, MeasureReplug},
        {"polling", "idle bus load with polling off and on", kProgram, MeasureIdleBusLoad},
        {"scope", "the band scope view fed at a 115200-baud line's rate", kBenchScopeView,
         MeasureScopeView},
        {"transmit", "an IC-7300 keyed by a rigctl client, then idle with meters", kBenchWindow,
         MeasureTransmitAndMeters},
        {"morse", "an IC-7300 in CW sent Morse by a rigctl client", kBenchWindow, MeasureMorse},
        {"stream", "an IC-7300 streaming sweeps to the window at 115200 baud", kBenchWindow,
         MeasureScopeStream},
        {"memories", "an IC-7300's memory channels read through the memory window", kBenchWindow,
         MeasureMemoryRead},
        {"controls", "an IC-7300's AF slider dragged for a second", kBenchWindow,
         MeasureControlsDrag},
    };
    ResultTable table;
    bool allRan = true;
    for (const Measurement& m : measurements) {
        if (!Selected(options, m.name)) {
            continue;
        }
        std::fprintf(stderr, "bench: %s ...\n", m.what);
        table.setSubject(m.subject);
        allRan = m.run(options, table) && allRan;
    }
    if (options.markdown) {
        table.printMarkdown(std::cout);
    } else {
        table.print(std::cout);
    }
    std::cout << '\n';
    table.printMachineLines(std::cout);
    std::cout << "BENCH_MACHINE nproc=" << machine.processors << " cpu=\"" << machine.cpuModel
              << "\" kernel=\"" << machine.kernel << "\" qt=" << machine.qtVersion
              << " qpa=" << machine.qpaPlatform << " baud=" << options.baud << " load_before=\""
              << loadBefore << "\" load_after=\"" << LoadAverage() << "\"\n";
    return allRan ? 0 : 1;
}
