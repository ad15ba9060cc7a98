#pragma once
// Loads scene documents by name over frames, replacing the loaded scenes or adding to them.
// Documents come from the registered sources first ("scenes/<name>", "resources/<path>"), then from
// Paths::DataRoot() + "/scenes/<name>.json" and "/resources/<path>.json".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/Scene.h"

namespace engine {

enum class LoadMode { Single, Additive };

// Progress of one load or unload; completion callbacks run on the main thread when it is done.
class AsyncOperation {
public:
    bool IsDone() const { return done_; }
    float Progress() const { return progress_; }
    // Runs at once when already done.
    void OnCompleted(std::function<void()> fn);
    // A load that cannot find or read its document ends done, with an error, and changes nothing.
    bool HasError() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    const std::string& SceneName() const { return sceneName_; }
    // While false a load stops at 0.9 before it replaces anything.
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    bool AllowSceneActivation() const { return allowActivation_; }

    // Used by the scene manager.
    explicit AsyncOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    void SetProgress(float p) { progress_ = p; }
    void Finish(std::string error = {});

private:
    std::string sceneName_;
    std::string error_;
    float progress_ = 0;
    bool done_ = false;
    bool allowActivation_ = true;
    std::vector<std::function<void()>> completed_;
};

using DocumentSource = std::function<std::optional<nlohmann::json>(const std::string& key)>;

class SceneManager {
public:
    // Single: every loaded scene except the survivors' goes, then the new one becomes active.
    // Additive: the new scene joins; the active scene stays. Loads run one after another.
    static std::shared_ptr<AsyncOperation> LoadScene(const std::string& name, LoadMode mode = LoadMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadScene(const std::string& name);

    static Scene GetActiveScene();
    // Refused (false, logged, `error` set) for a scene that is not loaded or the survivors' scene; the
    // active scene stays.
    static bool SetActiveScene(Scene scene, std::string* error = nullptr);
    // Invalid when no scene of that name is loaded.
    static Scene GetSceneByName(const std::string& name);
    static bool IsLoaded(const std::string& name);
    // Loaded scenes in load order, without the survivors' scene.
    static std::vector<Scene> LoadedScenes();
    static int SceneCount() { return static_cast<int>(LoadedScenes().size()); }
    static bool IsLoading();

    // Tried newest first, before the data folder; a source returns nullopt for keys it does not have.
    static int AddDocumentSource(DocumentSource source);
    static void RemoveDocumentSource(int id);
    // "scenes/<name>" or "resources/<path>": from the sources, then the data folder; nullopt (with
    // `error` set) when missing or not valid JSON.
    static std::optional<nlohmann::json> ReadDocument(const std::string& key, std::string* error = nullptr);

    // Engine::Step, at the end of the frame.
    static void Tick();
    static void Reset();
};

}  // namespace engine
