// SPDX-License-Identifier: GPL-3.0-or-later
// The written documentation against the tree: every relative link of the README and of the pages
// it leads to resolves (a file, and a heading for an anchor), every page of docs/ is reachable
// from the README, every test a page names exists, and the behaviour notes cover what the
// window does beyond what its controls show. The simulator's manual page names every option its
// --help lists and every command its help lists.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

const QString kRoot = QStringLiteral(ORVEX_SOURCE_DIR);

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The anchors a page's headings get: lower case, spaces as hyphens, other punctuation dropped.
QSet<QString> HeadingAnchors(const QString& text) {
    QSet<QString> anchors;
    static const QRegularExpression heading(QStringLiteral("^#+\\s+(.*)$"),
                                            QRegularExpression::MultilineOption);
    for (const auto& match : heading.globalMatch(text)) {
        QString anchor;
        for (const QChar c : match.captured(1).trimmed().toLower()) {
            if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')) {
                anchor += c;
            } else if (c == QLatin1Char(' ')) {
                anchor += QLatin1Char('-');
            }
        }
        anchors << anchor;
    }
    return anchors;
}

// The targets of a page's Markdown links, web addresses left out.
QStringList RelativeLinks(const QString& text) {
    QStringList links;
    static const QRegularExpression link(QStringLiteral("\\]\\(([^)\\s]+)\\)"));
    for (const auto& match : link.globalMatch(text)) {
        const QString target = match.captured(1);
        if (!target.contains(QStringLiteral("://")) &&
            !target.startsWith(QStringLiteral("mailto:"))) {
            links << target;
        }
    }
    return links;
}

QStringList DocsPages() {
    QStringList pages;
    for (const QString& name :
         QDir(kRoot + QStringLiteral("/docs")).entryList({"*.md"}, QDir::Files)) {
        pages << QStringLiteral("docs/") + name;
    }
    return pages;
}

} // namespace

class TestDocs : public QObject {
    Q_OBJECT
  private slots:
    void linksResolve_data();
    void linksResolve();
    void everyPageIsLinkedFromTheReadme();
    void namedTestsExist_data();
    void namedTestsExist();
    void behaviourNotesCover_data();
    void behaviourNotesCover();
    void simulatorManualIsWhole();
    void everySourceFileNamesItsLicence();
};

void TestDocs::linksResolve_data() {
    QTest::addColumn<QString>("page");
    for (const QString& page : QStringList{"README.md", "tools/README-sim.md"} + DocsPages()) {
        QTest::newRow(qPrintable(page)) << page;
    }
}

void TestDocs::linksResolve() {
    QFETCH(QString, page);
    const QString path = kRoot + QLatin1Char('/') + page;
    const QString text = ReadText(path);
    QVERIFY2(!text.isEmpty(), qPrintable(page));
    const QDir here = QFileInfo(path).dir();
    QStringList broken;
    for (const QString& link : RelativeLinks(text)) {
        const QString file = link.section(QLatin1Char('#'), 0, 0);
        const QString anchor = link.section(QLatin1Char('#'), 1);
        const QString target = file.isEmpty() ? path : here.filePath(file);
        if (!QFileInfo::exists(target)) {
            broken << link;
        } else if (!anchor.isEmpty() && target.endsWith(QStringLiteral(".md")) &&
                   !HeadingAnchors(ReadText(target)).contains(anchor)) {
            broken << link;
        }
    }
    QCOMPARE(broken, QStringList{});
}

void TestDocs::everyPageIsLinkedFromTheReadme() {
    const QStringList links = RelativeLinks(ReadText(kRoot + QStringLiteral("/README.md")));
    QStringList unlinked;
    for (const QString& page : DocsPages()) {
        const bool linked = std::any_of(links.begin(), links.end(), [&page](const QString& l) {
            return l.section(QLatin1Char('#'), 0, 0) == page;
        });
        if (!linked) {
            unlinked << page;
        }
    }
    QVERIFY(DocsPages().contains(QStringLiteral("docs/behaviour.md")));
    QCOMPARE(unlinked, QStringList{});
}

