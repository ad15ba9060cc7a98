#pragma once
// The phone's local-notification facility: notices scheduled in seconds with an id, a title and a text,
// cancelled all at once, the app badge, an enabled test and a tap callback. Headless: the scheduled notices
// are kept for tests to read; scheduling is a `notice_scheduled` event {id, seconds}, cancelling all a
// `notices_cancelled` event.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class LocalNotifications {
public:
    struct Notice {
        int id = 0;
        int seconds = 0;
        std::string title, text;
    };
    // False when the facility could not start.
    static bool Initialize();
    static bool Enabled();
    static void SetEnabled(bool enabled);
    static void Schedule(const Notice& notice);
    static void CancelAll();
    static void SetBadge(int number);
    static int Badge();
    static void SetTapCallback(std::function<void(const Notice&)> callback);
    // As if the player tapped a notice (tests).
    static void Tap(const Notice& notice);

    static std::vector<Notice> Scheduled();
    static void Reset();
};

}  // namespace engine
