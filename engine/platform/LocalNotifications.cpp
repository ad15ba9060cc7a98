/*
 * Keeps the notices, the badge, the enabled flag and the tap handler together in one per-world
 * state, so an engine reset puts them all back to their defaults. Scheduling only appends to a
 * list and logs an event. No timer runs, so the tap handler is reached only when Tap is called.
 */
#include "engine/platform/LocalNotifications.h"

#include "engine/log/EventLog.h"
#include "engine/platform/PerWorld.h"

namespace engine {

namespace {
struct NoticeState {
    bool enabled = true;
    int badge = 0;
    std::vector<LocalNotifications::Notice> scheduled;
    std::function<void(const LocalNotifications::Notice&)> tap;
};
NoticeState& State() { return PerWorld<NoticeState>(); }
}  // namespace

bool LocalNotifications::Initialize() { return true; }
bool LocalNotifications::Enabled() { return State().enabled; }
void LocalNotifications::SetEnabled(bool enabled) { State().enabled = enabled; }

void LocalNotifications::Schedule(const Notice& notice) {
    // Notices that share an id are all kept, and the enabled flag is not consulted here.
    State().scheduled.push_back(notice);
    EventLog::EmitDetail("notice_scheduled", {{"id", notice.id}, {"seconds", notice.seconds}},
                   "notice " + std::to_string(notice.id) + " in " + std::to_string(notice.seconds) + " s: " +
                       notice.text);
}

void LocalNotifications::CancelAll() {
    State().scheduled.clear();
    EventLog::Emit("notices_cancelled", nlohmann::json::object(), "notices cancelled");
}

void LocalNotifications::SetBadge(int number) { State().badge = number; }
int LocalNotifications::Badge() { return State().badge; }
void LocalNotifications::SetTapCallback(std::function<void(const Notice&)> callback) {
    State().tap = std::move(callback);
}
void LocalNotifications::Tap(const Notice& notice) {
    // The notice need not be a scheduled one, and tapping does not remove it from the list.
    if (State().tap) State().tap(notice);
}
std::vector<LocalNotifications::Notice> LocalNotifications::Scheduled() { return State().scheduled; }
void LocalNotifications::Reset() { State() = NoticeState{}; }

}  // namespace engine
