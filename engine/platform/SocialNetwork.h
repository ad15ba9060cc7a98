#pragma once
// The social-network client: initialisation with an is-initialised test and a hide handler, the app
// activation report, log-in with read permissions, a logged-in test and the current access token (user id
// and granted permissions). Headless: log-in goes through engine::SignIn's "Facebook" service, so tests
// script it there.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class SocialNetwork {
public:
    struct AccessToken {
        std::string userId;
        std::vector<std::string> permissions;
    };
    static bool IsInitialized();
    // `initialized` runs one frame later; `hide` is kept (headless: never raised).
    static void Init(std::function<void()> initialized, std::function<void(bool shown)> hide);
    static void ActivateApp();
    static int ActivationCount();
    static void LogInWithReadPermissions(const std::vector<std::string>& permissions, std::function<void()> done);
    static bool IsLoggedIn();
    static AccessToken CurrentAccessToken();
    // Makes Init fail (tests).
    static void SetInitFails(bool fails);
    static void Reset();
};

}  // namespace engine
