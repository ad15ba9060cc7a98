#pragma once
// Internet reachability as the platform reports it, with change notices. Headless: the status is set by
// tests and the runner (verified online by default).
#include <functional>

namespace engine {

enum class ReachabilityStatus { Offline, NotVerified, VerifiedOnline };

class Reachability {
public:
    static ReachabilityStatus Status();
    // Notifies every subscriber when the status changes.
    static void SetStatus(ReachabilityStatus status);
    // Returns an id for Unsubscribe.
    static int Subscribe(std::function<void(ReachabilityStatus)> onChange);
    static void Unsubscribe(int id);
    static void Reset();
};

}  // namespace engine
