// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/sim/pty_client.h"
#include "tests/support/sim_radio.h"

#include <QStringList>
#include <QtTest>

// Runs the steps of a simulator test against the radio at the address its state line gives:
// "request => answer" on the line (FE FE a E0 / FE FE E0 a and the FD added, the echo expected
// before the answer), or "op <command> => <reply>" for the operator. A step that differs fails
// the test; the caller checks QTest::currentTestFailed() after.
inline void RunSimSteps(SimRadio& sim, PtyClient& client, const QStringList& steps) {
    const auto hex = [](const QString& text) { return QByteArray::fromHex(text.toLatin1()); };
    const auto spaced = [](const QByteArray& bytes) {
        return QString::fromLatin1(bytes.toHex(' ').toUpper());
    };
    const QString address = sim.stateFields().value("address");
    for (const QString& step : steps) {
        const QString left = step.section(QStringLiteral(" => "), 0, 0);
        const QString right = step.section(QStringLiteral(" => "), 1);
        if (left.startsWith(QLatin1String("op "))) {
            QCOMPARE(sim.send(left.mid(3)), right);
            continue;
        }
        const QByteArray request = hex("FE FE " + address + " E0 " + left + " FD");
        const QByteArray answer = hex("FE FE E0 " + address + " " + right + " FD");
        const QByteArray got = client.exchange(request, request.size() + answer.size());
        QCOMPARE(spaced(got), spaced(request + answer));
    }
}
