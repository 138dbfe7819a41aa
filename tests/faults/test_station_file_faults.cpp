// SPDX-License-Identifier: GPL-3.0-or-later
// "freqs.txt" as the window meets it: missing, a directory, binary, too large, not a regular
// file, a temporary file that fails on its way to replacing it, and a working directory that is
// gone when the list is saved. Each gives a clear message or none, and no station the operator
// had is lost.
#include "stations/station_file.h"
#include "tests/faults/fault_support.h"
#include "tests/support/modal_dialogs.h"
#include "tests/ui/window_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kBeacon = "Beacon             14.25000  USB   -600        ";
const QByteArray kZed = "Zed                7.05000  LSB           ";

QList<QByteArray> Entries(const COrvex3Dlg& w) {
    QList<QByteArray> entries;
    for (int i = 0; i < w.m_lstStations.count(); ++i) {
        entries << QByteArray::fromStdString(w.m_lstStations.GetText(i));
    }
    return entries;
}

QByteArray Sha256(const QByteArray& content) {
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

QByteArray FileSha256(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        return "<unreadable>";
    }
    return hash.result().toHex();
}

// Ten megabytes of station lines: a real list, only far too long.
QByteArray TenMegabytes() {
    QByteArray content;
    content.reserve(10 * 1024 * 1024 + 64);
    for (int i = 0; content.size() < 10 * 1024 * 1024; ++i) {
        content += QStringLiteral("Station%1").arg(i, 7, 10, QLatin1Char('0')).toLatin1() +
                   "     14.25000  USB           \r\n";
    }
    return content;
}

// Bytes of every value, line feeds among them about one in forty.
QByteArray RandomBinary(quint32 seed, int size) {
    QRandomGenerator random(seed);
    QByteArray content(size, '\0');
    for (char& byte : content) {
        byte = random.bounded(40) == 0 ? '\n' : static_cast<char>(random.bounded(256));
    }
    return content;
}

// The lines a load keeps, by its rules, worked out here on their own: split at line feeds, one
// carriage return before a feed dropped, lines shorter than the minimum dropped.
QList<QByteArray> LinesKept(const QByteArray& content) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        const bool terminated = end >= 0;
        if (!terminated) {
            end = content.size();
        }
        QByteArray line = content.mid(start, end - start);
        if (terminated && line.endsWith('\r')) {
            line.chop(1);
        }
        if (line.size() >= static_cast<qsizetype>(kMinStationLineLength)) {
            lines << line;
        }
        start = end + 1;
    }
    return lines;
}

bool IsFifo(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Answers every question of the window with this button (message boxes only).
ModalWatch Answering(const QString& button) {
    return ModalWatch([button](QWidget* modal) {
        if (QAbstractButton* chosen = MessageButton(modal, button)) {
            chosen->click();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->buttons().value(0)->click();
        } else {
            modal->close();
        }
    });
}

enum class Refused { TenMegabytes, TenMegabytesAsideTaken, Fifo };

// The step of a save at which its temporary file fails.
enum class TemporaryFault { DiskFull, WriteRefused, Flush, Rename };

// Makes the temporary file where the save asks for it, then hands back a descriptor that fails
// at one step: /dev/full takes no byte; a read-only descriptor takes none either, but flushes and
// closes as a real file does, so a save that went past the failed write would rename the empty
// file over the list; /dev/null takes every byte and cannot be flushed to disk; and a file
// removed from beside the target writes and flushes, but there is nothing left to rename.
TemporaryFileMaker FailingTemporary(TemporaryFault fault) {
    return [fault](const std::string& path) {
        const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (made < 0) {
            return made;
        }
        if (fault == TemporaryFault::Rename) {
            ::unlink(path.c_str());
            return made;
        }
        ::close(made);
        switch (fault) {
        case TemporaryFault::DiskFull:
            return ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        case TemporaryFault::WriteRefused:
            return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        default:
            return ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        }
    };
}

} // namespace

Q_DECLARE_METATYPE(Refused)
Q_DECLARE_METATYPE(TemporaryFault)

class TestStationFileFaults : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void missingFileGivesEmptyListAndQuitCreatesIt();
    void directoryIsReportedAndLeftInPlace();
    void binaryFileLoadsAsLinesAndSurvivesSaves();
    void refusedFileIsSetAsideBeforeAnySave_data();
    void refusedFileIsSetAsideBeforeAnySave();
    void refusedFileThatCannotBeSetAsideIsNotSavedOver();
    void noTemporaryFileSavesInPlace();
    void failingTemporaryFileLeavesTheFile_data();
    void failingTemporaryFileLeavesTheFile();
    void workingDirectoryGoneAtSave_data();
    void workingDirectoryGoneAtSave();
};

