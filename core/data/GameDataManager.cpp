/*
 * Keeps device settings in two places: text values by key in a StoreFile, and on/off options as 0
 * or 1 in a PreferenceStore. The typed getters and setters build a key and go through GetData and
 * SetData, which open the store on demand. Changes to the store are committed when the application
 * pauses or quits, whereas the on/off options go straight to the preference store.
 */
#include "core/data/GameDataManager.h"

#include "content/AssetBundleManager.h"
#include "core/GameUtils.h"
#include "engine/bundle/BundleCache.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Paths.h"

ENGINE_REGISTER_COMPONENT(GameDataManager)

GameDataManager::GameDataManager() : store_(kSavePath, "") {}

void GameDataManager::Awake() {
    store_.ClearCache();
    store_.Open();
}

void GameDataManager::Start() { store_.ClearCache(); }

void GameDataManager::OnApplicationPause(bool paused) {
    if (paused) Commit();
}

void GameDataManager::OnApplicationQuit() { Commit(); }

std::optional<std::string> GameDataManager::GetData(const std::string& key) {
    if (!store_.IsOpen()) store_.Open();
    return store_.Get(key);
}

// Gives the default for an absent key, for text that is not a whole number and for one outside 32
// bits. A stored "3000000000" parses but exceeds INT32_MAX, so it is logged and the default is
// returned; the stored text is left as it is.
int32_t GameDataManager::GetData(const std::string& key, int32_t intDefault) {
    auto v = GetData(key);
    if (!v) return intDefault;
    auto n = ParseInteger(*v);
    if (!n || *n < INT32_MIN || *n > INT32_MAX) {
        engine::Log::Warn("device setting " + key + " is not a whole number: " + *v);
        return intDefault;
    }
    return static_cast<int32_t>(*n);
}

std::string GameDataManager::GetData(const std::string& key, const std::string& stringDefault) {
    auto v = GetData(key);
    return v ? *v : stringDefault;
}

// Does not commit by itself; a caller that needs the value written before the next pause or quit
// has to call Commit.
void GameDataManager::SetData(const std::string& key, const std::string& data) {
    if (!store_.IsOpen()) store_.Open();
    store_.Set(key, data);
}

void GameDataManager::SetData(const std::string& key, int32_t data) { SetData(key, std::to_string(data)); }

void GameDataManager::Commit() {
    GameUtils::Log("GameDataManager / Commit ()");
    store_.Commit();
}

int32_t GameDataManager::GetLastSelectChapter() {
    const int32_t v = GetData("LastSelectChapter", 0);
    GameUtils::Log("GetLastSelectChapter : " + std::to_string(v));
    return v;
}

void GameDataManager::SetLastSelectChapter(int32_t num) {
    GameUtils::Log("SetLastSelectChapter : " + std::to_string(num));
    SetData("LastSelectChapter", std::to_string(num));
}

// One key per chapter: chapter 3 uses "LastSelectMissionType_3". The value is the number of the
// enumeration, so renumbering MissionType changes the meaning of stored settings. An absent key
// gives the value 0.
GameDefine::MissionType GameDataManager::GetLastSelectMissionType(int32_t chapterNum) {
    return static_cast<GameDefine::MissionType>(GetData("LastSelectMissionType_" + std::to_string(chapterNum), 0));
}

void GameDataManager::SetLastSelectMissionType(int32_t chapterNum, GameDefine::MissionType missionType) {
    SetData("LastSelectMissionType_" + std::to_string(chapterNum), std::to_string(GameDefine::ToInt(missionType)));
}

// The key joins chapter and the text form of the mission type, so each pair remembers its own
// level. The setter must build exactly the same key, and a change in GameDefine::ToString would
// make stored levels unreachable.
int32_t GameDataManager::GetLastSelectLevel(int32_t chapterNum, GameDefine::MissionType missionType) {
    return GetData("LastSelectLevel_" + std::to_string(chapterNum) + "_" + GameDefine::ToString(missionType), 0);
}

