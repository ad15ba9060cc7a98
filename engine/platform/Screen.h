#pragma once
// Display settings a phone build sets at start-up: the sleep time-out and vertical sync. Headless,
// they are only kept so the start-up can be checked.
namespace engine {

class Screen {
public:
    static constexpr int kSleepNever = -1;
    static int SleepTimeout();
    static void SetSleepTimeout(int seconds);
    static int VSyncCount();
    static void SetVSyncCount(int count);
};

}  // namespace engine
