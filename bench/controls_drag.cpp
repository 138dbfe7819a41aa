// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/bench_clock.h"
#include "bench/measurements.h"
#include "bench/window_rig.h"

#include "platform/settings.h"
#include "tools/slider_mouse/slider_mouse.h"
#include "ui/controls_panel.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cstdio>

// The controls panel's AF slider dragged back and forth for a second on an IC-7300 at 115200
// baud, the mouse moving every 4 ms: the sets that reached the radio, whether the last one is
// where the slider ended, and the window thread's longest stall meanwhile (a 1 ms timer stamps
// each pass of its event loop).

namespace {

constexpr int kDragMs = 1000;
constexpr int kMoveEveryMs = 4;
constexpr int kFirstReadingMs = 2000;
constexpr int kStallGoalMs = 16;
const std::vector<std::uint8_t> kAfSet{0xFE, 0xFE, kIc7300, 0xE0, 0x14, 0x01};

int BcdPair(std::uint8_t high, std::uint8_t low) {
    return ((high >> 4) * 10 + (high & 0x0F)) * 100 + (low >> 4) * 10 + (low & 0x0F);
}

} // namespace

bool MeasureControlsDrag(const BenchOptions& options, ResultTable& table) {
    WriteProfileInt(kSettingsSection, "meters", 0);
    WriteProfileInt(kSettingsSection, "controls", 1);
    WindowRig rig(options);
    rig.useIc7300();
    std::string error;
    if (!rig.open(error)) {
        table.add(NotRunRow("controls_drag_sets", "AF slider dragged for 1 s", error));
        return false;
    }
    auto* slider = rig.window().controlsPanel().findChild<QSlider*>(QStringLiteral("controlAF"));
    if (slider == nullptr || !slider->isVisible()) {
        table.add(NotRunRow("controls_drag_sets", "AF slider dragged for 1 s",
                            "the controls panel is not shown"));
        return false;
    }
    WindowRig::Settle(kFirstReadingMs);
    const std::size_t from = rig.log().refresh().size();

    const QPoint start = HandleCentre(slider);
    const int travel = std::max(20, slider->width() - 2 * (start.x() - slider->rect().left()));
    SendMouse(slider, QEvent::MouseButtonPress, start);
    QElapsedTimer clock;
    clock.start();
    qint64 lastStamp = 0;
    qint64 longest = 0;
    qint64 nextMove = 0;
    int moves = 0;
    QEventLoop loop;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - lastStamp);
        lastStamp = now;
        if (now >= qint64(kDragMs) * 1'000'000) {
            loop.quit();
            return;
        }
        if (now >= nextMove) {
            // Back and forth across the groove, one sweep each way a quarter second.
            const int phase = (moves * kMoveEveryMs) % 500;
            const int offset = phase < 250 ? phase * travel / 250 : (500 - phase) * travel / 250;
            SendMouse(slider, QEvent::MouseMove, start + QPoint(offset, 0));
            ++moves;
            nextMove += qint64(kMoveEveryMs) * 1'000'000;
        }
    });
    ticks.start();
    loop.exec();
    ticks.stop();
    SendMouse(slider, QEvent::MouseButtonRelease, slider->mapFromGlobal(QCursor::pos()));
    const int ended = slider->value();
    WindowRig::Settle(500);

    const auto& events = rig.log().refresh();
    std::size_t sets = 0;
    int lastAtRadio = -1;
    for (std::size_t i = from; i < events.size(); ++i) {
        const WireEvent& e = events[i];
        if (e.kind == WireEvent::Kind::Received && e.bytes.size() == 9 &&
            std::equal(kAfSet.begin(), kAfSet.end(), e.bytes.begin())) {
            ++sets;
            lastAtRadio = BcdPair(e.bytes[6], e.bytes[7]);
        }
    }
    const int frameBudget = kDragMs / ControlsPanel::kFrameMs + 2;
    char note[300];
    BenchRow count = ValueRow("controls_drag_sets", "AF slider dragged 1 s: sets at the radio",
                              double(sets), sets);
    count.target = "<= " + std::to_string(frameBudget);
    count.met = sets > 0 && sets <= std::size_t(frameBudget);
    std::snprintf(note, sizeof note,
                  "IC-7300 at 115200, %d mouse moves (one every %d ms), at most one set a %d ms "
                  "paint frame and one when let go",
                  moves, kMoveEveryMs, ControlsPanel::kFrameMs);
    count.note = note;
    table.add(count);
    BenchRow last =
        ValueRow("controls_drag_last_value", "AF slider dragged 1 s: last set at the radio",
                 double(lastAtRadio), 1);
    last.target = "= " + std::to_string(ended);
    last.met = lastAtRadio == ended;
    std::snprintf(note, sizeof note, "the slider ended on %d of 255; the radio's last 14 01 set %d",
                  ended, lastAtRadio);
    last.note = note;
    table.add(last);
    BenchRow stall =
        ValueRow("controls_drag_stall_ms", "AF slider dragged 1 s: the window's longest stall (ms)",
                 double(longest) / kNanosPerMilli, std::size_t(moves));
    stall.target = "< " + std::to_string(kStallGoalMs);
    stall.met = double(longest) / kNanosPerMilli < kStallGoalMs;
    stall.note = "the longest gap between passes of a 1 ms timer on the window's thread";
    table.add(stall);
    return true;
}
