// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/memory_station_list.h"
#include "stations/station_file.h"
#include "stations/station_line.h"
#include "tests/support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Bytes(const QByteArray& b) {
    return std::string(b.constData(), b.size());
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

QList<QByteArray> Entries(const StationList& list) {
    QList<QByteArray> entries;
    for (int i = 0; i < list.GetCount(); ++i)
        entries << QByteArray::fromStdString(list.GetText(i));
    return entries;
}

// Lets the unprivileged user reach a temporary directory (they are created private).
void OpenToEveryone(const QTemporaryDir& dir) {
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
}

} // namespace

class TestStationFile : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void loadLines_data();
    void loadLines();
    void missingFileGivesEmptyList();
    void saveWritesWholeLinesWithCrLf();
    void emptyListSavesEmptyFile();
    void roundTripsStayIdentical();
    void everyByteSurvives();
    void stationsLoadSorted();

    void directoryIsRefused();
    void hugeFileIsRefused();
    void fifoIsRefused();
    void binaryFileLoadsWithoutLoss();
    void unreadableFileIsRefused();
    void saveIntoUnwritableDirectoryWritesInPlace_data();
    void saveIntoUnwritableDirectoryWritesInPlace();
    void saveWithoutTemporaryFile_data();
    void saveWithoutTemporaryFile();
    void failedInPlaceSaveIsReported_data();
    void failedInPlaceSaveIsReported();
    void saveOverDirectoryFails();
    void saveIntoMissingDirectoryFails();
    void saveFollowsSymbolicLink();
    void saveKeepsPermissions();

  private:
    QString filePath() const { return m_dir->filePath("freqs.txt"); }
    std::string path() const { return Bytes(QFile::encodeName(filePath())); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestStationFile::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestStationFile::cleanup() {
    SetTemporaryFileMaker({});
}

void TestStationFile::loadLines_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<QByteArray>>("entries");
    QTest::addColumn<int>("dropped");
    const QByteArray beacon = "Beacon             14.25000  USB   -600        ";
    const QByteArray relay = "Relay             145.500000 FM    -600        ";
    QTest::newRow("CR LF") << beacon + "\r\n" + relay + "\r\n"
                           << QList<QByteArray>{beacon, relay} << 0;
    QTest::newRow("LF") << beacon + "\n" + relay + "\n" << QList<QByteArray>{beacon, relay} << 0;
    QTest::newRow("mixed, no break at the end")
        << relay + "\n" + beacon << QList<QByteArray>{beacon, relay} << 0;
    QTest::newRow("blank lines dropped") << "\r\n\n" + beacon + "\r\n\r\n"
                                         << QList<QByteArray>{beacon} << 3;
    QTest::newRow("15 characters kept, 14 dropped")
        << QByteArray("fifteen chars..\r\nfourteen chars\r\n")
        << QList<QByteArray>{"fifteen chars.."} << 1;
    QTest::newRow("15 characters at the end, no break: kept")
        << beacon + "\r\nfifteen chars.." << QList<QByteArray>{beacon, "fifteen chars.."} << 0;
    QTest::newRow("39 characters, then its break") << QByteArray(39, 'x') + "\r\n"
                                                   << QList<QByteArray>{QByteArray(39, 'x')} << 0;
    QTest::newRow("long line stays one entry") << QByteArray(200, 'y') + "\r\n"
                                               << QList<QByteArray>{QByteArray(200, 'y')} << 0;
    QTest::newRow("lone CR is not a break")
        << QByteArray("first part....\rsecond part\r\n")
        << QList<QByteArray>{"first part....\rsecond part"} << 0;
}

void TestStationFile::loadLines() {
    QFETCH(QByteArray, content);
    QFETCH(QList<QByteArray>, entries);
    QFETCH(int, dropped);
    WriteFile(filePath(), content);
    MemoryStationList list;
    const StationFileResult result = LoadStationFile(list, path());
    QVERIFY2(result.ok, result.reason.c_str());
    QVERIFY(!result.missing);
    QCOMPARE(Entries(list), entries);
    QCOMPARE(result.stations, static_cast<int>(entries.size()));
    QCOMPARE(result.dropped, dropped);
}

void TestStationFile::missingFileGivesEmptyList() {
    MemoryStationList list;
    const StationFileResult result = LoadStationFile(list, path());
    QVERIFY(result.ok);
    QVERIFY(result.missing);
    QCOMPARE(list.GetCount(), 0);
}

void TestStationFile::saveWritesWholeLinesWithCrLf() {
    MemoryStationList list;
    const std::string longLine(300, 'L');
    list.AddString("Beacon             14.25000  USB   -600        ");
    list.AddString(longLine);
    list.AddString("");
    const StationFileResult result = SaveStationFile(list, path());
    QVERIFY2(result.ok, result.reason.c_str());
    QCOMPARE(result.stations, 2);
    QCOMPARE(ReadAll(filePath()), "Beacon             14.25000  USB   -600        \r\n" +
                                      QByteArray::fromStdString(longLine) + "\r\n");
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"freqs.txt"});
}

