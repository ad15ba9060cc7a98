/*
 * Stores two display settings that a reset hook, registered during static initialisation, returns
 * to their defaults.
 */
#include "engine/platform/Screen.h"

#include "engine/time/FrameHooks.h"

namespace engine {
namespace {
int g_sleepTimeout = -2;  // the system setting
int g_vSyncCount = 1;
const int g_resetHook = FrameHooks::AddReset([] {
    g_sleepTimeout = -2;
    g_vSyncCount = 1;
});
}  // namespace

int Screen::SleepTimeout() { return g_sleepTimeout; }
void Screen::SetSleepTimeout(int seconds) { g_sleepTimeout = seconds; }
int Screen::VSyncCount() { return g_vSyncCount; }
// A negative count is stored as 0, so -3 reads back as 0.
void Screen::SetVSyncCount(int count) { g_vSyncCount = count < 0 ? 0 : count; }

}  // namespace engine
