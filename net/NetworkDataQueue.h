#pragma once
// The persistent ring of waiting requests: "x12iG.es", slots "0".."1000", read and write positions with
// lap counters. A request is on disk before it is sent and stays there until its reply is handled. Each Put and
// each consume reaches the disk as one flushed journal record beside the file, folded into it now and then
// and at quit, so a request costs one small flush rather than a rewrite of the whole ring.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/storage/JournaledFile.h"
#include "net/NetworkData.h"

class NetworkDataQueue : public engine::Component {
public:
    static constexpr const char* savePath = "x12iG.es";
    static constexpr int kLastSlot = 1000;  // 1001 slots, 0..1000
    static constexpr int kSlotCount = kLastSlot + 1;

    void Awake() override;
    void OnApplicationQuit() override;

    // Writes the record at the write position and advances it. A full ring refuses the record (false,
    // reported) instead of overwriting one that was never sent.
    bool Put(const NetworkData& item);
    // The record at the read position, or none.
    std::optional<NetworkData> Get();
    // Empties the slot at the read position and advances the read position.
    void Next();
    // Whether a record of `protocolName` waits, scanning up from the read position.
    bool Exsist(const std::string& protocolName);

    int GetSavePoint();
    void AddSavePoint();
    int GetLoadPoint();
    void AddLoadPoint();
    int GetSaveRewind();
    int GetLoadRewind();
    // Records written and not yet consumed.
    int64_t WaitingCount();

    // Drops the in-memory image so the next access reads the file again (a restart, for tests).
    void Reload() { file_.reset(); }

private:
    engine::SaveFile& File();
    int ReadInt(const char* key);
    // Makes the image's values of `keys` durable; a failure is reported and the next change retries all.
    void Sync(const std::vector<std::string>& keys);
    std::optional<engine::JournaledFile> file_;
};
