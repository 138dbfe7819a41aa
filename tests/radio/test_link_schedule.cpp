// SPDX-License-Identifier: GPL-3.0-or-later
// The link's schedule, fed scripted events on a made-up clock: when it retries a failed port,
// when it polls, when it finds the radio silent, and how long the link may sleep meanwhile.
#include "radio/link_schedule.h"

#include <QStringList>
#include <QtTest>

namespace {

using Ms = LinkSchedule::Ms;

// Times count from the clock's zero point, so no test reads a real clock or waits.
LinkSchedule::TimePoint At(int ms) {
    return LinkSchedule::TimePoint{} + Ms{ms};
}

// One step of a script: "open@0" feeds an event at 0 ms; "poll@500=yes" asks whether a poll is
// due at 500 ms and gives the answer in the same form. Events: open, close, release, busy, ask,
// spoke, take (a poll). Questions: poll, retry, silent, quiet (since then; yes or no) and next (the
// time in ms, or never).
QString Run(LinkSchedule& schedule, const QString& step) {
    const QStringList parts = step.split(QLatin1Char('@'));
    // A step without exactly one @ comes back as "bad step", which cannot equal the script and so
    // fails the row.
    if (parts.size() != 2) {
        return QStringLiteral("bad step ") + step;
    }
    const QString name = parts[0];
    // Cuts off the expected answer, so what is returned for a question depends only on the
    // schedule.
    const QString when = parts[1].section(QLatin1Char('='), 0, 0);
    const auto now = At(when.toInt());
    // Rebuilds the question with the schedule's own answer: a script step "poll@500=yes" comes
    // back as "poll@500=no" when no poll is due.
    auto yesNo = [&](bool answer) {
        return QStringLiteral("%1@%2=%3").arg(name, when, answer ? "yes" : "no");
    };
    if (name == "open") {
        schedule.portOpened(now);
    } else if (name == "close") {
        schedule.portClosed(now);
    } else if (name == "busy") {
        schedule.lineBusy(now);
    } else if (name == "ask") {
        schedule.asked(now);
    } else if (name == "spoke") {
        schedule.radioSpoke(now);
    } else if (name == "release") {
        schedule.portReleased();
    } else if (name == "take") {
        schedule.pollTaken(now);
    } else if (name == "quiet") {
        // The time here is a starting point and not the present: has the line been quiet since
        // then?
        return yesNo(schedule.lineQuietSince(now));
    } else if (name == "poll") {
        return yesNo(schedule.pollDue(now));
    } else if (name == "retry") {
        return yesNo(schedule.retryDue(now));
    } else if (name == "silent") {
        return yesNo(schedule.radioSilent(now));
    } else if (name == "next") {
        // TimePoint::max() stands for nothing to wait for. Any other answer is turned back into
        // milliseconds from 0, the scale the script uses.
        const auto next = schedule.nextChange(now);
        const QString answer =
            next == LinkSchedule::TimePoint::max()
                ? QStringLiteral("never")
                : QString::number(std::chrono::duration_cast<Ms>(next - At(0)).count());
        return QStringLiteral("next@%1=%2").arg(when, answer);
    } else {
        return QStringLiteral("bad step ") + step;
    }
    // Events return unchanged, so only a wrong answer or a bad step can make the result differ
    // from the script.
    return step;
}

} // namespace

// One table of scripts drives polling, retrying and silence, since all three share the same open,
// closed and released states; a second one checks the limits of the poll interval.
class TestLinkSchedule : public QObject {
    Q_OBJECT
  private slots:
    void script_data();
    void script();
    void pollInterval_data();
    void pollInterval();
};

