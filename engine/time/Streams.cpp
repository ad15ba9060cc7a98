/*
 * Holds one observer list each for the update, fixed and late ticks. Subscribing adds to a list,
 * and the Publish calls deliver a Unit to its current subscribers.
 */
#include "engine/time/Streams.h"

namespace engine {
namespace {
struct StreamState {
    std::shared_ptr<detail::ObserverList<Unit>> update = std::make_shared<detail::ObserverList<Unit>>();
    std::shared_ptr<detail::ObserverList<Unit>> fixed = std::make_shared<detail::ObserverList<Unit>>();
    std::shared_ptr<detail::ObserverList<Unit>> late = std::make_shared<detail::ObserverList<Unit>>();
};
StreamState& S() {
    static StreamState s;
    return s;
}
// The member pointer is resolved at each Subscribe, so a stream kept across Reset joins the new
// list.
Stream<Unit> From(std::shared_ptr<detail::ObserverList<Unit>> StreamState::* which) {
    return Stream<Unit>([which](Stream<Unit>::Observer next) -> Disposable { return (S().*which)->Add(std::move(next)); });
}
}  // namespace

Stream<Unit> Streams::EveryUpdate() { return From(&StreamState::update); }
Stream<Unit> Streams::EveryFixedUpdate() { return From(&StreamState::fixed); }
Stream<Unit> Streams::EveryLateUpdate() { return From(&StreamState::late); }

void Streams::PublishUpdate() { S().update->Publish(Unit{}); }
void Streams::PublishFixedUpdate() { S().fixed->Publish(Unit{}); }
void Streams::PublishLateUpdate() { S().late->Publish(Unit{}); }

size_t Streams::SubscriberCount() { return S().update->Count() + S().fixed->Count() + S().late->Count(); }

// When a subscriber calls this, Publish still holds the old list, so the remaining subscribers get
// the current tick.
void Streams::Reset() {
    // Fresh lists: handles into the old ones find them gone and do nothing.
    S() = StreamState{};
}

}  // namespace engine