void GameDataManager::SetLastSelectLevel(int32_t chapterNum, GameDefine::MissionType missionType, int32_t levelNum) {
    SetData("LastSelectLevel_" + std::to_string(chapterNum) + "_" + GameDefine::ToString(missionType),
            std::to_string(levelNum));
}

int32_t GameDataManager::GetGraphicLevel() { return GetData("GraphicLevel", 0); }
void GameDataManager::SetGraphicLevel(int32_t level) { SetData("GraphicLevel", std::to_string(level)); }
int32_t GameDataManager::GetGameControlType() { return GetData("GameControlType", 0); }
void GameDataManager::SetGameControlType(int32_t type) { SetData("GameControlType", std::to_string(type)); }
int32_t GameDataManager::GetAimMoveType() { return GetData("AimMoveType", 0); }
void GameDataManager::SetAimMoveType(int32_t type) { SetData("AimMoveType", std::to_string(type)); }

namespace {

// The value stays in memory for this run either way; a failed write is reported like any store failure.
void SetFlag(engine::PreferenceStore& prefs, const char* key, bool on) {
    if (!prefs.SetInt(key, on ? 1 : 0))
        StoreFile::ReportFailure(std::string(key) + ": " + prefs.LastWriteError());
}

}  // namespace

// Music and sound effects count as on until a value is stored (default 1), while the inverted Y
// axis counts as off (default 0).
bool GameDataManager::GetIsMusic() { return Preferences().GetInt("IsMusic", 1) != 0; }
void GameDataManager::SetIsMusic(bool isOK) { SetFlag(Preferences(), "IsMusic", isOK); }
bool GameDataManager::GetIsSoundEffect() { return Preferences().GetInt("IsSoundEffect", 1) != 0; }
void GameDataManager::SetIsSoundEffect(bool isOK) { SetFlag(Preferences(), "IsSoundEffect", isOK); }
bool GameDataManager::GetIsYAxisInvert() { return Preferences().GetInt("IsYAxisInvert", 0) != 0; }
void GameDataManager::SetIsYAxisInvert(bool isOK) { SetFlag(Preferences(), "IsYAxisInvert", isOK); }

// Opens the store on first use and again when the data folder differs from the remembered one.
// Reopening destroys the previous instance, so callers should not hold the reference across a
// folder change. An open error is reported, yet the store is still returned.
engine::PreferenceStore& GameDataManager::Preferences() {
    const std::string folder = engine::Paths::PersistentDataPath();
    if (!prefs_ || folder != prefsFolder_) {
        prefs_ = std::make_unique<engine::PreferenceStore>(folder);
        prefsFolder_ = folder;
        if (!prefs_->OpenError().empty())
            StoreFile::ReportFailure(std::string(engine::PreferenceStore::kDefaultFileName) + ": " +
                                     prefs_->OpenError());
    }
    return *prefs_;
}

// Works in a fixed order, preferences, download cache, save files, and stops at the first failure
// after the preferences. Steps already done are not rolled back.
void GameDataManager::ResetDatas() {
    engine::Log::Info("ResetDatas ()");
    Preferences().DeleteAll();
    if (!AssetBundleManager::Cache().ClearCache()) {
        StoreFile::ReportFailure("the content download cache could not be cleared");
        return;
    }
    const std::string folder = engine::Paths::PersistentDataPath();
    // The list is spelled out by hand, so a new save file must be added here to be wiped. It
    // includes this class's kSavePath and the files of both localization managers.
    for (const char* name : {"x12iG.es", "NzmmCsQIFz.es", "wviWxztIio.es", "cpuofzjACp.es", "B2GVHaBkxC.es",
                             "L2xXieoJDX.es", "arbszPsOCg.es"}) {
        std::string error;
        if (!engine::SaveFile::DeleteFile(folder, name, &error)) {
            StoreFile::ReportFailure(std::string(name) + ": " + error);
            return;
        }
    }
}
