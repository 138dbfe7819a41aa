// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/faults/window_on_sim.h"

#include "platform/pause.h"
#include "tests/faults/counting_port.h"
#include "tests/faults/fault_support.h"
#include "tests/support/settings_store.h"
#include "tests/ui/window_fixture.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

// Brings the main window up against the simulated radio and measures what the process spends while
// it sits idle. The opener saves the settings first, lets the window connect from them, then puts
// a counting wrapper round the live port before the dialog is initialised, so the counter sees the
// traffic from there on. The measurement takes the counters before and after a wait and reports
// the differences.
CountingPort* OpenOnSimulator(WindowFixture& f, const QString& device, int pollMs,
                              const std::string& radioRow) {
    ClearSettings();
    SaveConnectionToSim(device, radioRow);
    if (pollMs > 0) {
        SavePolling(true, pollMs);
    }
    SetPauseHook({});
    f.link().dropPort();
    COrvex3Dlg& w = f.construct(WindowFixture::Link::FromSettings);
    if (!w.windowTitle().contains(QStringLiteral("COM5"))) {
        qWarning("not connected: %s", qPrintable(w.windowTitle()));
        return nullptr;
    }
    auto counting = std::make_unique<CountingPort>(f.link().takePort());
    // The raw pointer is taken before the move. The link owns the counter afterwards, so the
    // pointer returned is good only while the link keeps that port.
    CountingPort* port = counting.get();
    f.link().setPort(std::move(counting), "COM5");
    w.OnInitDialog();
    w.show();
    if (!QTest::qWaitForWindowExposed(&w) ||
        !QTest::qWaitFor([&w] { return w.m_edtFrequency.text() == "14.200000"; }, 5000)) {
        qWarning("the window does not show the radio: '%s'", qPrintable(w.m_edtFrequency.text()));
        return nullptr;
    }
    return port;
}

IdleCost MeasureIdle(const CountingPort& port, int ms) {
    const long long readsBefore = port.reads();
    const long long reopensBefore = port.reopens();
    const long long ticksBefore = ProcessCpuTicks();
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(ms);
    IdleCost cost;
    cost.elapsedMs = clock.elapsed();
    cost.reads = port.reads() - readsBefore;
    cost.reopens = port.reopens() - reopensBefore;
    const long long ticksAfter = ProcessCpuTicks();
    // -1 stays apart from a true zero: 120 then 125 gives 5, while -1 then 125 gives -1.
    cost.ticks = ticksBefore < 0 || ticksAfter < 0 ? -1 : ticksAfter - ticksBefore;
    return cost;
}