void TestStationFile::emptyListSavesEmptyFile() {
    WriteFile(filePath(), "Old station line that goes away\r\n");
    MemoryStationList list;
    QVERIFY(SaveStationFile(list, path()).ok);
    QVERIFY(QFile::exists(filePath()));
    QCOMPARE(ReadAll(filePath()), QByteArray());
}

void TestStationFile::roundTripsStayIdentical() {
    MemoryStationList list;
    list.AddString(BuildStationLine("Repeater", "145.6", ModeText(3), NarrowText(false), -600));
    list.AddString(BuildStationLine("Repeater up", "145.0", ModeText(3), NarrowText(true), 600));
    list.AddString(BuildStationLine("Split five", "434.5", ModeText(3), NarrowText(false), -500));
    list.AddString(BuildStationLine("Split one", "29.62", ModeText(3), NarrowText(false), -100));
    list.AddString(
        BuildStationLine("Far satellite", "145.9", ModeText(0), NarrowText(false), -123456));
    list.AddString(BuildStationLine("Farther", "145.9", ModeText(0), NarrowText(false), 1234567));
    list.AddString(BuildStationLine("Beacon", "14.25", ModeText(0), NarrowText(false), 0));
    list.AddString(BuildStationLine("Beacon", "14.25", ModeText(0), NarrowText(false), 0));
    list.AddString(
        BuildStationLine("Long frequency", "1296.123456789", ModeText(1), NarrowText(false), 0));
    const QList<QByteArray> original = Entries(list);

    QVERIFY(SaveStationFile(list, path()).ok);
    const QByteArray firstFile = ReadAll(filePath());
    for (int cycle = 0; cycle < 25; ++cycle) {
        MemoryStationList reloaded;
        const StationFileResult loaded = LoadStationFile(reloaded, path());
        QVERIFY2(loaded.ok, loaded.reason.c_str());
        QCOMPARE(Entries(reloaded), original);
        QVERIFY(SaveStationFile(reloaded, path()).ok);
        QCOMPARE(ReadAll(filePath()), firstFile);
    }

    MemoryStationList last;
    QVERIFY(LoadStationFile(last, path()).ok);
    QList<int> offsets;
    for (int i = 0; i < last.GetCount(); ++i)
        offsets << ReadStationLine(last.GetText(i)).offsetKHz;
    std::sort(offsets.begin(), offsets.end());
    QCOMPARE(offsets, (QList<int>{-123456, -600, -500, -100, 0, 0, 0, 600, 1234567}));
}

void TestStationFile::everyByteSurvives() {
    std::string allBytes = "All the bytes:";
    for (int b = 0; b < 256; ++b) {
        if (b != '\n')
            allBytes += static_cast<char>(b);
    }
    MemoryStationList list;
    list.AddString(allBytes);
    list.AddString("Ends with a carriage return\r");
    list.AddString("G\xFCnter \xC5s \xE9t\xE9        145.50000  FM            ");
    const QList<QByteArray> original = Entries(list);
    for (int cycle = 0; cycle < 3; ++cycle) {
        QVERIFY(SaveStationFile(list, path()).ok);
        list = MemoryStationList();
        QVERIFY(LoadStationFile(list, path()).ok);
        QCOMPARE(Entries(list), original);
    }
}

void TestStationFile::stationsLoadSorted() {
    WriteFile(filePath(), "zulu station line.....\r\n"
                          "Alpha station line....\r\n"
                          "mike station line.....\r\n"
                          "alpha station line....\r\n"
                          "mike station line.....\r\n");
    MemoryStationList list;
    QVERIFY(LoadStationFile(list, path()).ok);
    QCOMPARE(Entries(list), (QList<QByteArray>{"Alpha station line....", "alpha station line....",
                                               "mike station line.....", "mike station line.....",
                                               "zulu station line....."}));
}

void TestStationFile::directoryIsRefused() {
    QVERIFY(QDir(m_dir->path()).mkdir("freqs.txt"));
    MemoryStationList list;
    const StationFileResult result = LoadStationFile(list, path());
    QVERIFY(!result.ok);
    QVERIFY(!result.missing);
    QVERIFY2(result.reason.find("directory") != std::string::npos, result.reason.c_str());
    QCOMPARE(list.GetCount(), 0);
}

