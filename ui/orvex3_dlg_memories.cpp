// SPDX-License-Identifier: GPL-3.0-or-later
// The memory window's place in the main window: made for the radio at the link's address when
// first opened, and made again when the operator has since chosen a radio with another layout.
#include "memories/memory_manager.h"
#include "radio/memory_layouts.h"
#include "radio/radio_session.h"
#include "ui/memory_window.h"
#include "ui/orvex3_dlg.h"

void COrvex3Dlg::OpenMemoryWindow() {
    const MemoryLayout* layout = m_session.memoryLayout();
    if (layout == nullptr)
        return;
    if (m_memoryManager != nullptr && &m_memoryManager->book().layout() != layout) {
        delete m_memoryWindow;
        delete m_memoryManager;
        m_memoryWindow = nullptr;
        m_memoryManager = nullptr;
    }
    if (m_memoryManager == nullptr) {
        m_memoryManager = new MemoryManager(m_session, m_stationFile, this);
        m_memoryWindow = new MemoryWindow(*m_memoryManager, m_session, this);
        // Its own keys, and not the main window's hold-to-listen.
        m_memoryWindow->setWindowFlag(Qt::Window);
        m_memoryWindow->setStations({[this](const std::string& line) { AddStationLine(line); },
                                     [this]() -> std::optional<std::string> {
                                         const int selected = m_lstStations.GetCurSel();
                                         if (selected < 0)
                                             return std::nullopt;
                                         return m_lstStations.GetText(selected);
                                     }});
    }
    m_memoryWindow->show();
    m_memoryWindow->raise();
    m_memoryWindow->activateWindow();
    m_memoryWindow->readIfUnread();
}
