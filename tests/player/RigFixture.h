#pragma once
// A rig placed from its template in a fresh world, with a core object carrying the device settings and
// the sound facade, driven by frames on the test clock and injected touches.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/MainCore.h"
#include "core/data/GameDataManager.h"
#include "core/sound/GameSoundManager.h"
#include "engine/core/Engine.h"
#include "engine/input/Touch.h"
#include "engine/log/EventLog.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#include "engine/object/Resources.h"
#include "engine/time/Time.h"
#include "player/GamePlayTouchDragCheck.h"
#include "player/Player.h"
#include "player/PlayerRotationController.h"
#include "player/PlayerZoomControoller.h"
#include "tests/support/TestFolder.h"

class RigFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 30.0f;

    void SetUp() override {
        engine::Engine::Reset();
        engine::EventLog::Clear();
        folder = testsupport::FreshTestFolder("kestrane_player_");
        engine::Paths::SetDataRoot(KESTRANE_BUILD_DIR "/data");
        engine::Paths::SetPersistentDataPath(folder.string());

        // Only the services the rig reads; the core's start-up is not run.
        core = engine::GameObject::Create("MainCore");
        settings = core->AddComponent<GameDataManager>();
        sound = core->AddComponent<GameSoundManager>();
        core->AddComponent<MainCore>()->SetEnabled(false);

        rigObject = engine::Resources::Instantiate("InGame/Player");
        ASSERT_NE(rigObject, nullptr);
        rig = rigObject->GetComponent<Player>();
        ASSERT_NE(rig, nullptr);
        look = rig->playerRotationController;
        zoom = rig->playerZoomControoller;
        ASSERT_NE(look, nullptr);
        ASSERT_NE(zoom, nullptr);
        look->SetEnabled(true);  // what the loader does once the limits are known
        Frames(1);
    }

    void TearDown() override {
        engine::Engine::Reset();
        testsupport::RemoveTestFolder(folder);
    }

    static void Frames(int n) { engine::Engine::StepFrames(n, kDt); }
    static void Seconds(double s) { engine::Engine::RunFor(s, kDt); }

    // A drag by one finger of (dx, dy) pixels over `frames` frames, then the finger lifts.
    static void Drag(float dx, float dy, int frames, int finger = 0) {
        const glm::vec2 from(500.0f, 500.0f);
        engine::Touches::Drag(finger, from, from + glm::vec2(dx, dy), frames);
        Frames(frames + 3);
    }

    int ClickCount() const {
        const auto names = sound->Audio().PlayedNames();
        return static_cast<int>(std::count(names.begin(), names.end(), "SoundEffect_InGame_Button_Scope"));
    }

    std::filesystem::path folder;
    engine::GameObject* core = nullptr;
    GameDataManager* settings = nullptr;
    GameSoundManager* sound = nullptr;
    engine::GameObject* rigObject = nullptr;
    Player* rig = nullptr;
    PlayerRotationController* look = nullptr;
    PlayerZoomControoller* zoom = nullptr;
};
