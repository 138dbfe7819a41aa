// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pause.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace {

// A pause goes to the process-wide hook if one is set, else to the calling thread's own
// replacement, else to a real sleep. ThreadPause skips the hook, so a hook can call it without
// calling itself again.
std::mutex g_hookMutex;
std::function<void(int)> g_pauseHook;
// Each thread sees only its own copy, so no lock is needed.
thread_local std::function<void(int)> t_threadPause;

} // namespace

void Pause(int ms) {
    std::function<void(int)> hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_pauseHook;
    }
    // The hook runs outside the lock so that it may itself replace the hook.
    if (hook) {
        hook(ms);
        return;
    }
    ThreadPause(ms);
}

void ThreadPause(int ms) {
    if (t_threadPause) {
        t_threadPause(ms);
        return;
    }
    if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

void SetThreadPause(std::function<void(int ms)> pause) {
    t_threadPause = std::move(pause);
}

void SetPauseHook(std::function<void(int ms)> hook) {
    std::lock_guard lock(g_hookMutex);
    g_pauseHook = std::move(hook);
}
