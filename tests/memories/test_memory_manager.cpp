// SPDX-License-Identifier: GPL-3.0-or-later
// The radio's memory channels read and written through the radio session against the simulator:
// a whole read with an empty and a corrupt channel, an edit written and read back byte for byte,
// clear, store and recall, the backup before the first write, a refused write, a lost line, and
// the radios without a known layout, which get no frame of it.
#include "memories/memory_book.h"
#include "memories/memory_manager.h"
#include "platform/serial_port.h"
#include "radio/memory_layouts.h"
#include "radio/radio_link.h"
#include "radio/radio_session.h"
#include "tests/support/sim_radio.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QString Hex(std::span<const std::uint8_t> bytes) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                          static_cast<qsizetype>(bytes.size()))
                                   .toHex(' ')
                                   .toUpper());
}

constexpr int kLong = 30000;

} // namespace

class TestMemoryManager : public QObject {
    Q_OBJECT

  private slots:
    void cleanup();
    void readsEveryChannel();
    void writesAndReadsBack();
    void clearStoreRecall();
    void refusedWriteShown();
    void lostLineLosesNothing();
    void unknownLayoutSendsNothing();

  private:
    bool connect(const QStringList& simArgs, int address);
    void send(const QString& command) { QCOMPARE(m_sim->send(command), QStringLiteral("ok")); }
    QString record(int channel) {
        return m_sim->send("channel " + QString::number(channel)).section("record=", 1);
    }
    bool readAll() {
        QSignalSpy finished(m_manager.get(), &MemoryManager::readFinished);
        m_manager->readAll();
        return finished.wait(kLong) && finished.front().front().toBool();
    }
    bool write(std::vector<int> channels = {}) {
        QSignalSpy finished(m_manager.get(), &MemoryManager::writeFinished);
        const std::vector<int> asked = channels.empty() ? m_manager->book().changedChannels()
                                                        : channels;
        if (!m_manager->writeChanged(std::move(channels)))
            return false;
        const bool done = !finished.isEmpty() || finished.wait(kLong);
        for (const int channel : asked)
            if (const std::string& why = m_manager->book().row(channel)->writeProblem;
                !why.empty())
                qInfo("channel %d: %s", channel, why.c_str());
        return done && finished.front().front().toBool();
    }

    std::unique_ptr<SimRadio> m_sim;
    std::unique_ptr<RadioLink> m_link;
    std::unique_ptr<RadioSession> m_session;
    std::unique_ptr<MemoryManager> m_manager;
    QTemporaryDir m_dir;
};

void TestMemoryManager::cleanup() {
    m_manager.reset();
    if (m_session)
        m_session->stop();
    m_session.reset();
    m_link.reset();
    if (m_sim)
        m_sim->stop();
    m_sim.reset();
}

bool TestMemoryManager::connect(const QStringList& simArgs, int address) {
    m_sim = std::make_unique<SimRadio>(simArgs);
    if (!m_sim->start())
        return false;
    auto port = std::make_unique<SerialPort>();
    if (!port->open(m_sim->device().toStdString()) || !port->configure(115200))
        return false;
    m_link = std::make_unique<RadioLink>();
    m_link->setPort(std::move(port));
    m_link->setAddress(static_cast<std::uint8_t>(address));
    m_link->setBaud(115200);
    m_session = std::make_unique<RadioSession>(*m_link);
    m_session->start();
    m_manager =
        std::make_unique<MemoryManager>(*m_session, m_dir.filePath("freqs.txt").toStdString());
    return m_session->settle();
}

void TestMemoryManager::readsEveryChannel() {
    QVERIFY(connect({"--model", "IC-7300"}, 0x94));
    send("channel 5 clear");
    send("channel 6 set 00 01 02");
    QSignalSpy progress(m_manager.get(), &MemoryManager::readProgress);
    QVERIFY(readAll());
    QCOMPARE(progress.back(), (QList<QVariant>{101, 101}));
    const MemoryBook& book = m_manager->book();
    QVERIFY(book.allRead());
    QCOMPARE(book.row(1)->read, MemoryRow::Read::Filled);
    QCOMPARE(book.row(1)->radio->main.hz, std::int64_t{1'830'000});
    QCOMPARE(MemoryModeName(book.row(1)->radio->main.mode), std::string_view("LSB"));
    QCOMPARE(book.row(5)->read, MemoryRow::Read::Empty);
    QCOMPARE(book.row(6)->read, MemoryRow::Read::Unreadable);
    QCOMPARE(book.row(6)->readProblem, std::string("3 bytes where the IC-7300 sends 41"));
    QCOMPARE(book.row(7)->read, MemoryRow::Read::Filled);
    QCOMPARE(book.row(100)->read, MemoryRow::Read::Empty);
    QCOMPARE(book.row(101)->read, MemoryRow::Read::Empty);
}

