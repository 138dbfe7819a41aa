// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// The pause that paces every frame sent to the radio. On the radio worker's thread it is the
// worker's own, which goes on reading the radio meanwhile; elsewhere it sleeps.
void Pause(int ms);

// The calling thread's own pause (the radio worker's); an empty function gives the sleep back.
void SetThreadPause(std::function<void(int ms)> pause);

// Tests replace every thread's pause with a recorder; an empty function restores them.
void SetPauseHook(std::function<void(int ms)> hook);

// The calling thread's own pause, past any hook: for a hook that records a pause and still
// takes it (the worker's reads the radio meanwhile).
void ThreadPause(int ms);
