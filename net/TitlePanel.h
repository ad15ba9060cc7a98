#pragma once
// What the title scene's panels share: a panel shows and hides its own object and is listed with the
// screen registry under its object's name while shown, so it can be found and tapped like any screen.
#include <functional>
#include <string>

#include "engine/object/Component.h"

namespace engine {
class Transform;
}

namespace titleui {
// Hooks `fn` to the click of the button at `path` below `root`; false when there is none.
bool BindClick(engine::Transform& root, const std::string& path, std::function<void()> fn);
void ShowPanel(engine::Component& panel);
void HidePanel(engine::Component& panel);
// Shows the network error dialog; its Retry runs `retry` (the request that got an unexpected reply).
void OfferRetry(std::function<void()> retry);
}  // namespace titleui