void TestDocs::namedTestsExist_data() {
    QTest::addColumn<QString>("page");
    for (const QString& page : QStringList{"README.md"} + DocsPages()) {
        QTest::newRow(qPrintable(page)) << page;
    }
}

// A test file named in a page exists, and so does every test function named after it in
// brackets: `tests/ui/test_enter.cpp` (`branches`, `neverClosesTheWindow`).
void TestDocs::namedTestsExist() {
    QFETCH(QString, page);
    static const QRegularExpression named(
        QStringLiteral("(tests/[A-Za-z0-9_/]+\\.(?:cpp|h))`?(?:\\s*\\(([^)]*)\\))?"));
    static const QRegularExpression function(QStringLiteral("`([A-Za-z_][A-Za-z0-9_]*)`"));
    QStringList missing;
    for (const auto& match : named.globalMatch(ReadText(kRoot + QLatin1Char('/') + page))) {
        const QString file = kRoot + QLatin1Char('/') + match.captured(1);
        if (!QFileInfo::exists(file)) {
            missing << match.captured(1);
            continue;
        }
        const QString source = ReadText(file);
        for (const auto& name : function.globalMatch(match.captured(2))) {
            if (!source.contains(QStringLiteral("::") + name.captured(1) + QStringLiteral("()"))) {
                missing << match.captured(1) + QStringLiteral(": ") + name.captured(1);
            }
        }
    }
    QCOMPARE(missing, QStringList{});
}

// Rules the window keeps that no control shows: each has its section, and names its test.
void TestDocs::behaviourNotesCover_data() {
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("phrase");
    QTest::newRow("the right button leaves the focus") << "Keyboard and mouse"
                                                       << "never moves the keyboard";
    QTest::newRow("Enter in the dialogs") << "Keyboard and mouse"
                                          << "Enter in a dialog";
    QTest::newRow("the group mnemonics") << "Keyboard and mouse"
                                         << "Alt+M and Alt+R";
    QTest::newRow("the memory spin on a bad channel") << "Keyboard and mouse"
                                                      << "memory spin";
    QTest::newRow("tracking past the limit") << "Satellite tracking"
                                             << "0.03 to 200 MHz";
    QTest::newRow("whole lines of any length") << "The station file"
                                               << "Lines are kept whole";
    QTest::newRow("a 15-character last line") << "The station file"
                                              << "15 characters";
    QTest::newRow("Narrow taken once") << "Add Station"
                                       << "Narrow is taken once";
    QTest::newRow("frequency field over 11 characters") << "Add Station"
                                                        << "11 characters";
    QTest::newRow("the strip's order and elision") << "The strip, the window's size and the scope"
                                                   << "reads first what matters";
    QTest::newRow("settings save what changed") << "The strip, the window's size and the scope"
                                                << "Settings save what was changed";
    QTest::newRow("a station tune ends tracking") << "Tuning a station"
                                                  << "ends satellite tracking";
    QTest::newRow("the probe on a slow line") << "The line to the radio"
                                              << "until the line is quiet";
    QTest::newRow("the reader's waits on a quiet line") << "The line to the radio"
                                                        << "50 ms";
    QTest::newRow("dialog texts sized to the font") << "Dialog layouts"
                                                    << "widened";
    QTest::newRow("the window's keys") << "Keyboard and mouse"
                                       << "The window's keys";
    QTest::newRow("a drag asks once a frame") << "The controls panel"
                                              << "once a paint frame";
    QTest::newRow("Morse refused whole") << "Morse (CW)"
                                         << "refused whole";
    QTest::newRow("no write without a backup") << "Memory channels"
                                               << "No write without a backup";
    QTest::newRow("the server's login") << "The rigctl server"
                                        << "logs in first";
    QTest::newRow("keying from another computer") << "The rigctl server"
                                                  << "keys only behind a password";
}