void TestMemoryManager::writesAndReadsBack() {
    QVERIFY(connect({"--model", "IC-7300"}, 0x94));
    QVERIFY(readAll());
    const QString before = record(12);
    MemoryChannel edited = *m_manager->book().row(12)->radio;
    edited.main.hz = 14'190'000;
    edited.main.mode = 0x01;
    edited.name = "DX NET";
    m_manager->book().setEdit(12, edited);
    QCOMPARE(m_manager->book().changedChannels(), std::vector<int>{12});
    QSignalSpy backup(m_manager.get(), &MemoryManager::backupWritten);
    QSignalSpy progress(m_manager.get(), &MemoryManager::writeProgress);
    const qsizetype framesBefore = m_sim->frames().size();
    QVERIFY(write());

    // The backup came first, and holds the channel as it was read.
    QCOMPARE(backup.size(), 1);
    QFile file(m_manager->backupPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(file.readAll());
    QVERIFY(saved.contains("\n12,,3.570000,")); // channel 12 sat on 3.57 MHz
    QVERIFY(!saved.contains("DX NET"));
    QVERIFY(m_manager->backupPath().startsWith(m_dir.path() + "/memories-IC-7300-"));

    // Only the changed channel went, and the radio holds the very bytes sent.
    const MemoryLayout& layout = *MemoryLayoutForAddress(0x94);
    const std::vector<std::uint8_t> sent = MemoryWriteCommand(layout, 12, edited);
    QCOMPARE(record(12), Hex(std::span(sent).subspan(4)));
    QVERIFY(record(12) != before);
    QStringList writes;
    for (const QString& frame : m_sim->receivedHex(framesBefore))
        if (frame.startsWith("FE FE 94 E0 1A 00"))
            writes << frame;
    QCOMPARE(writes, QStringList{"FE FE 94 E0 " + Hex(sent) + " FD"});
    QVERIFY(m_manager->book().changedChannels().empty());

    // A read back gives what was written.
    QSignalSpy finished(m_manager.get(), &MemoryManager::readFinished);
    m_manager->readChannels({12});
    QVERIFY(finished.wait(kLong));
    QCOMPARE(*m_manager->book().row(12)->radio, edited);
    // The second write of the session makes no second backup.
    edited.name = "DX NET 2";
    m_manager->book().setEdit(12, edited);
    QVERIFY(write());
    QCOMPARE(backup.size(), 1);
}

void TestMemoryManager::clearStoreRecall() {
    QVERIFY(connect({"--model", "IC-7300"}, 0x94));
    QVERIFY(readAll());
    m_manager->clearChannel(3);
    QVERIFY(write({3}));
    QCOMPARE(m_sim->send("channel 3"), QString("channel=3 empty"));
    QCOMPARE(m_manager->book().row(3)->read, MemoryRow::Read::Empty);

    // The VFO as the radio reported it at the start: 14.200000 MHz USB.
    QVERIFY(m_manager->storeVfo(4));
    QVERIFY(write({4}));
    QVERIFY(record(4).startsWith("00 00 00 20 14 00 01 01 00"));
    QCOMPARE(QString::fromStdString(m_manager->book().row(4)->radio->name), QString());

    send("dial 7.1");
    m_manager->recall(4);
    QVERIFY(m_session->settle());
    QTRY_COMPARE_WITH_TIMEOUT(m_sim->stateOf({"freq", "mode"}), QString("freq=14.200000 mode=USB"),
                              kLong);
}

void TestMemoryManager::refusedWriteShown() {
    QVERIFY(connect({"--model", "IC-7610"}, 0x98));
    QVERIFY(readAll());
    send("channel 7 refuse");
    MemoryChannel edited = *m_manager->book().row(7)->radio;
    edited.name = "NOPE";
    m_manager->book().setEdit(7, edited);
    QVERIFY(!write());
    const MemoryRow& row = *m_manager->book().row(7);
    QCOMPARE(row.writeProblem, std::string("refused by the radio (FA)"));
    QVERIFY(row.changed());
    QVERIFY(!record(7).contains("4E 4F 50 45"));
    // Retried only when asked: accepted now, it goes.
    send("channel 7 accept");
    QVERIFY(write());
    QVERIFY(record(7).contains("4E 4F 50 45"));
    QVERIFY(m_manager->book().row(7)->writeProblem.empty());
}

void TestMemoryManager::lostLineLosesNothing() {
    QVERIFY(connect({"--model", "IC-7300"}, 0x94));
    QSignalSpy waiting(m_manager.get(), &MemoryManager::waitingForRadio);
    QSignalSpy progress(m_manager.get(), &MemoryManager::readProgress);
    QSignalSpy finished(m_manager.get(), &MemoryManager::readFinished);
    m_manager->readAll();
    QTRY_VERIFY_WITH_TIMEOUT(progress.size() > 10, kLong);
    send("unplug");
    QVERIFY(waiting.wait(kLong));
    MemoryChannel edited = *m_manager->book().row(2)->radio;
    edited.name = "KEPT";
    m_manager->book().setEdit(2, edited);
    send("plug");
    QVERIFY(finished.wait(kLong));
    QVERIFY(finished.front().front().toBool());
    QVERIFY(m_manager->book().allRead());
    for (const MemoryRow& row : m_manager->book().rows())
        QVERIFY2(row.readProblem.empty(), qPrintable(QString::number(row.channel)));
    QVERIFY(m_manager->book().row(2)->changed());
    QVERIFY(write());
    QVERIFY(record(2).contains("4B 45 50 54"));
}

void TestMemoryManager::unknownLayoutSendsNothing() {
    for (const auto& [model, address] :
         {std::pair{"IC-706", 0x48}, std::pair{"IC-735", 0x04}, std::pair{"IC-705", 0xA4}}) {
        QVERIFY(connect({"--model", model}, address));
        QVERIFY(!m_manager->available());
        m_manager->readAll();
        QVERIFY(!m_manager->writeChanged());
        QVERIFY(!m_manager->storeVfo(1));
        QVERIFY(m_session->settle());
        // No memory frame (1A 00); the data-mode read (1A 06) that may follow the radio's mode
        // answer on the IC-705 is not one.
        for (const QString& frame : m_sim->receivedHex())
            QVERIFY2(!frame.contains(" E0 1A 00 "), qPrintable(frame));
        cleanup();
    }
}

QTEST_GUILESS_MAIN(TestMemoryManager)
#include "test_memory_manager.moc"
