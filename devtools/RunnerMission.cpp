#include "devtools/RunnerMission.h"

#include <cctype>
#include <memory>

#include "core/GameSceneManager.h"
#include "core/MainCore.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/SceneManager.h"
#include "engine/time/MainThread.h"
#include "engine/time/Timers.h"
#include "mission/EnergyManager.h"

namespace {

// A name from the command line only ever names a scene document, never a path.
bool IsMissionSceneName(const std::string& name) {
    if (name.rfind("Mission_", 0) != 0 || name.size() > 64) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

void SwitchTo(const std::string& sceneName) {
    MainCore* core = MainCore::Instance();
    if (!core || !core->gameSceneManager) {
        engine::Log::Error("LoadMissionForChecks: the core scene has no scene switcher");
        return;
    }
    core->gameSceneManager->LoadScene(sceneName);
    // The boot chain initialises the energy pools in its data loader: without their maxima a level-up in
    // the mission would refill the pool to nothing. Posted to the next frame, so the core's own start (it
    // may come later in this frame) has read the balance table by then.
    engine::MainThread::Post([] {
        MainCore* c = MainCore::Instance();
        if (c && c->energyManager && !c->energyManager->IsInitialised()) c->energyManager->Init();
    });
}

}  // namespace

bool LoadMissionForChecks(const std::string& sceneName) {
    std::string error;
    if (!IsMissionSceneName(sceneName) || !engine::SceneManager::ReadDocument("scenes/" + sceneName, &error)) {
        engine::Log::Error("LoadMissionForChecks: '" + sceneName + "' is not a mission scene" +
                           (error.empty() ? std::string() : " (" + error + ")"));
        return false;
    }
    MainCore* core = MainCore::Instance();
    if (core && core->gameSceneManager) {
        SwitchTo(sceneName);
        return true;
    }
    auto op = engine::SceneManager::LoadScene("01_MainCore", engine::LoadMode::Single);
    std::weak_ptr<engine::AsyncOperation> weak = op;
    op->OnCompleted([weak, sceneName] {
        auto op = weak.lock();
        if (op && op->HasError()) {
            engine::Log::Error("LoadMissionForChecks: the core scene did not load: " + op->Error());
            return;
        }
        // The core starts in the next frame; the switcher is asked once it has.
        engine::Timers::AfterFrames(1, [sceneName] { SwitchTo(sceneName); });
    });
    return true;
}
