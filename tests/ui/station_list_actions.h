// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The station list as the operator works it, for the window tests: a line in its fixed columns,
// and clicks on an entry.
#include "ui/orvex3_dlg.h"

#include <QByteArray>
#include <QPoint>
#include <QTest>

// The name filled to 18, the frequency field as given, then the mode, narrow and offset texts
// and the eight-space tail.
inline QByteArray Station(const QByteArray& name, const QByteArray& frequencyField,
                          const QByteArray& mode, const QByteArray& narrow,
                          const QByteArray& offset) {
    return name.leftJustified(18, ' ') + frequencyField + mode + narrow + offset +
           QByteArray(8, ' ');
}

inline QPoint EntryCentre(const COrvex3Dlg& w, int row) {
    return w.m_lstStations.visualItemRect(w.m_lstStations.item(row)).center();
}

inline void ClickEntry(COrvex3Dlg& w, int row) {
    QTest::mouseClick(w.m_lstStations.viewport(), Qt::LeftButton, {}, EntryCentre(w, row));
}

// As the platform delivers a double click: a click, then the double-click event.
inline void DoubleClickEntry(COrvex3Dlg& w, int row) {
    ClickEntry(w, row);
    QTest::mouseDClick(w.m_lstStations.viewport(), Qt::LeftButton, {}, EntryCentre(w, row));
}
