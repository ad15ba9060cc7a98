#pragma once
// A new guest player in the lobby of the booted game, with the helpers a player's taps need.
#include "core/ui/UIPopUpManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "net/InstantDeviceID.h"
#include "net/NetworkManager.h"
#include "tests/core/BootFixture.h"

class LobbyFixture : public BootFixture {
protected:
    // A derived SetUp must call this one first, because the fields stay null or 0 until the main
    // menu is shown.
    void SetUp() override {
        BootFixture::SetUp();
        engine::SceneManager::LoadScene("00_BlankLoader");
        ASSERT_TRUE(WaitShown("UI_SocialLogin"));
        ASSERT_TRUE(Tap("UI_SocialLogin", "Button_Guest"));
        ASSERT_TRUE(Tap("UI_PopUp_GuestLogin", "Button_GuestLogin"));
        ASSERT_TRUE(WaitShown("UI_MainMenu"));
        core = MainCore::Instance();
        ui = core->uiPopUpManager;
        userID = core->instantDeviceID->GetUniqueID();
        ASSERT_GT(userID, 0);
    }
    static UIPopUpManager* Ui() {
        MainCore* c = MainCore::Instance();
        return c ? c->uiPopUpManager : nullptr;
    }
    static bool Shown(const std::string& screen) {
        if (!Ui()) return false;
        for (const auto& s : Ui()->ShownScreens())
            if (s == screen) return true;
        return false;
    }
    static bool WaitShown(const std::string& screen, double seconds = 20) {
        return StepUntil([&] { return Shown(screen); }, seconds);
    }
    static bool Tap(const std::string& screen, const std::string& button) {
        engine::Button* b = Ui() ? Ui()->FindButton(screen, button) : nullptr;
        return b && b->Click();
    }
    static engine::Transform* Find(const std::string& screen, const std::string& path) {
        engine::GameObject* go = Ui() ? Ui()->OpenScreen(screen) : nullptr;
        return go ? go->GetTransform().Find(path) : nullptr;
    }
    static std::string TextOf(const std::string& screen, const std::string& path) {
        engine::Transform* t = Find(screen, path);
        engine::Text* text = t ? t->GetGameObject()->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    static bool Visible(const std::string& screen, const std::string& path) {
        engine::Transform* t = Find(screen, path);
        return t && t->GetGameObject()->ActiveInHierarchy();
    }
    static bool Type(const std::string& screen, const std::string& path, const std::string& text) {
        engine::Transform* t = Find(screen, path);
        engine::InputField* field = t ? t->GetGameObject()->GetComponent<engine::InputField>() : nullptr;
        return field && field->Type(text);
    }
    // Steps until the request pump is idle again and its wait overlay is down, so a player can tap.
    bool Settle() {
        // A null network manager counts as busy, so the wait then runs out and gives false. Tests
        // call this after a tap that sends a request, before they read the result.
        return StepUntil([this] {
            return core->networkManager && !core->networkManager->IsNetwork() && !ui->IsBusyOverlayVisible();
        });
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(1.0f / 30);
    }

    MainCore* core = nullptr;
    UIPopUpManager* ui = nullptr;
    int32_t userID = 0;
};
