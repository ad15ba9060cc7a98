/*
 * Holds one process-wide status and calls the subscribers, in id order, when SetStatus brings a
 * different value.
 */
#include "engine/platform/Reachability.h"

#include <map>

namespace engine {
namespace {
ReachabilityStatus g_status = ReachabilityStatus::VerifiedOnline;
std::map<int, std::function<void(ReachabilityStatus)>> g_subscribers;
int g_nextId = 1;
}  // namespace

ReachabilityStatus Reachability::Status() { return g_status; }

void Reachability::SetStatus(ReachabilityStatus status) {
    if (status == g_status) return;
    g_status = status;
    // Callbacks run from a copy, so one may subscribe or unsubscribe without breaking the loop.
    auto copy = g_subscribers;
    for (auto& [id, fn] : copy)
        if (fn) fn(status);
}

int Reachability::Subscribe(std::function<void(ReachabilityStatus)> onChange) {
    const int id = g_nextId++;
    g_subscribers[id] = std::move(onChange);
    return id;
}

void Reachability::Unsubscribe(int id) { g_subscribers.erase(id); }

void Reachability::Reset() {
    g_status = ReachabilityStatus::VerifiedOnline;
    // The id counter carries on, so an old id cannot remove a later subscriber.
    g_subscribers.clear();
}

}  // namespace engine
