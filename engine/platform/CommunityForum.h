#pragma once
// The community forum plug-in. Headless: remembers the game user id it was told, for tests to read.
#include <string>

namespace engine {

class CommunityForum {
public:
    static void SetGameUserId(const std::string& id);
    // "" until told.
    static std::string GameUserId();
    static void Reset();
};

}  // namespace engine
