#pragma once
// The attribution service: given a developer key and an app id, started with the name of the object that
// receives its callbacks. Headless: recorded only (the key is never logged).
#include <string>

namespace engine {

class Attribution {
public:
    static void SetDeveloperKey(const std::string& key);
    static void SetAppId(const std::string& appId);
    static void Start(const std::string& developerKey, const std::string& callbackObject);
    static bool Started();
    static std::string AppId();
    static std::string CallbackObject();
    // Whether Start got the key that was set.
    static bool StartedWithSetKey();
    static void Reset();
};

}  // namespace engine
