#pragma once
// An event for a value that changes every frame (the view's angles, the zoom): emitted when the value changed,
// at most once per interval of real time; the last change is emitted once the interval has passed. Its line
// is a detail, printed only with verbose lines.
#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class ThrottledEvent {
  public:
    ThrottledEvent(std::string event, double interval) : event_(std::move(event)), interval_(interval) {}

    // `fields` and `line` are built only when the event goes out.
    template <class V, class F>
    void Offer(const V& value, F&& build) {
        if (emitted_ && Same(value)) return;
        if (!Due()) return;
        Store(value);
        auto [fields, line] = build();
        Emit(std::move(fields), line);
    }
    // Takes `value` as already shown, so the state a view starts in is not announced.
    template <class V>
    void Prime(const V& value) {
        Store(value);
    }
    void Reset() { emitted_ = false; }

  private:
    template <class V>
    bool Same(const V& v) const {
        return last_.size() == v.size() && std::equal(v.begin(), v.end(), last_.begin());
    }
    template <class V>
    void Store(const V& v) {
        last_.assign(v.begin(), v.end());
        emitted_ = true;
    }
    bool Due() const;
    void Emit(nlohmann::json fields, const std::string& line);

    std::string event_;
    double interval_;
    double lastAt_ = -1e300;
    bool emitted_ = false;
    std::vector<float> last_;
};