void TestStationFileFaults::missingFileGivesEmptyListAndQuitCreatesIt() {
    WindowFixture f;
    ModalWatch watch([](QWidget* modal) { modal->close(); });
    COrvex3Dlg& w = f.open();
    QTest::qWait(50);
    QCOMPARE(watch.seen(), 0);
    QCOMPARE(w.m_lstStations.count(), 0);
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    const QFileInfo file(f.workDir() + QStringLiteral("/freqs.txt"));
    QVERIFY(file.isFile());
    QCOMPARE(file.size(), 0);
}

void TestStationFileFaults::directoryIsReportedAndLeftInPlace() {
    WindowFixture f;
    QDir work(f.workDir());
    QVERIFY(work.mkdir(QStringLiteral("freqs.txt")));
    const QString inside = work.filePath(QStringLiteral("freqs.txt/notes"));
    QVERIFY(WriteWholeFile(inside, "kept\n"));

    ModalWatch watch = Answering(QStringLiteral("&Quit Anyway"));
    COrvex3Dlg& w = f.open();
    QTRY_COMPARE(watch.seen(), 1);
    QVERIFY2(watch.lastMessage().contains(QStringLiteral("freqs.txt: it is a directory")),
             qPrintable(watch.lastMessage()));
    QVERIFY2(watch.lastMessage().contains(QStringLiteral("cannot be saved until the directory")),
             qPrintable(watch.lastMessage()));
    QCOMPARE(w.m_lstStations.count(), 0);

    // Quit says the save failed and, told to, quits; the directory is as it was.
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QCOMPARE(watch.seen(), 2);
    QVERIFY2(watch.lastMessage().contains(QStringLiteral("could not be saved")),
             qPrintable(watch.lastMessage()));
    QVERIFY(!w.isVisible());
    QVERIFY(QFileInfo(work.filePath(QStringLiteral("freqs.txt"))).isDir());
    QCOMPARE(ReadWholeFile(inside), QByteArray("kept\n"));
    QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("freqs.txt.unread"))));
}

void TestStationFileFaults::binaryFileLoadsAsLinesAndSurvivesSaves() {
    WindowFixture f;
    const QString path = f.workDir() + QStringLiteral("/freqs.txt");
    const QByteArray content = RandomBinary(20240917, 64 * 1024) + "no line break at the end\r";
    QVERIFY(WriteWholeFile(path, content));
    QList<QByteArray> expected = LinesKept(content);
    QVERIFY(expected.size() > 100);

    ModalWatch watch([](QWidget* modal) { modal->close(); });
    COrvex3Dlg& w = f.open();
    QList<QByteArray> loaded = Entries(w);
    QCOMPARE(loaded.size(), expected.size());
    std::sort(loaded.begin(), loaded.end());
    std::sort(expected.begin(), expected.end());
    QVERIFY(loaded == expected);
    const QList<QByteArray> shown = Entries(w);
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QCOMPARE(watch.seen(), 0);
    const QByteArray saved = ReadWholeFile(path);
    QCOMPARE(Sha256(saved), Sha256(StationFileOf(shown)));

    // Loaded and saved again, the file stays byte for byte what it is.
    f.destroy();
    COrvex3Dlg& again = f.open();
    QCOMPARE(Entries(again), shown);
    QTest::mouseClick(&again.m_btnQuit, Qt::LeftButton);
    QCOMPARE(Sha256(ReadWholeFile(path)), Sha256(saved));
    QCOMPARE(watch.seen(), 0);
}

void TestStationFileFaults::refusedFileIsSetAsideBeforeAnySave_data() {
    QTest::addColumn<Refused>("refused");
    QTest::addColumn<QStringList>("warning");
    QTest::addColumn<QString>("asideName");
    QTest::newRow("10 MB") << Refused::TenMegabytes
                           << QStringList{"10485765 bytes", "more than the 1048576",
                                          "renamed to freqs.txt.unread,"}
                           << "freqs.txt.unread";
    QTest::newRow("10 MB, an earlier one already set aside")
        << Refused::TenMegabytesAsideTaken
        << QStringList{"more than the 1048576", "renamed to freqs.txt.unread.1,"}
        << "freqs.txt.unread.1";
    QTest::newRow("FIFO") << Refused::Fifo
                          << QStringList{"it is not a regular file", "renamed to freqs.txt.unread,"}
                          << "freqs.txt.unread";
}

