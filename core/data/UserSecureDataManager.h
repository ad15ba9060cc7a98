#pragma once
// The player's progress store: text values under store keys in "arbszPsOCg.es" (file key "USD_" + key),
// a cache of texts, and the list of keys changed since the last upload.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/GameDefine.h"
#include "core/data/DataModeProgress.h"
#include "core/data/DataWeapon.h"
#include "core/data/StoreFile.h"
#include "core/data/UserSecureData_Records.h"
#include "engine/time/DateTime.h"
#include "mission/CurrencyUtils.h"
#include "net/DefineType.h"
#include "engine/object/Component.h"

class UserSecureDataManager : public engine::Component {
public:
    static constexpr const char* kSavePath = "arbszPsOCg.es";
    static constexpr const char* kKeyPrefix = "USD_";
    static constexpr const char* kUpdateKeyListKey = "updateKeyList";

    UserSecureDataManager();

    const std::string& savePath() const { return store_.savePath; }
    // Every store key written since the last upload, once each, in the order of first write; not present
    // until loaded.
    std::optional<std::vector<std::string>> updateKeyList;

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    std::optional<std::string> GetData(const std::string& key);
    int64_t GetData(const std::string& key, int64_t longDefault);
    void SetData(const std::string& key, const std::string& data);
    void SetData(const std::string& key, int64_t data);

    void AddUpdateKeyList(const std::string& key);
    void ClearUpdateKeyList();
    // Loads the change list from the device-settings store when it is not loaded.
    void Init();
    // Writes the save file to the disk (held back while a CommitGroup is open). The change list, kept in the
    // device-settings file that reaches the disk only now and then, goes to the disk first when it changed:
    // a kill between the two writes leaves a change listed, never one on the disk unlisted. False when the
    // save file could not be written (reported); true while a CommitGroup holds it.
    bool Commit();

    // Holds the store's commits while it lives and makes them one at its end: what must land together (a
    // stage's reward and its clear) reaches the disk in one write or not at all.
    class CommitGroup {
      public:
        explicit CommitGroup(UserSecureDataManager* store);
        ~CommitGroup();
        // Ends the hold now: false when the held write did not reach the disk. The end of the group's life
        // then writes nothing more.
        bool Close();
        CommitGroup(const CommitGroup&) = delete;
        CommitGroup& operator=(const CommitGroup&) = delete;

      private:
        engine::Ref<UserSecureDataManager> store_;
        bool closed_ = false;
    };
    // Deletes all progress (file and cache); the change list stays.
    void ResetAllData();
    // Uploads the changed keys (one user-data request) and empties the change list at once.
    void CommitToServer();
    void Test_CommitToServer();

    // The reply to an upload: SessionFail shows the duplicate-login screen, Success commits every store.
    void OnUserDataReply(DefineType::ResponseCode rCode, const std::string& rDataStr);

    // Stage progress readers: the highest cleared stage of a type in a chapter, and the highest fully
    // cleared chapter of a type; -1 when none.
    int32_t GetUserMaxStage(GameDefine::MissionType type, int chapter);
    int32_t GetMaxClearChapter(GameDefine::MissionType type);

    // Typed operations on the player's economy and progress (UserSecureDataManager_Progress.cpp).
    int32_t GetUserEnergy();
    void SetUserEnergy(int32_t energy);
    int32_t GetUserBattleEnergy();
    void SetUserBattleEnergy(int32_t energy);
    int64_t GetUserEnergyChageTimeTicks();
    void SetUserEnergyChageTimeTicks(int64_t energySec);
    int64_t GetUserBattleEnergyChageTimeTicks();
    void SetUserBattleEnergyChageTimeTicks(int64_t energySec);
    void FullEnergy();

    int32_t GetUserLevel();
    void SetUserLevel(int32_t level);
    int32_t GetUserXp();
    // Stores the total experience (capped at the level table's sum) and the level it gives.
    void SetUserXp(int32_t xp);

    // Every get is a new amount; every set writes the save file at once and says whether it reached the
    // disk (true as well while a CommitGroup holds the write). A stored text that is not an amount reads as
    // zero; the next set reports it under EasySave2 and stores the new amount in its place.
    CurrencyAmount GetCoin();
    bool SetCoin(const CurrencyAmount& coins);
    CurrencyAmount GetDiamond();
    bool SetDiamond(const CurrencyAmount& dia);
    CurrencyAmount GetBattleCoin();
    bool SetBattleCoin(const CurrencyAmount& bCoin);

    void SetUserMaxStage(GameDefine::MissionType type, int chapter, int32_t stage);
    // Only raises the stored chapter.
    void SetMaxClearChapter(GameDefine::MissionType type, int chapter);
    int32_t GetMaxTierCanBuy();
    void SetMaxTierCanBuy(int32_t tier);
    GameDefine::UserMode GetUserMode();
    void SetUserMode(GameDefine::UserMode mode);

