#pragma once
// The platform sign-in services (Google, Game Center, Facebook). Headless: each service answers with the
// outcome a test or the runner scripted (refusal unless told), one frame later on the main thread, and
// every call is recorded.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class SignIn {
public:
    struct Outcome {
        bool accepted = false;
        std::string userId;  // the platform's user id when accepted
    };
    using Callback = std::function<void(bool accepted, const std::string& userId)>;

    // Asks `service` to sign the player in; `done` runs on the main thread with the outcome.
    static void LogIn(const std::string& service, Callback done);
    static void LogOut(const std::string& service);
    static bool IsSignedIn(const std::string& service);

    // What `service` answers from now on.
    static void Script(const std::string& service, Outcome outcome);
    // The services asked, in order.
    static std::vector<std::string> Calls();
    static void Reset();
};

// Links opened in the system browser or the store app. Headless: recorded only.
class Links {
public:
    static void Open(const std::string& url);
    static std::vector<std::string> Opened();
    static void Reset();
};

}  // namespace engine