void TestStationFile::hugeFileIsRefused() {
    QByteArray line = "Station line of forty-seven characters ......\r\n";
    QByteArray content;
    while (content.size() < 10 * 1024 * 1024)
        content += line;
    WriteFile(filePath(), content);
    MemoryStationList list;
    const StationFileResult result = LoadStationFile(list, path());
    QVERIFY(!result.ok);
    QVERIFY2(result.reason.find("bytes") != std::string::npos, result.reason.c_str());
    QCOMPARE(list.GetCount(), 0);
    QCOMPARE(ReadAll(filePath()).size(), content.size());
}

void TestStationFile::fifoIsRefused() {
    QVERIFY(::mkfifo(path().c_str(), 0644) == 0);
    MemoryStationList list;
    const StationFileResult result = LoadStationFile(list, path());
    QVERIFY(!result.ok);
    QVERIFY2(result.reason.find("regular file") != std::string::npos, result.reason.c_str());
    QCOMPARE(list.GetCount(), 0);
}

void TestStationFile::binaryFileLoadsWithoutLoss() {
    QRandomGenerator random(4711);
    QByteArray content(200 * 1024, '\0');
    for (char& c : content)
        c = static_cast<char>(random.bounded(256));
    WriteFile(filePath(), content);
    MemoryStationList list;
    const StationFileResult result = LoadStationFile(list, path());
    QVERIFY2(result.ok, result.reason.c_str());
    const int lines = static_cast<int>(content.count('\n')) + (content.endsWith('\n') ? 0 : 1);
    QCOMPARE(result.stations + result.dropped, lines);
    for (const QByteArray& entry : Entries(list)) {
        QVERIFY(!entry.contains('\n'));
        QVERIFY(entry.size() >= 15);
    }
    // Once in the program's own form, nothing more changes.
    QVERIFY(SaveStationFile(list, path()).ok);
    MemoryStationList reloaded;
    QVERIFY(LoadStationFile(reloaded, path()).ok);
    QCOMPARE(Entries(reloaded), Entries(list));
}

void TestStationFile::unreadableFileIsRefused() {
    OpenToEveryone(*m_dir);
    WriteFile(filePath(), "Beacon             14.25000  USB   -600        \r\n");
    QVERIFY(::chmod(path().c_str(), 0) == 0);
    const std::string file = path();
    const UnprivilegedRun run = RunUnprivileged([&file] {
        MemoryStationList list;
        const StationFileResult result = LoadStationFile(list, file);
        return std::string(result.ok        ? "loaded"
                           : result.missing ? "missing"
                                            : "refused") +
               " " + std::to_string(list.GetCount()) + (result.reason.empty() ? " no reason" : "");
    });
    QVERIFY2(run.ran, run.why.c_str());
    QCOMPARE(run.text, std::string("refused 0"));
}

// A folder the user may not write: with "freqs.txt" writable the save rewrites it in place; with
// the file read-only too the save fails and the file stays as it was.
void TestStationFile::saveIntoUnwritableDirectoryWritesInPlace_data() {
    QTest::addColumn<unsigned>("fileMode");
    QTest::addColumn<bool>("saved");
    QTest::newRow("file writable") << 0666u << true;
    QTest::newRow("file read-only") << 0444u << false;
}

void TestStationFile::saveIntoUnwritableDirectoryWritesInPlace() {
    QFETCH(unsigned, fileMode);
    QFETCH(bool, saved);
    OpenToEveryone(*m_dir);
    const QByteArray old = "Old station kept as it was, a longer line than the new one\r\n";
    WriteFile(filePath(), old);
    QVERIFY(::chmod(path().c_str(), fileMode) == 0);
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0555) == 0);
    const std::string file = path();
    const UnprivilegedRun run = RunUnprivileged([&file] {
        MemoryStationList list;
        list.AddString("New station in a read-only folder");
        const StationFileResult result = SaveStationFile(list, file);
        return std::string(result.ok ? "saved" : "not saved") +
               (result.reason.empty() ? "" : " with a reason");
    });
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
    QVERIFY2(run.ran, run.why.c_str());
    QCOMPARE(run.text, std::string(saved ? "saved" : "not saved with a reason"));
    QCOMPARE(ReadAll(filePath()),
             saved ? QByteArray("New station in a read-only folder\r\n") : old);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"freqs.txt"});
}

// Both ways of saving, the temporary file made or refused at the point where it is made (as a
// read-only folder refuses it, for root too): the same content, the permissions kept, nothing
// left beside the file. Only the rename gives the file a new inode.
void TestStationFile::saveWithoutTemporaryFile_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("temporary file made: renamed over the file") << false;
    QTest::newRow("temporary file refused: written in place") << true;
}

