/*
 * Queues scene loads and unloads and carries them out from Tick, one entry at a time in the order
 * asked. A load takes at least two ticks: the first reads and checks the document, a later one
 * unloads the old scenes if the mode asks for it and builds the new one. Each request returns an
 * AsyncOperation that Tick finishes with or without an error. ReadDocument, which Resources uses
 * as well, asks the added sources before the data folder.
 */
#include "engine/object/SceneManager.h"

#include <deque>
#include <fstream>
#include <sstream>

#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/Paths.h"
#include "engine/object/Resources.h"
#include "engine/object/SceneDocument.h"
#include "engine/object/World.h"

namespace engine {
namespace {
using nlohmann::json;

// One queued request. `stage` is 0 until the document has been read into `doc`, then 1 while the
// load waits for activation; unloads use neither.
struct Pending {
    std::shared_ptr<AsyncOperation> op;
    std::string name;
    LoadMode mode = LoadMode::Single;
    bool unload = false;
    int stage = 0;
    json doc;
};

struct ManagerState {
    std::deque<Pending> queue;
    std::vector<std::pair<int, DocumentSource>> sources;
    int nextSourceId = 1;
};

ManagerState& S() {
    static ManagerState s;
    return s;
}

// Names and paths come from content and code; a key must stay inside the data folder.
bool SafeKey(const std::string& key) {
    if (key.empty() || key[0] == '/' || key.find('\\') != std::string::npos || key.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // `<=` lets the loop see the empty part after a trailing slash, so "a/" is refused, as are
    // "a//b" and "a/../b".
    while (start <= key.size()) {
        size_t slash = key.find('/', start);
        if (slash == std::string::npos) slash = key.size();
        const std::string part = key.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

void UnloadNow(SceneData* scene) {
    // Copied now, because `scene` is freed by the erase below while the event still needs the
    // name.
    const std::string name = scene->name;
    const int handle = scene->handle;
    // Roots may change while they go (OnDestroy can make objects); take them until none are left.
    for (int round = 0; round < 16; ++round) {
        // Looked up again each round, since destroying objects runs code that may change the
        // scenes. The round limit ends the loop even if each OnDestroy makes new roots.
        SceneData* s = WorldAccess::FindScene(handle);
        if (!s || s->roots.empty()) break;
        // A copy, as destroying a root may change the list being walked.
        auto roots = s->roots;
        for (GameObject* go : roots) WorldAccess::DestroyNow(go);
    }
    World& w = WorldAccess::Get();
    std::erase_if(w.scenes, [handle](const std::unique_ptr<SceneData>& s) { return s->handle == handle; });
    // If the active scene goes, the first remaining one that is not the survivors' takes over; 0
    // stands for none.
    if (w.activeScene == handle) {
        w.activeScene = 0;
        for (auto& s : w.scenes)
            if (!s->survivors) {
                w.activeScene = s->handle;
                break;
            }
    }
    if (!name.empty()) EventLog::Emit("scene_unloaded", json{{"name", name}}, "Scene unloaded: " + name);
}

void Activate(Pending& p) {
    World& w = WorldAccess::Get();
    if (p.mode == LoadMode::Single) {
        // Collected first because UnloadNow erases from `w.scenes`, which would break a loop over
        // it.
        std::vector<SceneData*> old;
        for (auto& s : w.scenes)
            if (!s->survivors) old.push_back(s.get());
        for (SceneData* s : old) UnloadNow(s);
    }
    SceneData& scene = WorldAccess::NewScene(p.name);
    // An additive load becomes the active scene only when there is none.
    if (p.mode == LoadMode::Single || !WorldAccess::FindScene(w.activeScene)) w.activeScene = scene.handle;
    static const json kNone = json::array();
    const json& objects = p.doc.contains("objects") ? p.doc["objects"] : kNone;
    // Objects wake during the build and may change the scenes, so the scene is found again by
    // handle; if it is gone, no event is sent.
    const int handle = scene.handle;
    detail::BuildObjects(objects, nullptr, &scene, "scene '" + p.name + "'");
    if (WorldAccess::FindScene(handle))
        EventLog::Emit("scene_loaded", json{{"name", p.name}}, "Scene loaded: " + p.name);
}
}  // namespace

void AsyncOperation::OnCompleted(std::function<void()> fn) {
    if (!fn) return;
    // On a finished operation the callback runs at once, inside this call.
    if (done_) fn();
    else completed_.push_back(std::move(fn));
}

void AsyncOperation::Finish(std::string error) {
    // Only the first call counts; a later one changes neither the error nor the state.
    if (done_) return;
    error_ = std::move(error);
    done_ = true;
    progress_ = 1;
    // Taken out before the calls, with `done_` already set: a callback that registers another on
    // this operation has it run immediately instead of growing the list under the loop.
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& fn : callbacks) fn();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(const std::string& name, LoadMode mode) {
    auto op = std::make_shared<AsyncOperation>(name);
    S().queue.push_back(Pending{op, name, mode, false, 0, {}});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadScene(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>(name);
    S().queue.push_back(Pending{op, name, LoadMode::Single, true, 0, {}});
    return op;
}

Scene SceneManager::GetActiveScene() { return Scene(WorldAccess::ActiveSceneData().handle); }

bool SceneManager::SetActiveScene(Scene scene, std::string* error) {
    SceneData* s = WorldAccess::FindScene(scene.Handle());
    if (!s || s->survivors) {
        const std::string text = std::string("SetActiveScene: ") +
                                 (s ? "the survivors' scene cannot be the active one"
                                    : "scene " + std::to_string(scene.Handle()) + " is not loaded") +
                                 "; the active scene stays '" + GetActiveScene().Name() + "'";
        Log::Warn(text);
        if (error) *error = text;
        return false;
    }
    WorldAccess::Get().activeScene = s->handle;
    return true;
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    SceneData* s = WorldAccess::SceneByName(name);
    return s ? Scene(s->handle) : Scene();
}

bool SceneManager::IsLoaded(const std::string& name) { return WorldAccess::SceneByName(name) != nullptr; }

std::vector<Scene> SceneManager::LoadedScenes() {
    std::vector<Scene> out;
    for (auto& s : WorldAccess::Get().scenes)
        if (!s->survivors && !(s->name.empty() && s->roots.empty())) out.emplace_back(s->handle);
    return out;
}

// Counts unloads too. A load leaves the queue before its objects are built, so their Awake no
// longer sees it here.
bool SceneManager::IsLoading() { return !S().queue.empty(); }

int SceneManager::AddDocumentSource(DocumentSource source) {
    const int id = S().nextSourceId++;
    S().sources.emplace_back(id, std::move(source));
    // The new source may answer for templates that are already cached.
    Resources::ClearCache();
    return id;
}

void SceneManager::RemoveDocumentSource(int id) {
    std::erase_if(S().sources, [id](const auto& s) { return s.first == id; });
    Resources::ClearCache();
}

std::optional<json> SceneManager::ReadDocument(const std::string& key, std::string* error) {
    auto fail = [&](const std::string& e) -> std::optional<json> {
        if (error) *error = e;
        return std::nullopt;
    };
    if (!SafeKey(key)) return fail("'" + key + "' is not a valid document name");
    auto sources = S().sources;  // a source may add or remove sources
    // Newest source first; one that returns nothing passes the key on to the next, and finally to
    // the file.
    for (auto it = sources.rbegin(); it != sources.rend(); ++it) {
        if (!it->second) continue;
        if (auto doc = it->second(key)) return doc;
    }
    const std::string path = Paths::DataRoot() + "/" + key + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("no document '" + key + "' (" + path + ")");
    std::stringstream buf;
    buf << in.rdbuf();
    // Parsing without exceptions: bad JSON gives a discarded value, tested next.
    json doc = json::parse(buf.str(), nullptr, false);
    if (doc.is_discarded()) return fail("document '" + key + "' is not valid JSON (" + path + ")");
    return doc;
}

void SceneManager::Tick() {
    ManagerState& s = S();
    if (s.queue.empty()) return;
    Pending& p = s.queue.front();
    if (p.unload) {
        // Held separately because pop_front destroys the entry that `p` refers to.
        auto op = p.op;
        SceneData* scene = WorldAccess::SceneByName(p.name);
        s.queue.pop_front();
        if (!scene) {
            Log::Error("UnloadScene: '" + op->SceneName() + "' is not loaded");
            op->Finish("scene '" + op->SceneName() + "' is not loaded");
            return;
        }
        UnloadNow(scene);
        op->Finish();
        return;
    }
    if (p.stage == 0) {
        std::string error;
        auto doc = ReadDocument("scenes/" + p.name, &error);
        if (doc && !doc->is_object()) error = "scene document '" + p.name + "' is not a JSON object";
        if (doc && doc->is_object() && doc->contains("objects") && !(*doc)["objects"].is_array())
            error = "scene document '" + p.name + "': \"objects\" is not an array";
        // The checks come before anything is unloaded, so a failed load leaves the current scenes
        // as they were.
        if (!doc || !error.empty()) {
            auto op = p.op;
            s.queue.pop_front();
            Log::Error("LoadScene: " + error);
            op->Finish(error);
            return;
        }
        p.doc = std::move(*doc);
        p.stage = 1;
        p.op->SetProgress(0.9f);
        return;
    }
    // A load held back here stays at the front, so requests behind it wait as well, unloads
    // included.
    if (!p.op->AllowSceneActivation()) return;
    // Moved out and popped before Activate, whose objects may queue further loads. `done` also
    // keeps the document alive while the build points into it.
    Pending done = std::move(p);
    s.queue.pop_front();
    Activate(done);
    done.op->Finish();
}

void SceneManager::Reset() {
    // Source numbers go on counting, so an id from before the reset cannot remove a source added
    // after it. Loaded scenes are not touched.
    ManagerState& s = S();
    s.queue.clear();
    s.sources.clear();
    Resources::ClearCache();
}

}  // namespace engine
