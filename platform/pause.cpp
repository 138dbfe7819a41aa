#include "platform/pause.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace {

std::mutex g_hookMutex;
std::function<void(int)> g_pauseHook;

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
    if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

void SetPauseHook(std::function<void(int ms)> hook) {
    std::lock_guard lock(g_hookMutex);
    g_pauseHook = std::move(hook);
}
