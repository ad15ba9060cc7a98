#pragma once
// The network error dialog on the core object: Retry sends the failed request again (or fetches the
// failed content again), Close leaves the request queued for the next attempt. The dialog is the screen
// "NetworkError": shown in place on the core canvas and listed with the open screens, so scripts and the
// registry find it by that name. Without a view (a core object made in code) it only announces itself.
#include <functional>

#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
class Button;
template <class T>
class FieldSet;
}

class NetworkError : public engine::Component {
public:
    static constexpr const char* kScreenName = "NetworkError";

    // The dialog's view; hidden when the component wakes.
    engine::Ref<engine::GameObject> view;
    // The two buttons on the view, bound to Click_Retry and Click_Close when the component wakes.
    engine::Ref<engine::Button> retryButton;
    engine::Ref<engine::Button> closeButton;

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
