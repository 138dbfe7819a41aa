// SPDX-License-Identifier: GPL-3.0-or-later
// The real program as an operator starts it from a terminal: asked for help or its version it
// answers and ends; a bad option is named, followed by the usage, and ends it with status 2; with
// no display it says so, names the ways that work and ends with status 1, never by a crash. None
// of these opens a window, a port, the settings or the station list.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestStartup : public QObject {
    Q_OBJECT
  private slots:
    void answersWithoutOpening_data();
    void answersWithoutOpening();
    void noDisplay_data();
    void noDisplay();
    void missingPlatformPlugin_data();
    void missingPlatformPlugin();
};

namespace {

constexpr int kExitMs = 20000;

struct Run {
    int exitCode = -1;
    bool crashed = true;
    QString out;
    QString err;
};

// The program with a settings store and working folder of its own, which it must leave empty.
class Program {
  public:
    Program() {
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
    }

    void unset(const QString& name) { m_environment.remove(name); }
    void set(const QString& name, const QString& value) { m_environment.insert(name, value); }

    Run run(const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.setWorkingDirectory(m_work.path());
        process.start(QStringLiteral(ORVEX3_PATH), arguments);
        process.closeWriteChannel();
        Run result;
        if (!process.waitForFinished(kExitMs)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.exitCode = process.exitCode();
        result.crashed = process.exitStatus() != QProcess::NormalExit;
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    bool leftNothing() const {
        const auto filters = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
        return QDir(m_config.path()).entryList(filters).isEmpty() &&
               QDir(m_work.path()).entryList(filters).isEmpty();
    }

  private:
    QTemporaryDir m_config;
    QTemporaryDir m_work;
    QProcessEnvironment m_environment;
};

// An empty expectation stands for no output at all.
bool Begins(const QString& output, const QString& expected) {
    return expected.isEmpty() ? output.isEmpty() : output.startsWith(expected);
}

} // namespace

void TestStartup::answersWithoutOpening_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // the start of standard output; empty: nothing
    QTest::addColumn<QString>("err"); // the start of standard error; empty: nothing

    const QString usage = QStringLiteral("Usage: orvex3 [options]\n");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << "";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << QStringLiteral("orvex3 " ORVEX_VERSION "\n") << "";
    QTest::newRow("unknown option") << QStringList{"--radoi", "IC-706"} << 2 << ""
                                    << "orvex3: Unknown option 'radoi'.\n\n" + usage;
    QTest::newRow("bad speed") << QStringList{"--baud", "300"} << 2 << ""
                               << "orvex3: --baud '300' is not one";
    QTest::newRow("unknown radio") << QStringList{"--radio", "IC-9"} << 2 << ""
                                   << "orvex3: --radio 'IC-9' is neither";
    QTest::newRow("missing value") << QStringList{"--stations"} << 2 << ""
                                   << "orvex3: Missing value after '--stations'.";
    QTest::newRow("bad option after Qt's")
        << QStringList{"-platform", "offscreen", "--x"} << 2 << ""
        << "orvex3: Unknown option 'x'.";
}

// Without a display, so that an answer that needed one would show.
void TestStartup::answersWithoutOpening() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    Program program;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        program.unset(QString::fromLatin1(name));
    }
    const Run run = program.run(arguments);
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(Begins(run.out, out), qPrintable(run.out));
    QVERIFY2(Begins(run.err, err), qPrintable(run.err));
    if (exitCode != 0) {
        QVERIFY2(run.err.contains(QStringLiteral("\nUsage: orvex3 [options]\n")),
                 qPrintable(run.err));
    }
    QVERIFY(program.leftNothing());
}

void TestStartup::noDisplay_data() {
    QTest::addColumn<QString>("display");  // empty: unset
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM; empty: unset
    QTest::addColumn<QString>("reason");

    QTest::newRow("no display variable at all") << ""
                                                << ""
                                                << "neither DISPLAY nor WAYLAND_DISPLAY";
    // A display that is gone, as over an SSH login whose forwarding has ended.
    QTest::newRow("display that is not there") << ":4711"
                                               << ""
                                               << "DISPLAY=:4711";
    QTest::newRow("X11 asked for, no display") << ""
                                               << "xcb"
                                               << "Qt's display platform";
}

void TestStartup::noDisplay() {
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QFETCH(QString, reason);

    Program program;
    program.unset(QStringLiteral("WAYLAND_DISPLAY"));
    program.unset(QStringLiteral("DISPLAY"));
    program.unset(QStringLiteral("QT_QPA_PLATFORM"));
    if (!display.isEmpty()) {
        program.set(QStringLiteral("DISPLAY"), display);
    }
    if (!platform.isEmpty()) {
        program.set(QStringLiteral("QT_QPA_PLATFORM"), platform);
    }
    const Run run = program.run({});
    QVERIFY2(!run.crashed, qPrintable(run.err));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("orvex3: no display was found")), qPrintable(run.err));
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    for (const char* way : {"desktop session", "ssh -X", "orvex3 -platform vnc", "VNC viewer"}) {
        QVERIFY2(run.err.contains(QLatin1String(way)), way);
    }
    QVERIFY(!run.err.contains(QStringLiteral("core dumped")));
    QVERIFY(program.leftNothing());
}

// A platform plugin that does not exist is named as such, not taken for a missing display.
void TestStartup::missingPlatformPlugin_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM; empty: unset
    QTest::newRow("-platform nosuch") << QStringList{"-platform", "nosuch"} << "";
    QTest::newRow("QT_QPA_PLATFORM=nosuch") << QStringList{} << "nosuch";
}

void TestStartup::missingPlatformPlugin() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    Program program;
    program.set(QStringLiteral("DISPLAY"), QStringLiteral(":4711"));
    program.unset(QStringLiteral("QT_QPA_PLATFORM"));
    if (!platform.isEmpty()) {
        program.set(QStringLiteral("QT_QPA_PLATFORM"), platform);
    }
    const Run run = program.run(arguments);
    QVERIFY2(!run.crashed, qPrintable(run.err));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(
                 QStringLiteral("orvex3: Qt's platform plugin \"nosuch\" is not available")),
             qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("offscreen")), qPrintable(run.err));
    QVERIFY2(!run.err.contains(QStringLiteral("no display")), qPrintable(run.err));
    QVERIFY(program.leftNothing());
}

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
