// The screen registry's graph tasks run by a state machine on the booted core: screens shown and closed
// by name from the blackboard, buttons swapped, and the player-versus-player check.
#include <gtest/gtest.h>

#include "core/GameDefine.h"
#include "core/ui/BackKeyManager.h"
#include "core/ui/PopUpPools.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/graph/FlowGraph.h"
#include "engine/object/Resources.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "tests/core/data/StoresFixture.h"

namespace {

class PopUpTasksTest : public StoresFixture {
protected:
    // Set in the constructor, which GoogleTest runs before SetUp, so StoresFixture::SetUp already
    // finds it false.
    PopUpTasksTest() { withServer = false; }

    void SetUp() override {
        StoresFixture::SetUp();
        // Serves screen templates from memory for two names. For other keys it returns nullopt,
        // which means this source has no such document. The returned id is kept because TearDown
        // needs it to take the source out again.
        source_ = engine::SceneManager::AddDocumentSource([](const std::string& key) -> std::optional<nlohmann::json> {
            const std::string prefix = "resources/PopUpPools/";
            // Searching backwards from position 0 can match only at the start, so this is a
            // "starts with" test.
            if (key.rfind(prefix, 0) != 0) return std::nullopt;
            const std::string name = key.substr(prefix.size());
            if (name != "UI_MainMenu" && name != "UI_PopUp_Energy") return std::nullopt;
            return nlohmann::json{
                {"object", {{"name", name}, {"components", {{{"type", "RectTransform"}}, {{"type", "UIPopUpVisible"}}}}}}};
        });
        MakeCore(1, "English", [](engine::GameObject* go) {
            go->AddComponent<PopUpPools>();
            go->AddComponent<UIPopUpManager>();
            go->AddComponent<BackKeyManager>();
        });
        engine::GameObject* canvas = engine::GameObject::Create("UI", core->GetGameObject());
        canvas->AddComponent<engine::RectTransform>();
        // New screens are placed beneath the canvas's last child, so the canvas is given one
        // before a screen is shown.
        engine::GameObject::Create("Top", canvas);
        registry = core->uiPopUpManager;
        ASSERT_NE(registry, nullptr);
        // Shown screens are parented to this canvas, so it has to be set before the first Show.
        registry->Main_UI_Canvas = &canvas->GetTransform();
    }
    void TearDown() override {
        // The source is registered in static state and would go on answering in later tests if it
        // stayed.
        engine::SceneManager::RemoveDocumentSource(source_);
        StoresFixture::TearDown();
    }

    UIPopUpManager* registry = nullptr;
    int source_ = 0;
};

// The graph goes from Lobby to Closing by an event, then is restarted and goes from Lobby to Pvp
// by a condition. The registry is read after each move to see what the state's actions did.
TEST_F(PopUpTasksTest, StateMachineShowsAndClosesScreensAndSwapsButtons) {
    registry->Show("UI_MainMenu");
    registry->Show("UI_PopUp_Energy");
    // The actions run in order: closing everything has to come before showing the named screen, or
    // that screen would be closed too. The screen name is read from the blackboard variable
    // "screen", while the buttons are given as references to Flow's children.
    const nlohmann::json lobby = {
        {"actions",
         {{{"action", "CloseAllPopUps"}},
          {{"action", "ShowUIPopUpAction"}, {"params", {{"popUpName", {{"var", "screen"}}}}}},
          {{"action", "ShowButtonAction"},
           {"params",
            {{"disableObjects", {{{"ref", "Flow/Button_A"}}, {{"ref", "Flow/Button_B"}}}},
             {"enableObject", {{"ref", "Flow/Button_C"}}}}}}}},
        {"transitions", {{{"event", "Back"}, {"to", "Closing"}}, {{"condition", "CheckPVPLevelCondition"}, {"to", "Pvp"}}}}};
    const nlohmann::json closing = {
        {"actions",
         {{{"action", "HideUIPopUpAction"}, {"params", {{"popUpName", {{"var", "screen"}}}}}},
          {{"action", "ShowUIPopUpAction"}}}}};  // no name: shows nothing
    const nlohmann::json graph = {
        {"blackboard", {{"screen", {{"type", "string"}, {"value", "UI_PopUp_Energy"}}}}},
        {"fsm", {{"start", "Lobby"}, {"states", {{"Lobby", lobby}, {"Closing", closing}, {"Pvp", nlohmann::json::object()}}}}}};
    // Button_C starts inactive and the other two active, so the swap done by ShowButtonAction
    // shows on all three.
    engine::GameObject* flow = engine::Resources::InstantiateDocument(
        {{"object",
          {{"name", "Flow"},
           {"components", {{{"type", "FlowGraphController"}, {"fields", {{"graph", graph}}}}}},
           {"children", {{{"name", "Button_A"}}, {{"name", "Button_B"}}, {{"name", "Button_C"}, {"active", false}}}}}}});
    auto* fsm = flow->GetComponent<engine::FlowGraphController>();
    auto child = [&](const char* name) { return flow->GetTransform().Find(name)->GetGameObject(); };

    // One step enters the start state and runs its actions.
    engine::Engine::Step(1.0f / 30.0f);
    EXPECT_EQ(fsm->CurrentState(), "Lobby");
    // Both screens were open before the graph started; the main screen was closed and the energy
    // popup closed and shown again.
    EXPECT_EQ(registry->ShownScreens(), (std::vector<std::string>{"UI_PopUp_Energy"}));
    EXPECT_FALSE(registry->CheckIsView("UI_MainMenu"));
    EXPECT_FALSE(child("Button_A")->ActiveSelf());
    EXPECT_FALSE(child("Button_B")->ActiveSelf());
    EXPECT_TRUE(child("Button_C")->ActiveSelf());

    engine::Engine::StepFrames(3);
    EXPECT_EQ(fsm->CurrentState(), "Lobby") << "user mode Normal: no PvP";

    // The transition and the actions of the state entered run inside SendEvent, as no frame is
    // stepped before the checks.
    fsm->SendEvent("Back");
    EXPECT_EQ(fsm->CurrentState(), "Closing");
    EXPECT_TRUE(registry->ShownScreens().empty());

    // Started again with PvP open, it leaves the lobby state on the next frame.
    progress->SetUserMode(GameDefine::UserMode::PvP);
    // Disabling and enabling starts the graph again at Lobby, whose actions show the energy popup
    // once more. The condition now holds and leads to Pvp, a state without actions, so the popup
    // stays open.
    fsm->SetEnabled(false);
    fsm->SetEnabled(true);
    engine::Engine::StepFrames(2);
    EXPECT_EQ(fsm->CurrentState(), "Pvp");
    EXPECT_EQ(registry->ShownScreens(), (std::vector<std::string>{"UI_PopUp_Energy"}));
}

}  // namespace
