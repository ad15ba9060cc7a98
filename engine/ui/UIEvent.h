#pragma once
// A list of handlers a widget raises (a click, a changed value); safe against handlers that add or
// remove handlers while it is raised.
//   Disposables().Add(button->onClick.AddListener([self = engine::Ref<Menu>(this)] { if (self) self->Close(); }));
// AddListener returns the handle that removes that one handler. A subscriber that lives as long as the
// widget may drop it; what OnEnable subscribes goes into Disposables(), which disable clears. The handle
// may outlive the event: disposing it then does nothing.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/time/Disposable.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Handler = std::function<void(Args...)>;

    UIEvent() = default;
    // A copy gets its own list with the same handlers; handles from the original remove only there.
    UIEvent(const UIEvent& other) : list_(std::make_shared<List>(*other.list_)) {}
    UIEvent& operator=(const UIEvent& other) {
        if (this != &other) list_ = std::make_shared<List>(*other.list_);
        return *this;
    }

    Disposable AddListener(Handler fn) {
        if (!fn) return {};
        auto entry = std::make_shared<Entry>(Entry{std::move(fn), true});
        list_->push_back(entry);
        return Disposable([list = std::weak_ptr<List>(list_), weak = std::weak_ptr<Entry>(entry)] {
            auto l = list.lock();
            auto e = weak.lock();
            if (!e) return;
            e->live = false;
            if (l) l->erase(std::remove(l->begin(), l->end(), e), l->end());
        });
    }
    void RemoveAllListeners() { list_->clear(); }
    size_t ListenerCount() const { return list_->size(); }
    bool Empty() const { return list_->empty(); }

    // Handlers added while raising run from the next call on; cleared ones still run this time, but a
    // handler whose handle was disposed never runs again.
    void Invoke(Args... args) const {
        const List snapshot = *list_;
        for (const auto& e : snapshot)
            if (e->live) e->fn(args...);
    }

private:
    struct Entry {
        Handler fn;
        bool live;
    };
    using List = std::vector<std::shared_ptr<Entry>>;
    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace engine
