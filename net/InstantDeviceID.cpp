/*
 * Keeps the player's ids and nickname in memory over a small save file. Getters look in memory
 * first, then in the file, and remember what they read; setters update memory first and then save
 * and sync at once. A failed save is reported, yet the running game goes on with the new value.
 * Init makes sure that both device ids exist.
 */
#include "net/InstantDeviceID.h"

#include "core/MainCore.h"
#include "engine/core/Application.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Paths.h"
#include "engine/platform/CommunityForum.h"
#include "engine/platform/Device.h"
#include "engine/time/Clock.h"
#include "net/VelkErrorManager.h"

ENGINE_REGISTER_COMPONENT(InstantDeviceID)

namespace {
void ReportSaveFailure(const std::string& text) {
    VelkErrorManager::SendLog(VelkErrorManager::ErrorTitle::EasySave2, text);
}
}  // namespace

void InstantDeviceID::Awake() {
    deviceID.clear();
    bufferData.clear();
    file_.reset();
}

// Opened on first use and kept until Awake drops it, so an open error is reported once and not on
// each access.
engine::SaveFile& InstantDeviceID::File() {
    if (!file_) {
        file_ = engine::SaveFile::Open(engine::Paths::PersistentDataPath(), savePath);
        if (!file_->OpenError().empty()) ReportSaveFailure(file_->OpenError());
    }
    return *file_;
}

std::optional<std::string> InstantDeviceID::Read(const char* key) { return File().Load(key); }

void InstantDeviceID::Write(const char* key, const std::string& value) {
    File().Save(key, value);
    std::string error;
    if (!File().Sync(&error)) ReportSaveFailure(error);
}

void InstantDeviceID::Init() {
    if (GetDeviceID().empty()) SetDeviceID();
    // Called for its side effect: it stores the OS id if none is stored yet.
    GetRealDeviceID();
}

// Answers empty text when nothing is stored and creates nothing; Init relies on that to decide
// whether to call SetDeviceID.
std::string InstantDeviceID::GetDeviceID() {
    if (!deviceID.empty()) return deviceID;
    if (auto it = bufferData.find("InstantDeviceID"); it != bufferData.end()) return it->second;
    if (auto v = Read("InstantDeviceID")) {
        bufferData["InstantDeviceID"] = *v;
        deviceID = *v;
        return *v;
    }
    return {};
}

void InstantDeviceID::SetDeviceID() {
    const std::string os = engine::Device::UniqueIdentifier();
    // The first four characters of the OS id, then the UTC tick count: "a1b2c3" at tick 638 gives
    // "a1b2638". A shorter OS id is used whole. Each call makes a new id and overwrites the stored
    // one.
    deviceID = os.substr(0, 4) + std::to_string(engine::Clock::UtcNow().Ticks());
    bufferData["InstantDeviceID"] = deviceID;
    Write("InstantDeviceID", deviceID);
}

std::string InstantDeviceID::GetRealDeviceID() {
    if (!realDeviceID.empty()) return realDeviceID;
    // Empty text counts as missing here and in the file, so an empty OS id is asked for again on
    // the next call.
    if (auto it = bufferData.find("RealDeviceID"); it != bufferData.end() && !it->second.empty()) return it->second;
    if (auto v = Read("RealDeviceID"); v && !v->empty()) {
        bufferData["RealDeviceID"] = *v;
        realDeviceID = *v;
        return *v;
    }
    realDeviceID = engine::Device::UniqueIdentifier();
    bufferData["RealDeviceID"] = realDeviceID;
    Write("RealDeviceID", realDeviceID);
    return realDeviceID;
}

std::string InstantDeviceID::GetNickName() {
    if (auto it = bufferData.find("NickName"); it != bufferData.end()) return it->second;
    if (auto v = Read("NickName")) {
        bufferData["NickName"] = *v;
        return *v;
    }
    // The fallback is neither buffered nor saved, so a name set later simply takes over.
    return "Guest";
}

void InstantDeviceID::SetNickName(const std::string& nickName) {
    bufferData["NickName"] = nickName;
    Write("NickName", nickName);
}

int32_t InstantDeviceID::GetUniqueID() {
    auto parse = [](const std::string& s) -> std::optional<int32_t> {
        try {
            size_t used = 0;
            long long v = std::stoll(s, &used);
            // The whole text must be a number that fits 32 bits: "12a" is refused because only two
            // characters were used, and "3000000000" because it is too large.
            if (used != s.size() || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
            return static_cast<int32_t>(v);
        } catch (...) {
            return std::nullopt;
        }
    };
    if (auto it = bufferData.find("UniqueID"); it != bufferData.end()) {
        if (auto v = parse(it->second)) return *v;
    }
    if (auto stored = Read("UniqueID")) {
        if (auto v = parse(*stored)) {
            bufferData["UniqueID"] = std::to_string(*v);
            return *v;
        }
        // Nothing is buffered for unreadable text, so it is read and reported again on each call.
        // The 0 returned then looks the same as having no stored id.
        ReportSaveFailure("InstantDeviceID / GetUniqueID / not an integer: " + *stored);
    }
    return 0;
}

void InstantDeviceID::SetUniqueID(int32_t uniqueID) {
    bufferData["UniqueID"] = std::to_string(uniqueID);
    Write("UniqueID", std::to_string(uniqueID));
    // The forum is told even when the save failed: the running game goes on with the new id.
    if (engine::Application::Platform() == "Android" && engine::Application::SystemLanguage() == "Korean")
        engine::CommunityForum::SetGameUserId(std::to_string(uniqueID));
}
