// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/up_down_control.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTest>

// Transcript entries the operating controls produce with the radio at 0x48, as the recording
// port writes them: a frame "FE FE 48 E0 07 01 FD", a pause "P20".
namespace expected {

// The command and data bytes, without the closing FD: Civ("07 01").
inline QString Civ(const QString& body) {
    return QStringLiteral("FE FE 48 E0 %1 FD").arg(body);
}

// The set-frequency frame with its five BCD bytes in wire order: "00 10 25 14 00" is 14.251 MHz.
inline QString SetFreqFrame(const QString& bcd) {
    return Civ(QStringLiteral("05 ") + bcd);
}

// SendFrequency: the frame after its 20 ms.
inline QStringList SendFrequency(const QString& bcd) {
    return {QStringLiteral("P20"), SetFreqFrame(bcd)};
}

inline QStringList RequestFreqAndMode() {
    return {Civ(QStringLiteral("03")), QStringLiteral("P100"), Civ(QStringLiteral("04"))};
}

// ProgramVfoB: VFO B, its frequency, its mode (two 30 ms pauses), back to VFO A.
inline QStringList ProgramVfoB(const QString& bcd, const QString& modeCode) {
    return QStringList{QStringLiteral("P20"), Civ(QStringLiteral("07 01"))} + SendFrequency(bcd) +
           QStringList{QStringLiteral("P30"), QStringLiteral("P30"),
                       Civ(QStringLiteral("06 ") + modeCode), QStringLiteral("P20"),
                       Civ(QStringLiteral("07 00"))};
}

// SetVfoBFrequency: VFO B, its frequency, back to VFO A; no mode frame.
inline QStringList SetVfoBFrequency(const QString& bcd) {
    return QStringList{QStringLiteral("P20"), Civ(QStringLiteral("07 01"))} + SendFrequency(bcd) +
           QStringList{QStringLiteral("P20"), Civ(QStringLiteral("07 00"))};
}

// The split frame of the offset buttons, after its 40 ms.
inline QStringList Split(bool on) {
    return {QStringLiteral("P40"), Civ(on ? QStringLiteral("0F 01") : QStringLiteral("0F 00"))};
}

} // namespace expected

// One left click on an arrow of an up-down control, as the operator gives it.
inline void ClickUpperArrow(UpDownControl& spin) {
    QTest::mouseClick(&spin, Qt::LeftButton, {}, QPoint(spin.width() / 2, 1));
}

inline void ClickLowerArrow(UpDownControl& spin) {
    QTest::mouseClick(&spin, Qt::LeftButton, {}, QPoint(spin.width() / 2, spin.height() - 2));
}
