#pragma once
// A list of handlers a widget raises (a click, a changed value); safe against handlers that add or
// clear handlers while it is raised.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Handler = std::function<void(Args...)>;

    void AddListener(Handler fn) {
        if (fn) handlers_.push_back(std::make_shared<Handler>(std::move(fn)));
    }
    void RemoveAllListeners() { handlers_.clear(); }
    size_t ListenerCount() const { return handlers_.size(); }
    bool Empty() const { return handlers_.empty(); }

    // Handlers added while raising run from the next call on; cleared ones still run this time.
    void Invoke(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& h : snapshot) (*h)(args...);
    }

private:
    std::vector<std::shared_ptr<Handler>> handlers_;
};

}  // namespace engine