void TestStationFileFaults::refusedFileIsSetAsideBeforeAnySave() {
    QFETCH(Refused, refused);
    QFETCH(QStringList, warning);
    QFETCH(QString, asideName);
    WindowFixture f;
    const QDir work(f.workDir());
    const QString path = work.filePath(QStringLiteral("freqs.txt"));
    const QString aside = work.filePath(asideName);
    const QByteArray earlier = "an earlier unread file\r\n";
    QByteArray hash;
    if (refused == Refused::Fifo) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    } else {
        const QByteArray big = TenMegabytes();
        QCOMPARE(big.size(), 10485765);
        QVERIFY(WriteWholeFile(path, big));
        hash = Sha256(big);
    }
    if (refused == Refused::TenMegabytesAsideTaken) {
        QVERIFY(WriteWholeFile(work.filePath(QStringLiteral("freqs.txt.unread")), earlier));
    }

    ModalWatch watch([](QWidget* modal) { modal->close(); });
    COrvex3Dlg& w = f.open();
    QTRY_COMPARE(watch.seen(), 1);
    for (const QString& part : warning) {
        QVERIFY2(watch.lastMessage().contains(part), qPrintable(watch.lastMessage()));
    }
    QCOMPARE(w.m_lstStations.count(), 0);
    QVERIFY(!QFileInfo::exists(path));

    // The first save, here by a deletion, and Quit write the list; the refused file is kept.
    w.m_lstStations.AddString(kBeacon.toStdString());
    w.m_lstStations.AddString(kZed.toStdString());
    w.m_lstStations.SetCurSel(0);
    QTest::mouseClick(&w.m_btnDelete, Qt::LeftButton);
    QCOMPARE(ReadWholeFile(path), StationFileOf({kZed}));
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(watch.seen(), 1);
    QCOMPARE(ReadWholeFile(path), StationFileOf({kZed}));
    if (refused == Refused::Fifo) {
        QVERIFY(IsFifo(aside));
    } else {
        QCOMPARE(FileSha256(aside), hash);
    }
    if (refused == Refused::TenMegabytesAsideTaken) {
        QCOMPARE(ReadWholeFile(work.filePath(QStringLiteral("freqs.txt.unread"))), earlier);
    }
}

void TestStationFileFaults::refusedFileThatCannotBeSetAsideIsNotSavedOver() {
    WindowFixture f;
    const QDir work(f.workDir());
    const QString path = work.filePath(QStringLiteral("freqs.txt"));
    const QByteArray big = TenMegabytes();
    QVERIFY(WriteWholeFile(path, big));
    // Every name it could go to is taken.
    QVERIFY(WriteWholeFile(work.filePath(QStringLiteral("freqs.txt.unread")), "0"));
    for (int n = 1; n <= 999; ++n) {
        QVERIFY(WriteWholeFile(work.filePath(QStringLiteral("freqs.txt.unread.%1").arg(n)), "n"));
    }

    ModalWatch watch = Answering(QStringLiteral("OK"));
    COrvex3Dlg& w = f.open();
    QTRY_COMPARE(watch.seen(), 1);
    QVERIFY2(watch.lastMessage().contains(QStringLiteral("could not be set aside")),
             qPrintable(watch.lastMessage()));
    QVERIFY2(watch.lastMessage().contains(QStringLiteral("freqs.txt.unread.999 is taken")),
             qPrintable(watch.lastMessage()));
    QVERIFY2(watch.lastMessage().contains(QStringLiteral("will not be saved")),
             qPrintable(watch.lastMessage()));
    // Nothing that would save the list can be done; Quit leaves the file alone.
    QVERIFY(!w.m_btnAdd.isEnabled());
    QVERIFY(!w.m_btnDelete.isEnabled());
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(watch.seen(), 1);
    QCOMPARE(FileSha256(path), Sha256(big));
}

// A folder the operator may not write, with "freqs.txt" writable in it: no temporary file can be
// made beside the file (refused where it is made, as such a folder refuses it, for root too), so
// every save rewrites the file in place, with no message, and nothing is lost at Quit.
void TestStationFileFaults::noTemporaryFileSavesInPlace() {
    WindowFixture f;
    f.writeStationFile({kBeacon, kZed});
    SetTemporaryFileMaker([](const std::string&) {
        errno = EACCES;
        return -1;
    });
    ModalWatch watch([](QWidget* modal) { modal->close(); });
    COrvex3Dlg& w = f.open();
    w.m_lstStations.SetCurSel(0);
    QTest::mouseClick(&w.m_btnDelete, Qt::LeftButton);
    QTest::qWait(50);
    QCOMPARE(watch.seen(), 0);
    QCOMPARE(f.readStationFile(), kZed + "\r\n");
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    SetTemporaryFileMaker({});
    QCOMPARE(watch.seen(), 0);
    QVERIFY(!w.isVisible());
    QCOMPARE(f.readStationFile(), kZed + "\r\n");
    QCOMPARE(QDir(f.workDir()).entryList(QDir::Files), QStringList{"freqs.txt"});
}

