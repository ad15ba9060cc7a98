// The settings screen's switches and its support mail, the profile's statistics and the shop hub, opened
// from the lobby and tapped as a player would.
#include "core/StaticSet.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/GameDataManager.h"
#include "core/data/UserSecureDataManager.h"
#include "core/sound/GameSoundManager.h"
#include "engine/platform/MailComposer.h"
#include "engine/ui/RectTransform.h"
#include "lobby/UI_SettingMenu.h"
#include "lobby/UI_UserInfoMenu.h"
#include "net/SessionManager.h"
#include "tests/lobby/LobbyFixture.h"

namespace {
constexpr const char* kSettings = "UI_SettingMenu";
constexpr const char* kProfile = "UI_UserInfoMenu";

class SettingsScreen : public LobbyFixture {
protected:
    bool Sees(const std::string& path) { return Visible(kSettings, "Panel/" + path); }
    engine::AudioManager& Audio() { return core->gameSoundManager->Audio(); }
    // This counts every time the sound was played since the list began, so callers compare two
    // counts instead of expecting a fixed number.
    int Played(const std::string& name) {
        int n = 0;
        for (const auto& p : Audio().PlayedNames()) n += p == name;
        return n;
    }
};

// Each switch is a pair of buttons of which only the one for the current state is visible. Tapping
// an "on" button therefore turns the option off, and the other button takes its place.
TEST_F(SettingsScreen, SwitchesStoreTheirOptionAndRedrawTheirLooks) {
    ASSERT_TRUE(Tap("UI_MainMenu", "Button_Setting"));
    ASSERT_TRUE(Shown(kSettings));
    EXPECT_TRUE(Sees("Button_BGM_on"));
    EXPECT_FALSE(Sees("Button_BGM_off"));
    // The lobby music is started by hand so that the switch has something to stop.
    core->gameSoundManager->Play_BGM_Lobby();
    ASSERT_TRUE(Audio().IsPlaying("BGM_Lobby"));

    ASSERT_TRUE(Tap(kSettings, "Panel/Button_BGM_on"));
    // The value in use and the stored one are separate, and a switch has to change both. If only
    // the first changed, the choice would not be kept; if only the second, it would have no effect
    // yet.
    EXPECT_FALSE(core->staticSet->IsMusic);
    EXPECT_FALSE(core->gameDataManager->GetIsMusic());
    EXPECT_FALSE(Audio().IsPlaying("BGM_Lobby"));
    EXPECT_TRUE(Sees("Button_BGM_off"));
    EXPECT_FALSE(Sees("Button_BGM_on"));
    // Turning the music back on must bring the lobby track back without another call to play it.
    ASSERT_TRUE(Tap(kSettings, "Panel/Button_BGM_off"));
    EXPECT_TRUE(Audio().IsPlaying("BGM_Lobby"));

    // The option changes before the click sound is asked for. Switching effects off is therefore
    // silent and leaves the count as it was, while switching them on is heard and adds one.
    const int clicks = Played("SoundEffect_Button_Common");
    ASSERT_TRUE(Tap(kSettings, "Panel/Button_SFX_on"));
    EXPECT_EQ(Played("SoundEffect_Button_Common"), clicks);
    ASSERT_TRUE(Tap(kSettings, "Panel/Button_SFX_off"));
    EXPECT_EQ(Played("SoundEffect_Button_Common"), clicks + 1);
    EXPECT_TRUE(core->gameDataManager->GetIsSoundEffect());

    ASSERT_TRUE(Tap(kSettings, "Panel/Button_YAxisReversal_off"));
    EXPECT_TRUE(core->staticSet->IsYAxisInvert);
    EXPECT_TRUE(core->gameDataManager->GetIsYAxisInvert());
    EXPECT_TRUE(Sees("Button_YAxisReversal_on"));

    ASSERT_TRUE(Tap(kSettings, "Panel/GraphicHigh_Off"));
    EXPECT_EQ(core->gameDataManager->GetGraphicLevel(), 2);
    // The three levels act as one choice: the picked one shows its On look and the other two their
    // Off looks. Checking all six catches a level that stays lit after another is picked.
    EXPECT_TRUE(Sees("GraphicHigh_On") && Sees("GraphicLow_Off") && Sees("GraphicNormal_Off"));
    EXPECT_FALSE(Sees("GraphicHigh_Off") || Sees("GraphicLow_On") || Sees("GraphicNormal_On"));
    ASSERT_TRUE(Tap(kSettings, "Panel/ControlAccelerometer_Off"));
    EXPECT_EQ(core->gameDataManager->GetGameControlType(), 1);

    // The seven option taps must give exactly seven events in tap order, so an option logged twice
    // fails too. The values are compared as JSON text, which lets booleans and numbers share one
    // list.
    std::vector<std::pair<std::string, std::string>> events;
    for (const auto& e : engine::EventLog::Find("setting"))
        events.emplace_back(e.fields["name"], e.fields["value"].dump());
    EXPECT_EQ(events, (std::vector<std::pair<std::string, std::string>>{{"IsMusic", "false"},
                                                                         {"IsMusic", "true"},
                                                                         {"IsSoundEffect", "false"},
                                                                         {"IsSoundEffect", "true"},
                                                                         {"IsYAxisInvert", "true"},
                                                                         {"GraphicLevel", "2"},
                                                                         {"GameControlType", "1"}}));

    // A stored level the screen does not know shows none of the six looks.
    core->gameDataManager->SetGraphicLevel(3);
    ui->Show(kSettings);
    for (const char* g : {"GraphicLow_On", "GraphicLow_Off", "GraphicNormal_On", "GraphicNormal_Off", "GraphicHigh_On",
                          "GraphicHigh_Off"})
        EXPECT_FALSE(Sees(g)) << g;
}

TEST_F(SettingsScreen, AccountRowsTakeTheirEntrysPositionAndTheIdAndVersionShow) {
    // The second name is null where the test expects only one row to be placed.
    struct Row { const char* type; const char* platform; const char* first; const char* second; };
    const Row rows[] = {
        {"Guest", "Android", "Row_Facebook", "Row_Google"},
        {"Guest", "IPhonePlayer", "Row_Facebook", "Row_GameCenter"},
        {"Google", "Android", "Row_Google", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " on " + r.platform);
        // Account type and platform are set before the screen is shown, since showing it is what
        // lays out the rows. Each pass ends by hiding it, so the next one starts from a fresh
        // showing.
        core->sessionManager->SetSessionType(r.type);
        engine::Application::SetPlatform(r.platform);
        ui->Show(kSettings);
        auto* menu = ui->Get<UI_SettingMenu>(kSettings);
        // The slot heights are read from the menu itself, so moving them in the layout does not
        // break the test. Both must exist before they are indexed.
        ASSERT_EQ(menu->socialPosY.size(), 2u);
        auto y = [this](const char* row) {
            return Find(kSettings, std::string("Panel/") + row)->GetGameObject()->GetComponent<engine::RectTransform>()->anchoredPosition.y;
        };
        EXPECT_EQ(y(r.first), menu->socialPosY[0]);
        // On Android a guest sees Facebook in the first slot and Google in the second. Once signed
        // in with Google, the Google row moves up to the first.
        if (r.second) {
            EXPECT_EQ(y(r.second), menu->socialPosY[1]);
        }
        ui->Hide(kSettings);
    }
    engine::Application::SetPlatform("Android");
    ui->Show(kSettings);
    EXPECT_EQ(TextOf(kSettings, "Panel/text_UserId"), std::to_string(userID));
    EXPECT_EQ(TextOf(kSettings, "Panel/text_GameVer"), core->staticSet->AppVersion);
}

TEST_F(SettingsScreen, ContactUsComposesTheSupportMailOrReportsTheComposersFault) {
    // The recipient comes from a setting, which has to be in place before the button is tapped. It
    // is erased at the end so that later tests do not inherit it.
    engine::Settings::Set(UI_SettingMenu::kSupportMailSetting, "help@example.test");
    ui->Show(kSettings);
    ASSERT_TRUE(Tap(kSettings, "Panel/Button_ContactUs"));
    ASSERT_EQ(engine::MailComposer::Composed().size(), 1u);
    const engine::MailMessage& mail = engine::MailComposer::Composed()[0];
    EXPECT_EQ(mail.recipients, std::vector<std::string>{"help@example.test"});
    EXPECT_EQ(mail.subject, "[Kestrane] Support request from user #" + std::to_string(userID) + ", nickname #" +
                                core->instantDeviceID->GetNickName() + ", version #" +
                                std::to_string(core->staticSet->AppVersionCode) + ", platform #Android");
    EXPECT_EQ(mail.annotation, "Help");

    // The handler is called directly here because a tap cannot hand back the error text.
    engine::MailComposer::SetFailure("no mail account");
    std::string error;
    EXPECT_FALSE(ui->Get<UI_SettingMenu>(kSettings)->Click_ContactUs(&error));
    EXPECT_EQ(error, "no mail account");
    // The count is still the one from the first mail, so a failed attempt leaves no message
    // behind.
    EXPECT_EQ(engine::MailComposer::Composed().size(), 1u);
    engine::Settings::Erase(UI_SettingMenu::kSupportMailSetting);
}

// ---- profile and shop ----

using Profile = LobbyFixture;

// With no shots fired there is nothing to divide by, and the accuracy must still print as 0.00%.
TEST_F(Profile, StatisticsAreReadAfreshOnEveryShowing) {
    UserSecureDataManager* p = core->userSecureDataManager;
    ASSERT_TRUE(Tap("UI_MainMenu", "UI_TopMenu/Button_User"));
    // A new player: one sniper rifle, no shot at all, nothing cleared.
    EXPECT_EQ(TextOf(kProfile, "Panel/PlayData/Accuracy"), "Accuracy: 0.00%");
    EXPECT_EQ(TextOf(kProfile, "Panel/PlayData/SniperRifleQuantity"), "Sniper rifles: 1");
    EXPECT_EQ(TextOf(kProfile, "Panel/PlayData/ShotgunQuantity"), "Shotguns: 0");
    EXPECT_EQ(TextOf(kProfile, "Panel/PlayData/ScenarioProgress"), "Story progress: 0.00%");
    EXPECT_EQ(TextOf(kProfile, "Panel/Text_Lv"), std::to_string(p->GetUserLevel()));
    EXPECT_EQ(TextOf(kProfile, "Panel/Text_NickName"), core->instantDeviceID->GetNickName());

    // Three hits and one miss are 3 of 4 shots, hence 75.00%.
    p->SetAccuracyRate(GameDefine::AccuracyType::Hit, 3);
    p->SetAccuracyRate(GameDefine::AccuracyType::Miss, 1);
    p->SetKillEnemyCount(GameDefine::KillType::Total, 5);
    // This key has "Special" in it but counts as an assault rifle: that label goes to 1, while the
    // special weapons stay at 0.
    p->AddBuyWeaponList("Key_AssaultRifle_Special_T1-1");
    p->AddBuyWeaponList("Key_ShotGun_T0-1");
    // The profile is shown again without being hidden first, so showing a screen that is already
    // open must also read the numbers again.
    ui->Show(kProfile);
    EXPECT_EQ(TextOf(kProfile, "Panel/PlayData/Accuracy"), "Accuracy: 75.00%");
    EXPECT_EQ(TextOf(kProfile, "Panel/PlayData/KilledEnemyCount"), "Kills: 5");
    EXPECT_EQ(TextOf(kProfile, "Panel/PlayData/AssaultRifleQuantity"), "Assault rifles: 1");
    EXPECT_EQ(TextOf(kProfile, "Panel/PlayData/SpecialGunQuantity"), "Special weapons: 0");
    EXPECT_EQ(TextOf(kProfile, "Panel/PlayData/ShotgunQuantity"), "Shotguns: 1");
}

// Stage numbers start at 0, so a highest stage of 2 means three cleared stages. The chapter
// maximum is the last chapter's index: "1" covers two chapters of 10 stages, and 3 of 20 is 15%.
// With "3" and a single listed count, the other chapters add nothing, so 3 of 10 is 30%. A total
// of zero gives 0 and is not divided by.
TEST_F(Profile, StoryProgressCountsClearedStagesAndTakesMissingCountsAsZero) {
    struct Row { const char* name; const char* normal; const char* special; const char* chapterMax; int normalStage; float expected; };
    const Row rows[] = {
        {"three of twenty", R"(["10","10"])", R"(["0","0"])", R"("1")", 2, 15.0f},
        {"short count lists", R"(["10"])", R"([])", R"("3")", 2, 30.0f},
        {"no stages at all", R"([])", R"([])", R"("1")", 2, 0.0f},
        {"counts missing", nullptr, nullptr, nullptr, 2, 0.0f},
    };
    BalanceDataManager_v2* balance = core->balanceDataManager_v2;
    core->userSecureDataManager->SetUserMaxStage(GameDefine::MissionType::Normal, 0, 2);
    ui->Show(kProfile);
    auto* data = ui->Get<UI_UserInfoMenu>(kProfile)->ui_UserInfoMenu_PlayData.Get();
    ASSERT_NE(data, nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Every row writes all three entries, so nothing carries over from the row before. The
        // calculation is called directly and has to read the tables anew each time.
        balance->SetData("Mode0_Count", r.normal ? r.normal : "");
        balance->SetData("Mode1_Count", r.special ? r.special : "");
        balance->SetData("ChapterMax", r.chapterMax ? r.chapterMax : "");
        EXPECT_FLOAT_EQ(data->CalculateScenarioProgress(), r.expected);
    }
}

TEST_F(Profile, TheShopHubOpensFromTheTopBarWithItsDiamondButton) {
    ASSERT_TRUE(Tap("UI_MainMenu", "UI_TopMenu/Button_Shop"));
    ASSERT_TRUE(Shown("UI_ShopMenu_1"));
    // The diamond button only has to exist; it is not tapped here.
    EXPECT_NE(Find("UI_ShopMenu_1", "Panel/Button_AdDiamond"), nullptr);
    ASSERT_TRUE(Tap("UI_ShopMenu_1", "Panel/Button_Close"));
    EXPECT_FALSE(Shown("UI_ShopMenu_1"));
}

}  // namespace
