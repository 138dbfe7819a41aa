// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>
#include <QPoint>

class QSlider;

// A slider dragged with the mouse, for the tests and the bench: the events go to the slider as
// the platform delivers them, so that its own handling decides what it does with them.

// A press, move or release of the left button at a point of the slider; held for all but the
// release.
void SendMouse(QSlider* slider, QEvent::Type type, QPoint at);
// Where the handle's centre is now, in the slider's coordinates.
QPoint HandleCentre(QSlider* slider);
