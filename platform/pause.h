#pragma once

#include <functional>

// The blocking sleep that paces every frame sent to the radio.
void Pause(int ms);

// Tests replace the sleep with a recorder; an empty function restores the real sleep.
void SetPauseHook(std::function<void(int ms)> hook);
