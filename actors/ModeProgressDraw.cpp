/*
 * Picks one of n choices and remembers it in the mode progress, so that a started stage gets the
 * same choice back. A draw looks up the stored index for its type in the record it is given, then
 * either returns it or draws a new one and writes that through the progress manager under the
 * running mission's chapter and type. The write does not touch the record passed in, so a caller
 * holding a copy sees the old index until it calls Read again.
 */
#include "actors/ModeProgressDraw.h"

#include <string>

#include "core/MainCore.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "mission/Mission_X.h"

namespace ModeProgressDraw {
namespace {
UserSecureDataManager* Progress() {
    MainCore* core = MainCore::Instance();
    return core ? core->userSecureDataManager : nullptr;
}

int32_t Stored(const DataModeProgress& record, GameDefine::DataModeProgressIndexType type) {
    using T = GameDefine::DataModeProgressIndexType;
    switch (type) {
        case T::MissionInfoIndex: return record.MissionInfoIndex;
        case T::MissionDataIndex: return record.MissionDataIndex;
        case T::SpawnDataIndex: return record.SpawnDataIndex;
        case T::PlayerPositionIndex: return record.PlayerPositionIndex;
        case T::TargetPositionIndex: return record.TargetPositionIndex;
    }
    return -1;
}
}  // namespace

DataModeProgress Read() {
    const Mission_X* m = Mission_X::Instance();
    UserSecureDataManager* progress = Progress();
    if (!m || !progress) return DataModeProgress(0, 0, -1, -1, -1, 0, 0, GameDefine::GamePlayState::Ready, -1);
    return progress->GetModeProgressData(m->chapter, m->missionType);
}

int Draw(int n, GameDefine::DataModeProgressIndexType type, engine::Random& random, const char* what) {
    return Draw(n, type, random, what, Read());
}

int Draw(int n, GameDefine::DataModeProgressIndexType type, engine::Random& random, const char* what,
         const DataModeProgress& record, OutOfList outside) {
    if (n <= 0) {
        engine::Log::Warn(std::string("mode draw: no ") + what + " to choose from; nothing is placed");
        return -1;
    }
    const int32_t stored = Stored(record, type);
    if (record.GamePlayState != GameDefine::GamePlayState::Ready && stored != -1) {
        if (stored >= 0 && stored < n) return stored;
        // Otherwise drawn again: a stored index the layout no longer has would read past the list.
        if (outside == OutOfList::KeepStored) return stored;
    }
    int i = random.Range(0, n);
    // A repeat moves on by one and wraps at the end: with n = 3 and a stored 2, a drawn 2 becomes
    // 0. With n = 1 the wrap gives 0 again, the one choice there is.
    if (i == stored) i = i + 1 == n ? 0 : i + 1;
    const Mission_X* m = Mission_X::Instance();
    if (UserSecureDataManager* progress = Progress(); progress && m)
        progress->SetIndexModeProgressData(m->chapter, m->missionType, type, i);
    return i;
}

}  // namespace ModeProgressDraw
