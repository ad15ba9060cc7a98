/*
 * Keeps progress values as text in a StoreFile and records which keys were written. SetData
 * changes only memory: the value goes into the store's cache and image, and its key into
 * updateKeyList, which is mirrored in the device-settings store. Commit brings both to the disk,
 * the list first. An open CommitGroup turns Commit calls into a note that the last group to close
 * acts on.
 */
#include "core/data/UserSecureDataManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/GameUtils.h"
#include "core/data/CoreServices.h"
#include "core/data/GameDataManager.h"
#include "core/data/RecordJson.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(UserSecureDataManager)

UserSecureDataManager::UserSecureDataManager() : store_(kSavePath, kKeyPrefix) {}

void UserSecureDataManager::Awake() {
    store_.Open();
    store_.ClearCache();
}

// SetData leaves values in memory, so pausing and quitting are the points where pending ones are
// written out.
void UserSecureDataManager::OnApplicationPause(bool paused) {
    if (paused) Commit();
}

void UserSecureDataManager::OnApplicationQuit() { Commit(); }

std::optional<std::string> UserSecureDataManager::GetData(const std::string& key) {
    if (!store_.IsOpen()) store_.Open();
    return store_.Get(key);
}

int64_t UserSecureDataManager::GetData(const std::string& key, int64_t longDefault) {
    auto v = GetData(key);
    if (!v) return longDefault;
    auto n = ParseInteger(*v);
    // Text such as "12a" is logged and read as the default; the stored text is not changed.
    if (!n) {
        engine::Log::Warn("progress value " + key + " is not a whole number: " + *v);
        return longDefault;
    }
    return *n;
}

void UserSecureDataManager::SetData(const std::string& key, const std::string& data) {
    if (!store_.IsOpen()) store_.Open();
    store_.Set(key, data);
    AddUpdateKeyList(key);
}

void UserSecureDataManager::SetData(const std::string& key, int64_t data) { SetData(key, std::to_string(data)); }

// updateKeyList must be loaded before this call, as it is dereferenced unchecked. The flag set at
// the end makes the next Commit write the list to the disk.
void UserSecureDataManager::SaveKeyList() {
    GameDataManager* settings = coreservices::DeviceSettings(this);
    if (!settings) {
        engine::Log::Error("UserSecureDataManager: no device-settings store for the change list");
        return;
    }
    settings->SetData(kUpdateKeyListKey, nlohmann::json(*updateKeyList).dump());
    keyListUnsynced_ = true;
}

bool UserSecureDataManager::SyncKeyList() {
    GameDataManager* settings = coreservices::DeviceSettings(this);
    if (!settings || !updateKeyList) return false;
    // The list alone, into the file as it is on the disk: the other device settings keep their own commits.
    StoreFile& store = settings->Store();
    // This is a second image read from the disk, so settings changed only in the store's own image
    // are not written along with the list.
    engine::SaveFile onDisk = engine::SaveFile::Open(store.Folder(), store.savePath);
    if (!onDisk.OpenError().empty()) return store.Commit();  // damaged: the image is all there is
    onDisk.Save(kUpdateKeyListKey, nlohmann::json(*updateKeyList).dump());
    std::string error;
    if (onDisk.Sync(&error)) return true;
    StoreFile::ReportFailure(store.savePath + ": " + error);
    return false;
}

void UserSecureDataManager::Init() {
    if (updateKeyList) return;
    // The list counts as loaded from here on, even when nothing readable is stored; later calls
    // return at once and cannot overwrite keys added since.
    updateKeyList.emplace();
    GameDataManager* settings = coreservices::DeviceSettings(this);
    auto text = settings ? settings->GetData(kUpdateKeyListKey) : std::nullopt;
    if (!text) return;
    if (auto list = recordjson::TextList(recordjson::Parse(*text)))
        updateKeyList = std::move(*list);
    else
        engine::Log::Warn("the stored change list is not a list of keys; starting empty: " + *text);
}

void UserSecureDataManager::AddUpdateKeyList(const std::string& key) {
    if (!updateKeyList) Init();
    // Writing A, B, A leaves the list as A, B, and the third write does not save it again.
    if (std::find(updateKeyList->begin(), updateKeyList->end(), key) != updateKeyList->end()) return;
    updateKeyList->push_back(key);
    SaveKeyList();
}

void UserSecureDataManager::ClearUpdateKeyList() {
    // The empty list is saved like a changed one, so the next Commit also clears it on the disk.
    updateKeyList.emplace();
    SaveKeyList();
}

bool UserSecureDataManager::Commit() {
    if (commitHolds_ > 0) {
        commitHeld_ = true;
        return true;
    }
    GameUtils::Log("UserSecureDataManager / Commit ()");
    if (!store_.IsOpen()) return true;
    // After a failed sync the flag stays set and the next Commit tries the list again; the
    // progress file is written either way.
    if (keyListUnsynced_ && SyncKeyList()) keyListUnsynced_ = false;
    return store_.Commit();
}

UserSecureDataManager::CommitGroup::CommitGroup(UserSecureDataManager* store) : store_(store) {
    // A null store makes the group do nothing, and Close then returns true.
    if (store) ++store->commitHolds_;
}

bool UserSecureDataManager::CommitGroup::Close() {
    UserSecureDataManager* store = store_.Get();
    if (closed_ || !store) return true;
    // Set before the count drops, so the destructor after an explicit Close does not release the
    // hold twice.
    closed_ = true;
    // With two groups open, the first Close takes the count from 2 to 1 and writes nothing; the
    // second reaches 0 and commits, but only if a Commit was asked for meanwhile.
    if (--store->commitHolds_ > 0 || !store->commitHeld_) return true;
    store->commitHeld_ = false;
    return store->Commit();
}

UserSecureDataManager::CommitGroup::~CommitGroup() { Close(); }

void UserSecureDataManager::ResetAllData() {
    store_.DeleteAndReopen();
    // Reopening keeps the cache, and Get answers from the cache first, so without this the deleted
    // values would still be read.
    store_.ClearCache();
}

void UserSecureDataManager::Test_CommitToServer() {
    SetData("TestKey1", std::string("TestData"));
    SetData("TestKey2", std::string("TestData"));
    SetData("TestKey3", std::string("TestData"));
    CommitToServer();
}

int32_t UserSecureDataManager::GetUserMaxStage(GameDefine::MissionType type, int chapter) {
    // The type goes into this key as its ToString text, but into the MaxClearChapter_ key as a
    // number. Changing either form would make values already stored read as -1.
    return static_cast<int32_t>(
        GetData("UserMaxStage_" + GameDefine::ToString(type) + "_" + std::to_string(chapter), int64_t{-1}));
}

int32_t UserSecureDataManager::GetMaxClearChapter(GameDefine::MissionType type) {
    return static_cast<int32_t>(
        GetData("MaxClearChapter_" + std::to_string(GameDefine::ToInt(type)), int64_t{-1}));
}
