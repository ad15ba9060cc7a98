#pragma once
// The booted lobby the lobby benchmarks run in: once per program, signed in against the loopback server,
// with "UI_MainMenu" shown; and the frame helpers they share.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "bench/BenchServer.h"
#include "core/GameSceneManager.h"
#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/core/Engine.h"
#include "engine/log/EventLog.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#include "engine/object/SceneManager.h"
#include "engine/time/Clock.h"

namespace benchlobby {

constexpr float kDt = 1.0f / 30.0f;

inline bool StepUntil(const std::function<bool()>& done, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        engine::Engine::Step(kDt);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Objects alive in every loaded scene.
inline int ObjectCount() {
    int n = 0;
    for (engine::GameObject* root : engine::detail::LoadedRoots())
        root->Walk([&n](engine::GameObject*) {
            ++n;
            return true;
        });
    return n;
}

// Null when the server or the boot failed. `folderName` is the save folder under the temporary folder.
inline UIPopUpManager* Lobby(const std::string& folderName) {
    static UIPopUpManager* ui = [&folderName]() -> UIPopUpManager* {
        if (!TheServer().dev || !TheServer().dev->Running()) return nullptr;
        namespace fs = std::filesystem;
        const fs::path folder = fs::temp_directory_path() / folderName;
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine::Engine::Reset();
        engine::EventLog::SetPrintLines(false);
        engine::EventLog::SetKeepEntries(false);
        engine::Paths::SetDataRoot(KESTRANE_BUILD_DIR "/data");
        engine::Paths::SetPersistentDataPath(folder.string());
        engine::Clock::SetUtcNow(engine::DateTime::FromYMDHMS(2026, 12, 26, 10, 0, 0));
        engine::SceneManager::LoadScene("00_BlankLoader");
        if (!StepUntil([] { return engine::SceneManager::IsLoaded("03_StartMenu"); })) return nullptr;
        MainCore* core = MainCore::Instance();
        core->gameSceneManager->LoadScene("04_MainMenu");
        UIPopUpManager* screens = core->uiPopUpManager;
        if (!StepUntil([screens] { return screens->OpenScreen("UI_MainMenu") && !screens->IsBusyOverlayVisible(); }))
            return nullptr;
        return screens;
    }();
    return ui;
}

}  // namespace benchlobby
