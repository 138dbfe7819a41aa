// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pause.h"
#include "platform/settings.h"
#include "tests/support/settings_store.h"
#include "tests/support/sim_radio.h"
#include "tests/ui/window_fixture.h"

#include <QTest>

#include <memory>
#include <string>

// The window on the simulator's link (which survives the device going and coming back), the
// radio in the mode given, with real pauses and the window's server on a free port: the fixture
// of the Morse tests.
struct CwWindowOnSim {
    std::unique_ptr<SimRadio> sim;
    std::unique_ptr<WindowFixture> fixture;
    COrvex3Dlg* window = nullptr;
    quint16 port = 0;

    // cwPanel: the panel as shown when the program last ran.
    bool open(const QString& model, const std::string& row, const QString& mode = "CW",
              bool cwPanel = false) {
        sim = std::make_unique<SimRadio>(QStringList{"--model", model});
        if (!sim->start() || sim->send("mode " + mode) != "ok")
            return false;
        ClearSettings();
        SaveConnectionToSim(sim->link(), row);
        WriteProfileInt(kSettingsSection, "cwPanel", cwPanel ? 1 : 0);
        fixture = std::make_unique<WindowFixture>();
        SetPauseHook({}); // real pauses: the simulator paces its answers
        window = &fixture->open(WindowFixture::Link::FromSettings);
        if (!QTest::qWaitFor([this] { return !window->m_edtFrequency.text().isEmpty(); }, 20000))
            return false;
        port = fixture->startServer();
        return port != 0;
    }

    void close() {
        if (fixture && fixture->isOpen())
            fixture->window().OnQuit();
        fixture.reset();
        if (sim)
            sim->stop();
        sim.reset();
    }
};