void TestDocs::behaviourNotesCover() {
    QFETCH(QString, heading);
    QFETCH(QString, phrase);
    const QString text = ReadText(kRoot + QStringLiteral("/docs/behaviour.md"));
    const qsizetype start = text.indexOf(QStringLiteral("\n## ") + heading + QLatin1Char('\n'));
    QVERIFY2(start >= 0, qPrintable(heading));
    const qsizetype next = text.indexOf(QStringLiteral("\n## "), start + 1);
    const QString section = text.mid(start, next < 0 ? -1 : next - start);
    QVERIFY2(section.contains(phrase), qPrintable(phrase));
    QVERIFY2(section.contains(QStringLiteral("tests/")), "the section names no test");
}

void TestDocs::simulatorManualIsWhole() {
#ifndef CIV_SIM_PATH
    QSKIP("the simulator is not built");
#else
    QProcess help;
    help.start(QStringLiteral(CIV_SIM_PATH), {QStringLiteral("--help")});
    QVERIFY(help.waitForFinished(10000));
    const QString options = QString::fromUtf8(help.readAllStandardOutput());
    QProcess console;
    console.start(QStringLiteral(CIV_SIM_PATH), {QStringLiteral("--quit-on-eof")});
    QVERIFY(console.waitForStarted(10000));
    console.write("help\n");
    console.closeWriteChannel();
    QVERIFY(console.waitForFinished(10000));
    const QString commands = QString::fromUtf8(console.readAllStandardOutput())
                                 .section(QStringLiteral("commands: "), 1)
                                 .section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(!commands.isEmpty(), "the simulator listed no commands");

    const QString manual = ReadText(kRoot + QStringLiteral("/docs/man/orvex3-civ-sim.1"));
    static const QRegularExpression option(QStringLiteral("(--[a-z-]+)"));
    QStringList missing;
    for (const auto& match : option.globalMatch(options)) {
        QString escaped = match.captured(1);
        escaped.replace(QLatin1Char('-'), QStringLiteral("\\-"));
        if (!manual.contains(escaped)) {
            missing << match.captured(1);
        }
    }
    // The words of each entry's tag: the line after .TP, font macros, quotes and commas aside.
    QSet<QString> tagged;
    const QStringList lines = manual.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == QStringLiteral(".TP")) {
            QString tag = lines[i + 1];
            tag.remove(QLatin1Char('"')).replace(QLatin1Char(','), QLatin1Char(' '));
            for (const QString& word : tag.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                tagged << word;
            }
        }
    }
    for (const QString& entry : commands.split(QLatin1Char('|'))) {
        const QString name = entry.trimmed().section(QLatin1Char(' '), 0, 0);
        if (!tagged.contains(name)) {
            missing << name;
        }
    }
    QCOMPARE(missing, QStringList{});
#endif
}

// GPL-3.0-or-later: the licence's text in LICENSE, and an SPDX line at the head of every source,
// build and script file (after the #! line of a script).
void TestDocs::everySourceFileNamesItsLicence() {
    const QString licence = ReadText(kRoot + QStringLiteral("/LICENSE"));
    QVERIFY(licence.startsWith(QStringLiteral("                    GNU GENERAL PUBLIC LICENSE\n"
                                              "                       Version 3, 29 June 2007")));
    const QString tag = QStringLiteral("SPDX-License-Identifier: GPL-3.0-or-later");
    QStringList missing;
    const QStringList folders{"app",   "bench",     "controls", "fuzz",   "platform",
                              "radio", "resources", "scripts",  "server", "stations",
                              "tests", "tools",     "ui"};
    QStringList files{QStringLiteral("CMakeLists.txt")};
    for (const QString& folder : folders) {
        QDirIterator it(kRoot + QLatin1Char('/') + folder,
                        {"*.cpp", "*.h", "*.sh", "*.py", "CMakeLists.txt"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files << QDir(kRoot).relativeFilePath(it.next());
        }
    }
    for (const QString& file : files) {
        const QStringList head = ReadText(kRoot + QLatin1Char('/') + file).split('\n').mid(0, 2);
        const bool named = !head.isEmpty() &&
                           (head[0].endsWith(tag) || (head[0].startsWith(QStringLiteral("#!")) &&
                                                      head.size() > 1 && head[1].endsWith(tag)));
        if (!named) {
            missing << file;
        }
    }
    QCOMPARE(missing, QStringList{});
}

QTEST_APPLESS_MAIN(TestDocs)
#include "test_docs.moc"
