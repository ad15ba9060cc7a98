#pragma once
// The community forum plug-in. Headless: remembers the game user id it was told, for tests to read.
#include <string>

namespace engine {

class CommunityForum {
public:
    static void SetGameUserId(const std::string& id);
    // "" until told.
    static std::string GameUserId();
    // Whether the plug-in shows its widget once its page is closed (true until told).
    static void SetWidgetShownOnUnload(bool shown);
    static bool WidgetShownOnUnload();
    // Opens the forum's home page; counted for tests.
    static void OpenHome();
    static int HomeOpenCount();
    static void Reset();
};

}  // namespace engine
