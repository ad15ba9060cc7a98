/*
 * Registers script steps that act on the game from outside its screens' buttons: typing, sign-in
 * answers, energy, background and foreground, and posts. Each handler returns true when its step
 * is done, false with an error when it has failed, and false with the error untouched to be tried
 * again later. The steps that wait, enter_text and post, look everything up afresh on each try and
 * leave the time limit to GaveUp. The others finish or fail on their first call.
 */
#include "app/PlatformSteps.h"

#include "app/Script.h"
#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "devserver/DevServer.h"
#include "engine/core/Application.h"
#include "engine/log/EventLog.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/SignIn.h"
#include "mission/EnergyManager.h"
#include "engine/ui/InputField.h"
#include "net/InstantDeviceID.h"

namespace {
constexpr double kDefaultTimeout = 10;

// Returns false even before the limit, so a handler can return its result directly: the error
// alone tells waiting from failure. With the default of 10, an elapsed 9.9 leaves the error as it
// was and 10.0 fills it in.
bool GaveUp(const nlohmann::json& step, double elapsed, const std::string& what, std::string& error) {
    const double timeout = step.value("timeout", kDefaultTimeout);
    if (elapsed >= timeout) error = "gave up after " + std::to_string(timeout) + " s waiting for " + what;
    return false;
}

// Null as soon as one link is absent (core, popup manager, screen, child path or component), so
// the caller can treat them all as not there yet.
engine::InputField* FindField(const nlohmann::json& step) {
    MainCore* core = MainCore::Instance();
    UIPopUpManager* ui = core ? core->uiPopUpManager : nullptr;
    engine::GameObject* screen = ui ? ui->OpenScreen(step.value("screen", "")) : nullptr;
    engine::Transform* t = screen ? screen->GetTransform().Find(step.value("enter_text", "")) : nullptr;
    return t ? t->GetGameObject()->GetComponent<engine::InputField>() : nullptr;
}
}  // namespace

void AddPlatformSteps(Script& script, std::function<devserver::DevServer*()> server) {
    script.AddStepKind("enter_text", [](const nlohmann::json& step, double elapsed, std::string& error) {
        // A missing "text" reads as null here and fails at once, since waiting could not mend it.
        if (!step.value("text", nlohmann::json()).is_string()) {
            error = "enter_text needs a \"text\"";
            return false;
        }
        engine::InputField* field = FindField(step);
        const std::string what = "text field " + step.value("enter_text", "") + " on " + step.value("screen", "");
        // Waits until a player could type into it.
        if (!field || !field->Type(step["text"].get<std::string>())) return GaveUp(step, elapsed, what, error);
        engine::EventLog::Emit("text_entered", {{"screen", step.value("screen", "")}, {"field", step.value("enter_text", "")}},
                               "typed into " + what);
        return true;
    });
    // What a platform sign-in service answers from now on: {"sign_in_answer": "Google", "accepted": true,
    // "userId": "g-1"}.
    script.AddStepKind("sign_in_answer", [](const nlohmann::json& step, double, std::string& error) {
        if (!step["sign_in_answer"].is_string()) {
            error = "sign_in_answer names a service";
            return false;
        }
        engine::SignIn::Script(step["sign_in_answer"].get<std::string>(),
                               {step.value("accepted", false), step.value("userId", "")});
        return true;
    });
    // A check run's shortcut to a pool that is not full, as missions would leave it: {"spend_energy": 5}.
    script.AddStepKind("spend_energy", [](const nlohmann::json& step, double, std::string& error) {
        MainCore* core = MainCore::Instance();
        // No waiting here: a step that comes before the energy manager exists fails the script.
        if (!step["spend_energy"].is_number_integer() || !core || !core->energyManager) {
            error = "spend_energy needs a number and a started game";
            return false;
        }
        core->energyManager->minusEnergy(step["spend_energy"].get<int>());
        return true;
    });
    script.AddStepKind("pause", [](const nlohmann::json&, double, std::string&) {
        engine::Application::OnFocus(false);
        engine::Application::OnPause(true);
        return true;
    });
    // Undoes "pause" in reverse order: the pause is lifted first, then focus returns.
    script.AddStepKind("focus", [](const nlohmann::json&, double, std::string&) {
        engine::Application::OnPause(false);
        engine::Application::OnFocus(true);
        return true;
    });
    // Takes a getter, not a pointer, because RunGame registers the steps before it starts the
    // devserver; the lookup has to happen when the step runs.
    script.AddStepKind("post", [server](const nlohmann::json& step, double elapsed, std::string& error) {
        const nlohmann::json& post = step["post"];
        if (!post.is_object() || !post.value("type", nlohmann::json()).is_number_integer()) {
            error = "post needs an object with an integer \"type\"";
            return false;
        }
        devserver::DevServer* devserver = server ? server() : nullptr;
        if (!devserver) {
            error = "post needs the runner's own devserver";
            return false;
        }
        MainCore* core = MainCore::Instance();
        const int32_t userID = core && core->instantDeviceID ? core->instantDeviceID->GetUniqueID() : 0;
        // An id of 0 also stands for a core or device ID object that is not there yet. The
        // "timeout" is read from the step, beside "post", not inside it.
        if (userID <= 0) return GaveUp(step, elapsed, "a signed-in player", error);
        devserver->AddPost(userID, post["type"].get<int>(), post.value("amount", 0), post.value("key", ""),
                           post.value("message", ""));
        engine::EventLog::Emit("post_queued", {{"type", post["type"]}, {"amount", post.value("amount", 0)}},
                               "the devserver holds a post for the player");
        return true;
    });
}