void TestStationFile::saveWithoutTemporaryFile() {
    QFETCH(bool, refused);
    int attempts = 0;
    if (refused) {
        SetTemporaryFileMaker([&attempts](const std::string&) {
            ++attempts;
            errno = EACCES;
            return -1;
        });
    }
    WriteFile(filePath(), "Old station line, a good deal longer than the new one\r\n"
                          "Second old station line, to be gone\r\n");
    QVERIFY(::chmod(path().c_str(), 0640) == 0);
    struct stat before {};
    QVERIFY(::stat(path().c_str(), &before) == 0);

    MemoryStationList list;
    list.AddString("New station line");
    const StationFileResult result = SaveStationFile(list, path());
    QVERIFY2(result.ok, result.reason.c_str());
    QCOMPARE(result.stations, 1);
    QCOMPARE(attempts, refused ? 1 : 0);
    QCOMPARE(ReadAll(filePath()), QByteArray("New station line\r\n"));
    struct stat after {};
    QVERIFY(::stat(path().c_str(), &after) == 0);
    QCOMPARE(after.st_mode & 07777, 0640u);
    QCOMPARE(after.st_ino == before.st_ino, refused);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"freqs.txt"});

    // A file that is not there yet is created in place too.
    QVERIFY(QFile::remove(filePath()));
    QVERIFY(SaveStationFile(list, path()).ok);
    QCOMPARE(ReadAll(filePath()), QByteArray("New station line\r\n"));
}

// With no temporary file, the failure reported is the in-place write's own.
void TestStationFile::failedInPlaceSaveIsReported_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder missing") << "absent/freqs.txt"
                                    << "cannot write it: No such file or directory";
    QTest::newRow("a FIFO, no reader") << "fifo"
                                       << "cannot write it: No such device or address";
    QTest::newRow("a FIFO with a reader") << "fifo read"
                                          << "it is not a regular file";
}

void TestStationFile::failedInPlaceSaveIsReported() {
    QFETCH(QString, place);
    QFETCH(QString, reason);
    SetTemporaryFileMaker([](const std::string&) {
        errno = EACCES;
        return -1;
    });
    std::string target = Bytes(QFile::encodeName(m_dir->filePath(place)));
    int reader = -1;
    if (place.startsWith("fifo")) {
        target = path();
        QVERIFY(::mkfifo(target.c_str(), 0600) == 0);
        if (place.endsWith("read"))
            reader = ::open(target.c_str(), O_RDONLY | O_NONBLOCK);
    }
    MemoryStationList list;
    list.AddString("A station that has nowhere to go");
    const StationFileResult result = SaveStationFile(list, target);
    if (reader >= 0)
        ::close(reader);
    QVERIFY(!result.ok);
    QVERIFY2(result.reason.find(reason.toStdString()) != std::string::npos, result.reason.c_str());
    QVERIFY2(result.reason.find("beside") == std::string::npos, result.reason.c_str());
}

void TestStationFile::saveOverDirectoryFails() {
    QVERIFY(QDir(m_dir->path()).mkdir("freqs.txt"));
    WriteFile(m_dir->filePath("freqs.txt/inside"), "kept");
    MemoryStationList list;
    list.AddString("A station that has nowhere to go");
    const StationFileResult result = SaveStationFile(list, path());
    QVERIFY(!result.ok);
    QVERIFY2(result.reason.find("directory") != std::string::npos, result.reason.c_str());
    QCOMPARE(ReadAll(m_dir->filePath("freqs.txt/inside")), QByteArray("kept"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
}

void TestStationFile::saveIntoMissingDirectoryFails() {
    MemoryStationList list;
    list.AddString("A station that has nowhere to go");
    const StationFileResult result =
        SaveStationFile(list, Bytes(QFile::encodeName(m_dir->filePath("absent/freqs.txt"))));
    QVERIFY(!result.ok);
    QVERIFY(!result.reason.empty());
}

void TestStationFile::saveFollowsSymbolicLink() {
    QVERIFY(QDir(m_dir->path()).mkdir("real"));
    const QString target = m_dir->filePath("real/stations.txt");
    WriteFile(target, "Old station line in the target\r\n");
    QVERIFY(QFile::link(target, filePath()));
    MemoryStationList list;
    list.AddString("New station line via the link");
    QVERIFY(SaveStationFile(list, path()).ok);
    QVERIFY(QFileInfo(filePath()).isSymLink());
    QCOMPARE(ReadAll(target), QByteArray("New station line via the link\r\n"));
}

void TestStationFile::saveKeepsPermissions() {
    WriteFile(filePath(), "Old station line, private.....\r\n");
    QVERIFY(::chmod(path().c_str(), 0640) == 0);
    MemoryStationList list;
    list.AddString("New station line, still private");
    QVERIFY(SaveStationFile(list, path()).ok);
    struct stat info {};
    QVERIFY(::stat(path().c_str(), &info) == 0);
    QCOMPARE(info.st_mode & 07777, 0640u);
}

QTEST_APPLESS_MAIN(TestStationFile)
#include "test_station_file.moc"
