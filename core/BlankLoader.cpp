#include "core/BlankLoader.h"

#include "core/GameSceneManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(BlankLoader)

void BlankLoader::Start() {
    GameUtils::Log("Loaded BlankLoader");
    StartRoutine(AsynchronousLoad("01_MainCore", engine::LoadMode::Additive));
}

engine::Routine BlankLoader::AsynchronousLoad(std::string sceneName, engine::LoadMode mode) {
    co_await engine::NextFrame();
    auto op = engine::SceneManager::LoadScene(sceneName, mode);
    while (op && !op->IsDone()) co_await engine::NextFrame();
    MainCore* core = MainCore::Instance();
    if (!core || !core->gameSceneManager) {
        // Without the core there is nothing to boot; say so rather than sit on a blank screen silently.
        engine::Log::Error("BlankLoader: the core scene \"" + sceneName + "\" brought no core object");
        co_return;
    }
    core->gameSceneManager->LoadScene("02_DataLoader");
}