void TestStationFileFaults::failingTemporaryFileLeavesTheFile_data() {
    QTest::addColumn<TemporaryFault>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("write: disk full")
        << TemporaryFault::DiskFull << "cannot write: No space left on device";
    QTest::newRow("write refused, flush and close fine")
        << TemporaryFault::WriteRefused << "cannot write: Bad file descriptor";
    QTest::newRow("flush to disk")
        << TemporaryFault::Flush << "cannot flush to disk: Invalid argument";
    QTest::newRow("rename") << TemporaryFault::Rename
                            << "cannot replace it: No such file or directory";
}

// A save that fails anywhere on the way to the rename leaves "freqs.txt" byte for byte as it was
// and nothing beside it, and says why; the stations stay in the window and Quit saves them.
void TestStationFileFaults::failingTemporaryFileLeavesTheFile() {
    QFETCH(TemporaryFault, fault);
    QFETCH(QString, reason);
    WindowFixture f;
    f.writeStationFile({kBeacon, kZed});
    const QByteArray before = f.readStationFile();
    ModalWatch watch([](QWidget* modal) { modal->close(); });
    COrvex3Dlg& w = f.open();
    SetTemporaryFileMaker(FailingTemporary(fault));
    w.m_lstStations.SetCurSel(0);
    QTest::mouseClick(&w.m_btnDelete, Qt::LeftButton);
    SetTemporaryFileMaker({});
    QCOMPARE(watch.seen(), 1);
    QVERIFY2(watch.lastMessage().contains(QStringLiteral("could not be saved")),
             qPrintable(watch.lastMessage()));
    QVERIFY2(watch.lastMessage().contains(reason), qPrintable(watch.lastMessage()));
    QCOMPARE(f.readStationFile(), before);
    QCOMPARE(QDir(f.workDir()).entryList(QDir::Files), QStringList{"freqs.txt"});

    QCOMPARE(Entries(w), (QList<QByteArray>{kZed}));
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(watch.seen(), 1);
    QCOMPARE(f.readStationFile(), kZed + "\r\n");
}

void TestStationFileFaults::workingDirectoryGoneAtSave_data() {
    QTest::addColumn<bool>("replacedByFile");
    QTest::newRow("removed") << false;
    QTest::newRow("replaced by a file") << true;
}

void TestStationFileFaults::workingDirectoryGoneAtSave() {
    QFETCH(bool, replacedByFile);
    WindowFixture f;
    f.writeStationFile({kBeacon, kZed});
    int questions = 0;
    ModalWatch watch([&questions](QWidget* modal) {
        // The first question is answered Try Again, the next Quit Anyway.
        QAbstractButton* retry = MessageButton(modal, QStringLiteral("&Try Again"));
        if (retry != nullptr && ++questions == 1) {
            retry->click();
        } else if (QAbstractButton* quit = MessageButton(modal, QStringLiteral("&Quit Anyway"))) {
            quit->click();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->buttons().value(0)->click();
        }
    });
    COrvex3Dlg& w = f.open();
    QCOMPARE(w.m_lstStations.count(), 2);
    const QString dir = f.workDir();
    QVERIFY(QDir(dir).removeRecursively());
    if (replacedByFile) {
        QVERIFY(WriteWholeFile(dir, "not a directory"));
    }

    // A deletion cannot be saved: the operator is told, and the list is as the operator left it.
    w.m_lstStations.SetCurSel(0);
    QTest::mouseClick(&w.m_btnDelete, Qt::LeftButton);
    QCOMPARE(watch.seen(), 1);
    QVERIFY2(watch.lastMessage().contains(QStringLiteral("cannot write it")),
             qPrintable(watch.lastMessage()));
    QCOMPARE(Entries(w), (QList<QByteArray>{kZed}));

    // Quit asks, asks again after Try Again, and ends on Quit Anyway.
    QTest::mouseClick(&w.m_btnQuit, Qt::LeftButton);
    QCOMPARE(questions, 2);
    QCOMPARE(watch.seen(), 3);
    QVERIFY2(watch.lastMessage().contains(QStringLiteral("No such file or directory")),
             qPrintable(watch.lastMessage()));
    QVERIFY(!w.isVisible());
    if (replacedByFile) {
        QCOMPARE(ReadWholeFile(dir), QByteArray("not a directory"));
        QFile::remove(dir);
    }
}

QTEST_MAIN(TestStationFileFaults)
#include "test_station_file_faults.moc"
