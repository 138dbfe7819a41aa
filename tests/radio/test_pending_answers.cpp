// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/pending_answers.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {

// These are the two acknowledgements of the CI-V bus, done and refused. Neither says which command
// it answers, so the pairing must come from the order of sending.
constexpr std::uint8_t kOk = 0xFB;
constexpr std::uint8_t kRefused = 0xFA;

// What takeFor gives, as a number: -1 for nothing.
int Taken(PendingAnswers& pending, std::uint8_t answer,
          PendingAnswers::Clock::time_point now = PendingAnswers::Clock::now()) {
    // Commands are single bytes, 0 to 255, so -1 cannot be mistaken for one.
    const auto command = pending.takeFor(answer, now);
    return command ? int(*command) : -1;
}

} // namespace

// Pairing the radio's answers with the commands the program sent.
class TestPendingAnswers : public QObject {
    Q_OBJECT

  private slots:
    void answersComeInOrder();
    void readsAreAnsweredByTheirData();
    void aLostReadAnswerDoesNotShiftThePairing();
    void aLostAcknowledgementDoesNotShiftTheReads();
    void nothingPendingGivesNothing();
    void oldNotesAreDropped();
    void atMostSixteenAreKept();
};

// Both kinds of acknowledgement take the oldest note, and each note is used once: the fourth finds
// nothing left.
void TestPendingAnswers::answersComeInOrder() {
    PendingAnswers pending;
    pending.noteSent(0x0F);
    pending.noteSent(0x05);
    pending.noteSent(0x06);
    QCOMPARE(Taken(pending, kOk), 0x0F);
    QCOMPARE(Taken(pending, kRefused), 0x05);
    QCOMPARE(Taken(pending, kOk), 0x06);
    QCOMPARE(Taken(pending, kOk), -1);
}

// A data answer carries its own command number and is matched by it. Once 0x03 and 0x04 are taken,
// the refusal falls to 0x05.
void TestPendingAnswers::readsAreAnsweredByTheirData() {
    PendingAnswers pending;
    pending.noteSent(0x03);
    pending.noteSent(0x04);
    pending.noteSent(0x05);
    QCOMPARE(Taken(pending, 0x03), 0x03);
    QCOMPARE(Taken(pending, 0x04), 0x04);
    QCOMPARE(Taken(pending, kRefused), 0x05);
}

// The probe reads the answer to its read-mode request itself: the next acknowledgement belongs
// to the frame after it.
void TestPendingAnswers::aLostReadAnswerDoesNotShiftThePairing() {
    PendingAnswers pending;
    pending.noteSent(0x04);
    pending.noteSent(0x07);
    pending.noteSent(0x05);
    // An acknowledgement cannot answer a read, so the older 0x04 is passed over and 0x07 is taken.
    QCOMPARE(Taken(pending, kOk), 0x07);
    QCOMPARE(Taken(pending, kRefused), 0x05);
}

void TestPendingAnswers::aLostAcknowledgementDoesNotShiftTheReads() {
    PendingAnswers pending;
    pending.noteSent(0x05);
    pending.noteSent(0x03);
    pending.noteSent(0x04);
    QCOMPARE(Taken(pending, 0x03), 0x03);
    QCOMPARE(Taken(pending, 0x04), 0x04);
    // The 0x05 was sent before the reads that have been answered, so its own answer is lost and
    // its note goes with them. Were it kept, this late acknowledgement would be paired with it.
    QCOMPARE(Taken(pending, kOk), -1);
}

void TestPendingAnswers::nothingPendingGivesNothing() {
    PendingAnswers pending;
    QCOMPARE(Taken(pending, kRefused), -1);
    QCOMPARE(Taken(pending, 0x03), -1);
    pending.noteSent(0x05);
    pending.clear();
    QCOMPARE(Taken(pending, kRefused), -1);
}

// A radio that was off answered nothing; when it answers again, its answers are for what came
// after.
void TestPendingAnswers::oldNotesAreDropped() {
    // Times are passed in, so the test needs no waiting. The first refusal finds 0x07 over 2 s old
    // and 0x05 only 10 ms old, and takes the latter. The last note is 1.001 s old when asked for
    // and has already expired.
    PendingAnswers pending;
    const auto start = PendingAnswers::Clock::now();
    pending.noteSent(0x07, start);
    pending.noteSent(0x05, start + 2s);
    QCOMPARE(Taken(pending, kRefused, start + 2s + 10ms), 0x05);
    pending.noteSent(0x05, start + 3s);
    QCOMPARE(Taken(pending, kRefused, start + 4s + 1ms), -1);
}

// Seventeen notes go in and the oldest, 0x05, is pushed out: the first answer already gives 0x07,
// and the seventeenth finds nothing. One shared time keeps expiry out of it.
void TestPendingAnswers::atMostSixteenAreKept() {
    PendingAnswers pending;
    const auto now = PendingAnswers::Clock::now();
    pending.noteSent(0x05, now);
    for (int i = 0; i < 16; ++i)
        pending.noteSent(0x07, now);
    for (int i = 0; i < 16; ++i)
        QCOMPARE(Taken(pending, kOk, now), 0x07);
    QCOMPARE(Taken(pending, kOk, now), -1);
}

QTEST_GUILESS_MAIN(TestPendingAnswers)
#include "test_pending_answers.moc"
