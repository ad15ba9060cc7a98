#pragma once
// Small steps the lobby's dialogs share: the localized text of a key, showing and hiding by name.
#include <string>

namespace screenhelpers {

// The localized text of `key` in the game's language; "" when missing.
std::string Localized(const std::string& key);
// Closes the named screen.
void Hide(const std::string& screen);
void Show(const std::string& screen);

}  // namespace screenhelpers
