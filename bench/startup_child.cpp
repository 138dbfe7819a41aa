// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/orvex3_app.h"
#include "bench/bench_clock.h"
#include "bench/measurements.h"
#include "ui/orvex3_dlg.h"

#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Says when the main window first paints, then ends the process: the start-up is over, and
// the window only closes through Quit.
class FirstPaintProbe : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint && dynamic_cast<COrvex3Dlg*>(watched)) {
            m_seen = true;
            std::printf("shown %lld\n", static_cast<long long>(NowNanos()));
            std::fflush(stdout);
            QTimer::singleShot(0, [] { std::_Exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool m_seen = false;
};

} // namespace

int RunStartupChild(int argc, char** argv) {
    COrvex3App theApp(argc, argv);
    FirstPaintProbe probe;
    theApp.installEventFilter(&probe);
    theApp.InitInstance();
    return 0;
}
