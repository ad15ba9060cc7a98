#pragma once
// The lobby of a booted game in PvP mode with the devserver and its room relay on loopback, and a second
// room client the test drives by hand as the other player.
#include <chrono>
#include <memory>
#include <thread>

#include "core/MainMenu.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/DataMission.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "devserver/RoomRelay.h"
#include "engine/rooms/RoomClient.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "mission/MissionLoadManager.h"
#include "range/PhotonMatcher.h"
#include "range/UI_GlobalRanking.h"
#include "tests/core/BootFixture.h"

// Notices of the hand-driven peer, one short line each.
struct PeerLog : engine::RoomListener {
    std::vector<std::string> lines;
    std::vector<engine::RoomCall> calls;
    void OnConnectedToMaster() override { lines.push_back("connected"); }
    void OnJoinedRoom() override { lines.push_back("joined"); }
    void OnJoinRandomFailed(int, const std::string&) override { lines.push_back("joinFailed"); }
    void OnPlayerEnteredRoom(const engine::RoomPlayer&) override { lines.push_back("entered"); }
    void OnPlayerLeftRoom(const engine::RoomPlayer&) override { lines.push_back("playerLeft"); }
    void OnCall(const engine::RoomCall& c) override { calls.push_back(c); }
    bool Has(const std::string& l) const { return std::find(lines.begin(), lines.end(), l) != lines.end(); }
};

class RangeFixture : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        relay = std::make_unique<devserver::RoomRelay>();
        ASSERT_TRUE(relay->Start());
        engine::Settings::Set("rooms.address", relay->Address());
        ASSERT_TRUE(BootToDataLoader());
        core = MainCore::Instance();
        ui = core->uiPopUpManager;
        progress = core->userSecureDataManager;
        ASSERT_TRUE(StepUntil([this] { return core->gameSceneManager && engine::SceneManager::IsLoaded("03_StartMenu"); }));
        core->gameSceneManager->LoadScene("04_MainMenu");
        ASSERT_TRUE(StepUntil([this] { return ui->OpenScreen("UI_MainMenu") != nullptr && !ui->IsBusyOverlayVisible(); }));
        progress->SetUserMode(GameDefine::UserMode::PvP);
        peer.AddListener(&peerLog);
    }
    void TearDown() override {
        PhotonMatcher::AbortThread();
        peer.Reset();
        BootFixture::TearDown();
        engine::Settings::Erase("rooms.address");
        relay.reset();
    }
    // Steps the game and pumps the peer, with real time between frames for the sockets.
    // The server's clock follows the test clock: every reply sets the game clock to the server's, and a
    // machine too busy to keep the frames' pace would otherwise see the match clock leap ahead.
    bool Run(const std::function<bool()>& done, double seconds = 10) {
        return StepUntil([&] {
            KeepServerOnTestClock();
            peer.Pump();
            return done();
        }, seconds);
    }
    void KeepServerOnTestClock() {
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        const int64_t hostTicks = engine::DateTime::UnixEpochTicks +
                                  std::chrono::duration_cast<std::chrono::microseconds>(since).count() * 10;
        server->SetServerTimeOffset(static_cast<double>(engine::Clock::UtcNow().Ticks() - hostTicks) /
                                    static_cast<double>(engine::DateTime::TicksPerSecond));
    }
    bool Press(const std::string& screen, const std::string& path) {
        engine::Button* b = ui->FindButton(screen, path);
        return b && b->Click();
    }
    // The way a player comes: play hub, mission selection, the chapter's shooting-range tab.
    UI_GlobalRanking* OpenRanking() {
        ui->Show("UI_PlayMenu");
        if (!Press("UI_PlayMenu", "Button_Mission")) return nullptr;
        if (!Press("UI_MissionMenu", "ThemeSlide/Content/Chapter_0/Button_ShootingRange")) return nullptr;
        return ui->Get<UI_GlobalRanking>("UI_GlobalRanking");
    }
    bool RankingIn() {
        return Run([] { return !engine::EventLog::Find("ranking").empty(); });
    }
    std::string Text(const engine::Ref<engine::Text>& t) const { return t ? t->GetText() : "<none>"; }
    // The match terms of chapter 0 as an honest room creator publishes them ("d").
    std::string OwnTerms() const {
        std::optional<DataMission> row;
        EXPECT_TRUE(DataMission::Deserialize(core->balanceDataManager_v2->GetData("Chapter0_Mode5", ""), row) && row);
        engine::Random random;
        return engine::json::Write(UI_GlobalRanking::IngameMissionData::FromMissionData(
            UI_GlobalRanking::MissionData::FromDataMission(row.value_or(DataMission{})), random));
    }
    void ConnectPeer() {
        ASSERT_TRUE(peer.Connect(relay->Address(), "Rival", PhotonMatcher::GameVersion));
        ASSERT_TRUE(Run([&] { return peerLog.Has("connected"); }));
    }

    std::unique_ptr<devserver::RoomRelay> relay;
    engine::RoomClient peer;
    PeerLog peerLog;
    MainCore* core = nullptr;
    UIPopUpManager* ui = nullptr;
    UserSecureDataManager* progress = nullptr;
};
