#pragma once
// Reactive streams: per-frame and per-fixed-step ticks, subjects, and Where/Select/DistinctUntilChanged.
#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/time/Disposable.h"
#include "engine/time/Time.h"

namespace engine {

struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

// A cold stream: each Subscribe connects a new chain to the source.
template <class T>
class Stream {
public:
    using Observer = std::function<void(const T&)>;
    using SubscribeFn = std::function<Disposable(Observer)>;

    Stream() = default;
    explicit Stream(SubscribeFn subscribe) : subscribe_(std::move(subscribe)) {}

    // `fn` takes the value or nothing.
    template <class F>
    Disposable Subscribe(F fn) const {
        if (!subscribe_) return Disposable();
        if constexpr (std::invocable<F&, const T&>) {
            return subscribe_(Observer(std::move(fn)));
        } else {
            static_assert(std::invocable<F&>, "Subscribe takes fn(const T&) or fn()");
            return subscribe_([f = std::move(fn)](const T&) mutable { f(); });
        }
    }

    Stream<T> Where(std::function<bool(const T&)> pred) const {
        auto src = subscribe_;
        return Stream<T>([src, pred](Observer next) -> Disposable {
            if (!src) return Disposable();
            return src([pred, next = std::move(next)](const T& v) {
                if (pred(v)) next(v);
            });
        });
    }

    template <class F>
    auto Select(F fn) const -> Stream<std::decay_t<std::invoke_result_t<F&, const T&>>> {
        using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
        auto src = subscribe_;
        return Stream<U>([src, fn](typename Stream<U>::Observer next) -> Disposable {
            if (!src) return Disposable();
            return src([fn, next = std::move(next)](const T& v) mutable { next(fn(v)); });
        });
    }

    // Passes a value on only when it differs from the previous one (the first always passes).
    Stream<T> DistinctUntilChanged() const {
        auto src = subscribe_;
        return Stream<T>([src](Observer next) -> Disposable {
            if (!src) return Disposable();
            auto last = std::make_shared<std::optional<T>>();
            return src([last, next = std::move(next)](const T& v) {
                if (*last && **last == v) return;
                *last = v;
                next(v);
            });
        });
    }

    // Passes a value on, then drops what follows for `seconds` on the chosen clock.
    Stream<T> ThrottleFirst(double seconds, TimeKind kind = TimeKind::Unscaled) const {
        auto src = subscribe_;
        return Stream<T>([src, seconds, kind](Observer next) -> Disposable {
            if (!src) return Disposable();
            auto openAt = std::make_shared<double>(-1e300);
            return src([openAt, seconds, kind, next = std::move(next)](const T& v) {
                const double now = Time::Now(kind);
                if (now < *openAt) return;
                *openAt = now + seconds;
                next(v);
            });
        });
    }

    // Skips the first `count` values.
    Stream<T> Skip(int count) const {
        auto src = subscribe_;
        return Stream<T>([src, count](Observer next) -> Disposable {
            if (!src) return Disposable();
            auto seen = std::make_shared<int>(0);
            return src([seen, count, next = std::move(next)](const T& v) {
                if ((*seen)++ >= count) next(v);
            });
        });
    }

private:
    SubscribeFn subscribe_;
};

namespace detail {
// Subscribers of one source, safe against subscribing and disposing while values are delivered.
template <class T>
class ObserverList : public std::enable_shared_from_this<ObserverList<T>> {
public:
    Disposable Add(std::function<void(const T&)> fn) {
        const uint64_t id = ++nextId_;
        items_.push_back({id, std::move(fn)});
        std::weak_ptr<ObserverList<T>> weak = this->shared_from_this();
        return Disposable([weak, id] {
            if (auto self = weak.lock()) self->Remove(id);
        });
    }
    void Remove(uint64_t id) {
        for (auto& it : items_)
            if (it.id == id) {
                it.id = 0;
                holes_ = true;
            }
        // A callback may be running; its function goes once delivery is over.
        if (depth_ == 0 && holes_) Compact();
    }
    void Publish(const T& value) {
        auto keep = this->shared_from_this();
        ++depth_;
        // Subscribers added while delivering see the next value, not this one. A deque keeps each
        // function in place while callbacks subscribe, so nothing is copied per value.
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i) {
            if (items_[i].id == 0) continue;
            items_[i].fn(value);
        }
        if (--depth_ == 0 && holes_) Compact();
    }
    size_t Count() const {
        size_t c = 0;
        for (const auto& it : items_) c += it.id != 0;
        return c;
    }
    void Clear() {
        for (auto& it : items_) it.id = 0;
        holes_ = true;
        if (depth_ == 0) Compact();
    }

private:
    void Compact() {
        std::erase_if(items_, [](const Item& it) { return it.id == 0; });
        holes_ = false;
    }
    struct Item {
        uint64_t id;
        std::function<void(const T&)> fn;
    };
    std::deque<Item> items_;
    uint64_t nextId_ = 0;
    int depth_ = 0;
    bool holes_ = false;
};
}  // namespace detail

// A hot source the owner pushes values into.
template <class T>
class Subject {
public:
    Subject() : list_(std::make_shared<detail::ObserverList<T>>()) {}
    void OnNext(const T& value) { list_->Publish(value); }
    Stream<T> AsStream() const {
        std::weak_ptr<detail::ObserverList<T>> weak = list_;
        return Stream<T>([weak](typename Stream<T>::Observer next) -> Disposable {
            auto list = weak.lock();
            return list ? list->Add(std::move(next)) : Disposable();
        });
    }
    size_t ObserverCount() const { return list_->Count(); }

private:
    std::shared_ptr<detail::ObserverList<T>> list_;
};

class Streams {
public:
    // Ticks once per frame, after the components' Update.
    static Stream<Unit> EveryUpdate();
    // Ticks once per fixed step, after the components' FixedUpdate.
    static Stream<Unit> EveryFixedUpdate();
    // Ticks once per frame, after the components' LateUpdate.
    static Stream<Unit> EveryLateUpdate();

    // Engine::Step drives these.
    static void PublishUpdate();
    static void PublishFixedUpdate();
    static void PublishLateUpdate();
    static size_t SubscriberCount();
    static void Reset();
};

}  // namespace engine