    // Always holds the starter rifle (added and stored on first read).
    std::vector<std::string> GetBuyWeaponList();
    void AddBuyWeaponList(const std::string& weaponKey);
    bool IsBuyWeapon(const std::string& weaponKey);
    std::string GetSelectedWeapon();
    void SetSelectedWeapon(const std::string& key);
    int32_t GetSelectedWeaponTier();
    int32_t GetSelectedWeaponParts(const std::string& weaponKey, GameDefine::PartsType partsType);
    void SetSelectedWeaponParts(const std::string& weaponKey, GameDefine::PartsType partsType, int32_t level);
    int64_t GetWeaponPartsDeliveryTime(const std::string& weaponKey, GameDefine::PartsType partsType);
    void SetWeaponPartsDeliveryTime(const std::string& weaponKey, GameDefine::PartsType partsType, int64_t ticks);
    std::optional<DataWeapon> GetWeaponStatus(const std::string& weaponKey);
    void SetWeaponStatus(const std::string& weaponKey, const DataWeapon& dataWeapon);

    std::vector<std::string> GetCostumList();
    void AddCostumItem(const std::string& itemKey);
    bool IsBuyCostumItem(const std::string& itemKey);
    // The worn item of the slot; the slot's default item when none is stored; nullopt for an unknown slot.
    std::optional<std::string> GetSelectedCostumParts(GameDefine::CostumType costumType);
    void SetSelectedCostumParts(const std::string& costumKey, GameDefine::CostumType costumType);

    // Rewarded videos watched on that day (only the date counts).
    int32_t GetDailyAds(engine::DateTime day);
    void PlusDailyAds(engine::DateTime day);
    int64_t GetNicknameChangeTime();
    void SetNicknameChangeTime(int64_t ticks);
    int64_t GetRankingRefreshTime(GameDefine::MissionType missionType);
    void SetRankingRefreshTime(GameDefine::MissionType missionType, int64_t ticks);
    bool GetFirstPlay();
    void SetFirstPlay();

    // Statistics, achievement marks, mode progress and event records (UserSecureDataManager_Records.cpp).
    // The statistic setters add to the stored count.
    int32_t GetKillEnemyCount(GameDefine::KillType killType);
    void SetKillEnemyCount(GameDefine::KillType killType, int32_t count);
    int32_t GetAccuracyRate(GameDefine::AccuracyType accuracyType);
    void SetAccuracyRate(GameDefine::AccuracyType accuracyType, int32_t count);
    int32_t GetMissionClearCount(GameDefine::MissionType missionType);
    void SetMissionClearCount(GameDefine::MissionType missionType, int32_t count);

    bool GetChapterAchievement(int chapter);
    void SetChapterAchievement(int chapter);
    bool GetKillAchievement(GameDefine::KillType killType, int count);
    void SetKillAchievement(GameDefine::KillType killType, int count);
    bool GetBuyGunAchievement(GameDefine::GunType gunType, int count);
    void SetBuyGunAchievement(GameDefine::GunType gunType, int count);

    // Creates and stores a new record when none (or no readable one) is stored.
    DataModeProgress GetModeProgressData(int chapter, GameDefine::MissionType missionType);
    void SetModeProgressData(int chapter, GameDefine::MissionType missionType, const DataModeProgress& data);
    void SetIndexModeProgressData(int chapter, GameDefine::MissionType missionType,
                                  GameDefine::DataModeProgressIndexType type, int32_t index);
    void SetPlayStateModeProgressData(int chapter, GameDefine::MissionType missionType,
                                      GameDefine::GamePlayState gamePlayState);

    std::vector<std::string> GetTutorialPopUp();
    void SetTutorialPopUp(const std::vector<std::string>& tutorialNames);
    std::vector<UserSecureData_LocalNotification> GetLocalNotificationList();
    void SetLocalNotificationList(const std::vector<UserSecureData_LocalNotification>& itemList);
    // A new record (not stored) when none is stored.
    UserSecureData_Supplies GetSuppliesEvent();
    void SetSuppliesEvent(const UserSecureData_Supplies& data);

    StoreFile& Store() { return store_; }

private:
    // Saves the change list into the device-settings store's image.
    void SaveKeyList();
    // Writes the change list alone into the device-settings file on the disk; false (reported) on a failure.
    bool SyncKeyList();

    StoreFile store_;
    bool keyListUnsynced_ = false;  // the list in the device-settings image differs from its file
    int commitHolds_ = 0;
    bool commitHeld_ = false;
};
