#pragma once
// The network error dialog on the core object: Retry sends the failed request again, Close leaves it
// queued for the next attempt.
#include <functional>

#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
template <class T>
class FieldSet;
}

class NetworkError : public engine::Component {
public:
    static constexpr const char* kScreenName = "NetworkError";

    // The dialog's view; hidden when the component wakes.
    engine::Ref<engine::GameObject> view;

    void Awake() override;
    void Show();
    void Hide();
    bool IsShown() const { return shown_; }
    void Click_Retry();
    void Click_Close();
    // A request a flow offers for this dialog's Retry (a reply it could not use); Close drops it.
    void SetRetryAction(std::function<void()> action) { retryAction_ = std::move(action); }
    bool HasRetryAction() const { return static_cast<bool>(retryAction_); }

    static void Describe(engine::FieldSet<NetworkError>& f);

private:
    bool shown_ = false;
    std::function<void()> retryAction_;
};
