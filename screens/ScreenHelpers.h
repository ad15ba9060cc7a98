#pragma once
// Small steps the lobby's dialogs share: the localized text of a key, a button's click bound by path.
#include <functional>
#include <string>

namespace engine {
class Transform;
}

namespace screenhelpers {

// The localized text of `key` in the game's language; "" when missing.
std::string Localized(const std::string& key);
// Binds the Button at `path` below `root` to `handler`; false when there is none.
bool OnClick(engine::Transform& root, const std::string& path, std::function<void()> handler);
// Closes the named screen.
void Hide(const std::string& screen);
void Show(const std::string& screen);

}  // namespace screenhelpers