// Steps run from left to right on one schedule. A question's time may lie before that of an
// earlier question, as in "poll@800=yes next@400=800", because asking changes nothing; only events
// do.
void TestLinkSchedule::script_data() {
    QTest::addColumn<int>("pollMs");
    QTest::addColumn<QString>("steps");

    // Polling.
    QTest::newRow("no polling: never polls, never wakes")
        << 0 << "open@0 poll@0=no poll@100000=no next@0=never";
    // The interval counts as over at exactly 500 ms, not one later.
    QTest::newRow("polls once the line has been quiet for the interval")
        << 500 << "open@0 poll@499=no poll@500=yes next@0=500";
    // The interval starts again with the last bytes: 300 + 500 = 800.
    QTest::newRow("bytes on the line put the poll off")
        << 500 << "open@0 busy@300 poll@500=no poll@799=no poll@800=yes next@400=800";
    // The answer at 520 is the last traffic, so the next poll is due at 1020 and not at 1000.
    QTest::newRow("its own request and the answer count as busy")
        << 500 << "open@0 ask@500 spoke@520 poll@1000=no poll@1020=yes";
    QTest::newRow("not before the port is open") << 500 << "poll@1000=no next@1000=never";
    QTest::newRow("not while the port is closed")
        << 500 << "open@0 close@100 poll@1000=no poll@99000=no";
    // The time before the closing does not count: 1100 + 500 = 1600.
    QTest::newRow("reopened: quiet from the opening")
        << 500 << "open@0 close@100 open@1100 poll@1500=no poll@1600=yes";

    // Taking a poll starts a new interval even before any byte is sent; otherwise the same poll
    // would be due again at 501.
    QTest::newRow("a poll taken: the next one interval later, not at once")
        << 500 << "open@0 poll@500=yes take@500 poll@501=no next@501=1000 poll@1000=yes";
    // Traffic at 520 breaks the quiet since 500 but not the quiet since 520, as only later traffic
    // counts against it.
    QTest::newRow("a poll taken is sent only while the line stays quiet")
        << 500 << "open@0 take@500 quiet@500=yes busy@520 quiet@500=no quiet@520=yes";
    // A release comes on top of a closing here and cancels the retry that the closing alone would
    // bring.
    QTest::newRow("released by the program: no polls, no retries")
        << 500 << "open@0 close@0 release@10 poll@5000=no retry@5000=no next@5000=never";

    // Retrying a failed port.
    QTest::newRow("a failed port is retried a second later")
        << 0 << "open@0 close@200 retry@1199=no retry@1200=yes next@200=1200";
    // Each failed attempt is reported as another closing and starts the second again: 1000 + 1000
    // = 2000.
    QTest::newRow("every second while it cannot be opened")
        << 0 << "open@0 close@0 close@1000 retry@1999=no retry@2000=yes next@1500=2000";
    QTest::newRow("no retries once it is open again")
        << 0 << "open@0 close@0 open@1000 retry@5000=no next@5000=never";
    QTest::newRow("a port never opened is not retried") << 0 << "retry@5000=no";
    // The retry was due at 1000, but the next change is never given as a time in the past: asked
    // at 9000, it is 9000.
    QTest::newRow("a retry long overdue is due now") << 0 << "open@0 close@0 next@9000=9000";

    // A silent radio.
    QTest::newRow("asked and no answer for three seconds: silent")
        << 0 << "open@0 ask@100 silent@3099=no silent@3100=yes next@100=3100 next@3100=never";
    // The answer also removes the wake-up at 3100, so with polling off there is nothing left to
    // wait for.
    QTest::newRow("an answer in time: not silent")
        << 0 << "open@0 ask@100 spoke@150 silent@10000=no next@200=never";
    QTest::newRow("the next frame clears it")
        << 0 << "open@0 ask@0 silent@3000=yes spoke@4000 silent@4000=no";
    // Were each ask to restart the count, a radio polled more often than every three seconds would
    // never be found silent.
    QTest::newRow("repeated asks count from the first unanswered one")
        << 500 << "open@0 ask@0 ask@1000 ask@2000 silent@3000=yes";
    // The answered ask no longer counts, so the three seconds run from 2000 to 5000.
    QTest::newRow("asked again after an answer: counts from the new ask")
        << 0 << "open@0 ask@0 spoke@10 ask@2000 silent@3000=no silent@5000=yes";
    QTest::newRow("reports without asking are no sign of silence")
        << 0 << "open@0 spoke@100 silent@100000=no";
    QTest::newRow("nothing asked: never silent") << 0 << "open@0 silent@100000=no";
    // Closing drops the unanswered ask, and opening again does not bring it back.
    QTest::newRow("a closed port is not a silent radio")
        << 0 << "open@0 ask@0 close@100 silent@5000=no open@6000 silent@10000=no";
    QTest::newRow("asks while closed are not counted")
        << 0 << "open@0 close@0 ask@100 open@1000 silent@9000=no";
    // The earlier of the two times wins: the poll at 100 + 500 = 600 comes before the silence at
    // 3000.
    QTest::newRow("polling a silent radio: the next wake is the next poll")
        << 500 << "open@0 ask@0 busy@100 next@100=600";
}

void TestLinkSchedule::script() {
    QFETCH(int, pollMs);
    QFETCH(QString, steps);
    // A new schedule for each row, so nothing carries over from one script to the next.
    LinkSchedule schedule{Ms{pollMs}};
    QStringList got;
    const QStringList expected = steps.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& step : expected) {
        got << Run(schedule, step);
    }
    // Comparing the whole script at once shows every wrong answer of a row together, with the
    // steps around it.
    QCOMPARE(got.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
}

// Zero and below turn polling off, while 1 to 99 are raised to 100. Long intervals are taken as
// they are.
void TestLinkSchedule::pollInterval_data() {
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("taken");

    QTest::newRow("off") << 0 << 0;
    QTest::newRow("negative is off") << -5 << 0;
    QTest::newRow("too short is the shortest") << 10 << 100;
    QTest::newRow("the shortest") << 100 << 100;
    QTest::newRow("the default") << 500 << 500;
    QTest::newRow("a long one") << 60000 << 60000;
}

void TestLinkSchedule::pollInterval() {
    QFETCH(int, asked);
    QFETCH(int, taken);
    LinkSchedule schedule;
    QCOMPARE(schedule.pollInterval().count(), 0);
    schedule.setPollInterval(Ms{asked});
    QCOMPARE(int(schedule.pollInterval().count()), taken);
    // The constructor must apply the same limits as the setter.
    QCOMPARE(int(LinkSchedule{Ms{asked}}.pollInterval().count()), taken);
}

QTEST_APPLESS_MAIN(TestLinkSchedule)
#include "test_link_schedule.moc"
