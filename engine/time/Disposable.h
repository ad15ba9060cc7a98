#pragma once
// Handles that cancel a subscription, timer or sequence; a composite owns many and disposes them together.
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

// Move-only. Dropping a handle does not dispose it: keep it (usually in a CompositeDisposable) to cancel.
class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> dispose) : dispose_(std::move(dispose)) {}
    Disposable(Disposable&& other) noexcept : dispose_(std::move(other.dispose_)) { other.dispose_ = nullptr; }
    Disposable& operator=(Disposable&& other) noexcept {
        if (this != &other) {
            dispose_ = std::move(other.dispose_);
            other.dispose_ = nullptr;
        }
        return *this;
    }
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;

    // Cancels once; later calls do nothing.
    void Dispose() {
        if (!dispose_) return;
        auto fn = std::move(dispose_);
        dispose_ = nullptr;
        fn();
    }
    // True while Dispose has not been called (the target may still have finished on its own).
    bool IsLive() const { return static_cast<bool>(dispose_); }

private:
    std::function<void()> dispose_;
};

// Owns handles and disposes all of them on Dispose() and on destruction, so an owner that goes away
// cancels whatever would still call back into it.
class CompositeDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() { Dispose(); }

    void Add(Disposable d) {
        if (d.IsLive()) items_.push_back(std::move(d));
    }
    CompositeDisposable& operator+=(Disposable d) {
        Add(std::move(d));
        return *this;
    }
    // Disposes everything held; the composite stays usable for new handles.
    void Dispose() {
        // A handle's dispose may add to this composite; take the list first.
        std::vector<Disposable> items;
        items.swap(items_);
        for (auto& d : items) d.Dispose();
    }
    size_t Count() const { return items_.size(); }

private:
    std::vector<Disposable> items_;
};

}  // namespace engine
