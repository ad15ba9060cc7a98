/*
 * Keeps waiting requests in a ring of numbered slots inside one journaled file, next to the read
 * and write positions and their lap counters. Put writes at the write position, Get looks at the
 * read position without moving it, and Next blanks that slot and moves on. Changes go to the
 * in-memory image first; Sync then appends the named keys to the journal, so whoever changes a
 * slot or position must pass its key there.
 */
#include "net/NetworkDataQueue.h"

#include "engine/data/Json.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Paths.h"
#include "net/VelkErrorManager.h"

ENGINE_REGISTER_COMPONENT(NetworkDataQueue)

namespace {
// These keys share the file with the slots, whose keys are plain decimal numbers. Renaming one
// makes the stored position read as 0.
constexpr const char* kSavePoint = "NDQ_SavePoint";
constexpr const char* kLoadPoint = "NDQ_LoadPoint";
constexpr const char* kSaveRewind = "NDQ_SavePoint_Rewind";
constexpr const char* kLoadRewind = "NDQ_LoadPoint_Rewind";

void Report(const std::string& text) { VelkErrorManager::SendLog(VelkErrorManager::ErrorTitle::EasySave2, text); }
}  // namespace

void NetworkDataQueue::Awake() { file_.reset(); }

void NetworkDataQueue::OnApplicationQuit() {
    std::string error;
    if (file_ && !file_->Fold(&error)) Report(error);
}

engine::SaveFile& NetworkDataQueue::File() {
    if (!file_) {
        file_ = engine::JournaledFile::Open(engine::Paths::PersistentDataPath(), savePath);
        if (!file_->OpenError().empty()) Report(file_->OpenError());
    }
    return file_->Image();
}

void NetworkDataQueue::Sync(const std::vector<std::string>& keys) {
    File();
    std::string error;
    if (!file_->Append(keys, &error)) Report(error);
}

int NetworkDataQueue::ReadInt(const char* key) {
    auto v = File().Load(key);
    // A fresh file holds no positions, so reading and writing both start at slot 0 of lap 0.
    if (!v) return 0;
    try {
        return std::stoi(*v);
    } catch (...) {
        Report(std::string("NetworkDataQueue / ") + key + " is not a number: " + *v);
        return 0;
    }
}

int NetworkDataQueue::GetSavePoint() { return ReadInt(kSavePoint); }
int NetworkDataQueue::GetLoadPoint() { return ReadInt(kLoadPoint); }
int NetworkDataQueue::GetSaveRewind() { return ReadInt(kSaveRewind); }
int NetworkDataQueue::GetLoadRewind() { return ReadInt(kLoadRewind); }

int64_t NetworkDataQueue::WaitingCount() {
    // A lap of lead counts for 1001 slots: reading at slot 998 of lap 0 and writing at slot 2 of
    // lap 1 gives 1001 + 2 - 998 = 5, namely slots 998 to 1000, 0 and 1.
    return (int64_t(GetSaveRewind()) - GetLoadRewind()) * kSlotCount + GetSavePoint() - GetLoadPoint();
}

void NetworkDataQueue::AddSavePoint() {
    const int point = GetSavePoint();
    if (point >= kLastSlot) {
        File().Save(kSavePoint, "0");
        File().Save(kSaveRewind, std::to_string(GetSaveRewind() + 1));
    } else {
        File().Save(kSavePoint, std::to_string(point + 1));
    }
}

void NetworkDataQueue::AddLoadPoint() {
    const int slot = GetLoadPoint(), lap = GetLoadRewind();
    const int nextSlot = slot >= kLastSlot ? 0 : slot + 1;
    const int nextLap = slot >= kLastSlot ? lap + 1 : lap;
    // Lap and slot are packed into one comparable number, which works while slots stay below
    // 10000. From slot 1000 of lap 0 the candidate is 10000, allowed once the writer has reached
    // slot 0 of lap 1; on an empty ring the read position stays put.
    const int64_t candidate = int64_t(nextLap) * 10000 + nextSlot;
    const int64_t write = int64_t(GetSaveRewind()) * 10000 + GetSavePoint();
    if (candidate > write) return;
    File().Save(kLoadPoint, std::to_string(nextSlot));
    File().Save(kLoadRewind, std::to_string(nextLap));
}

bool NetworkDataQueue::Put(const NetworkData& item) {
    // A full ring would wrap onto the oldest unsent request.
    if (WaitingCount() >= kSlotCount) {
        VelkErrorManager::SendLog(VelkErrorManager::ErrorTitle::NetworkManager, "NetworkDataQueue / Put / queue full",
                                  std::vector<std::string>{"ProtocolName = " + item.ProtocolName.value_or(""),
                                                           "Waiting = " + std::to_string(WaitingCount())});
        return false;
    }
    // Taken before AddSavePoint moves the position, because Sync must name the slot that was
    // written.
    const std::string slot = std::to_string(GetSavePoint());
    File().Save(slot, engine::json::Write(item));
    AddSavePoint();
    Sync({slot, kSavePoint, kSaveRewind});
    return true;
}

std::optional<NetworkData> NetworkDataQueue::Get() {
    auto text = File().Load(std::to_string(GetLoadPoint()));
    if (!text) return std::nullopt;
    NetworkData data;
    std::string error;
    if (!engine::json::Read(*text, data, &error)) {
        Report("NetworkDataQueue / Get / " + error);
        return std::nullopt;
    }
    return data;
}

void NetworkDataQueue::Next() {
    const std::string slot = std::to_string(GetLoadPoint());
    // The slot is blanked, not removed: a later Get there returns an empty record, which the pump
    // takes as the end of the queue.
    File().Save(slot, engine::json::Write(NetworkData{std::string(), std::string()}));
    AddLoadPoint();
    Sync({slot, kLoadPoint, kLoadRewind});
}

bool NetworkDataQueue::Exsist(const std::string& protocolName) {
    int slot = GetLoadPoint();
    for (int examined = 0; examined < 501 && slot <= kLastSlot; ++examined, ++slot) {
        auto text = File().Load(std::to_string(slot));
        if (!text) return false;
        NetworkData data;
        std::string error;
        if (!engine::json::Read(*text, data, &error)) {
            Report("NetworkDataQueue / Exsist / " + error);
            return false;
        }
        const std::string name = data.ProtocolName.value_or("");
        if (name == protocolName) return true;
        if (name.empty()) return false;
    }
    return false;
}
