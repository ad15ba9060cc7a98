/*
 * Turns a finished mission's record into the next one by redrawing its content indices and copying
 * the rest across. Draw asks DataModeProgress_Max for each bound, passes it with the old index to
 * Pick, and saves the result before handing it back.
 */
#include "screens/ModeMissionDraw.h"

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/random/Random.h"

namespace modedraw {

int32_t Pick(engine::Random& random, int32_t max, int32_t old) {
    const int32_t r = random.Range(0, max);
    if (r != old) return r;
    // Reached only on a repeat. With max 3 and old 2, a second 2 wraps to 0; with max 1 the lone
    // index 0 comes back.
    return old + 1 < max ? old + 1 : 0;
}

DataModeProgress Draw(engine::Random& random, const DataModeProgress& previous, int chapter,
                      GameDefine::MissionType missionType) {
    GameUtils::Log("UI_MissionMenu_SideMenu_Mode GetRandomDataModeProgress");
    // A bound of zero or less keeps the old index and draws nothing from the generator.
    auto pick = [&random](int32_t max, int32_t old) { return max > 0 ? Pick(random, max, old) : old; };
    const int32_t info = pick(DataModeProgress_Max::MissionInfoIndex_Max(chapter, missionType), previous.MissionInfoIndex);
    const int32_t data = pick(DataModeProgress_Max::MissionDataIndex_Max(chapter, missionType), previous.MissionDataIndex);
    // Other mission types store 0 for both texts, whatever the previous record held.
    int32_t name = 0, location = 0;
    if (missionType == GameDefine::MissionType::Wanted) {
        name = pick(DataModeProgress_Max::TargetNameLocalizationIndex_Max(chapter, missionType),
                    previous.TargetNameLocalizationIndex);
        location = pick(DataModeProgress_Max::TargetLocationLocalizationIndex_Max(chapter, missionType),
                        previous.TargetLocationLocalizationIndex);
    }
    const DataModeProgress next(info, data, previous.SpawnDataIndex, previous.PlayerPositionIndex,
                                previous.TargetPositionIndex, name, location, GameDefine::GamePlayState::Ready,
                                previous.ModeCount);
    MainCore* core = MainCore::Instance();
    if (core && core->userSecureDataManager) core->userSecureDataManager->SetModeProgressData(chapter, missionType, next);
    return next;
}

}  // namespace modedraw
