#pragma once
// Handles that cancel a subscription, timer or sequence; a composite owns many and disposes them together.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Move-only. Dropping a handle does not dispose it: keep it (usually in a CompositeDisposable) to cancel.
class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> dispose) : dispose_(std::move(dispose)) {}
    // `pending` tells whether the target may still call back: a one-shot timer that fired no longer does.
    Disposable(std::function<void()> dispose, std::function<bool()> pending)
        : dispose_(std::move(dispose)), pending_(std::move(pending)) {}
    Disposable(Disposable&& other) noexcept : dispose_(std::move(other.dispose_)), pending_(std::move(other.pending_)) {
        other.dispose_ = nullptr;
        other.pending_ = nullptr;
    }
    Disposable& operator=(Disposable&& other) noexcept {
        if (this != &other) {
            dispose_ = std::move(other.dispose_);
            pending_ = std::move(other.pending_);
            other.dispose_ = nullptr;
            other.pending_ = nullptr;
        }
        return *this;
    }
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;

    // A second handle to the one `shared` holds: either disposes it, and both read its Pending().
    static Disposable Sharing(const std::shared_ptr<Disposable>& shared) {
        return Disposable([shared] { shared->Dispose(); }, [shared] { return shared->Pending(); });
    }

    // Cancels once; later calls do nothing.
    void Dispose() {
        if (!dispose_) return;
        auto fn = std::move(dispose_);
        dispose_ = nullptr;
        pending_ = nullptr;
        fn();
    }
    // True while Dispose has not been called (the target may still have finished on its own).
    bool IsLive() const { return static_cast<bool>(dispose_); }
    // Live, and its target may still call back (as far as the target can tell).
    bool Pending() const { return dispose_ && (!pending_ || pending_()); }

private:
    std::function<void()> dispose_;
    std::function<bool()> pending_;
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
        if (!d.IsLive()) return;
        // Handles whose targets are done (fired timers) are let go now and then, so an owner that keeps
        // starting timers does not hold on to every one it ever started.
        if (items_.size() >= pruneAt_) {
            std::erase_if(items_, [](const Disposable& h) { return !h.Pending(); });
            pruneAt_ = std::max<size_t>(kFirstPrune, 2 * items_.size());
        }
        items_.push_back(std::move(d));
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
    static constexpr size_t kFirstPrune = 16;
    std::vector<Disposable> items_;
    size_t pruneAt_ = kFirstPrune;
};

}  // namespace engine
