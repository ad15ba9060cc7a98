/*
 * Runs one match between two seats on a client, from the room's terms to the result screen. Start
 * hooks the launcher's callbacks, PublishSeat offers this client's seat, and the master turns the
 * gathered seats into one set-up, which a client checks against its own tables before it takes it.
 * Update then places the seats, the ready count brings the start event, and hits from both sides
 * go through the same checks into the two scores. phase_ and a few flags keep these steps in
 * order. The match ends in GameFinish, with a reward, or in EndLikeLostConnection, without one.
 */
#include "range/ShootingRangeModeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include "core/GameSceneManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/GameDataManager.h"
#include "core/data/UserSecureDataManager.h"
#include "core/sound/GameSoundManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/graph/SceneGraph.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/pool/Pool.h"
#include "engine/rooms/RoomClient.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "mission/ControlUI.h"
#include "mission/ControlUI_ModeUI.h"
#include "mission/CurrencyUtils.h"
#include "mission/EnergyManager.h"
#include "mission/GamePlayDataManager.h"
#include "mission/Mission_X.h"
#include "net/InstantDeviceID.h"
#include "net/Protocols.h"
#include "player/Player.h"
#include "player/PlayerPowerSetting.h"
#include "player/PlayerReloadController.h"
#include "player/PlayerShootController.h"
#include "range/ShootingMark.h"
#include "range/ShootingMarkManager.h"
#include "range/ShootingRangeAIManager.h"
#include "range/UI_PVPMission_Complete.h"

using nlohmann::json;

ENGINE_REGISTER_COMPONENT(ShootingRangeModeManager)

void ShootingRangeModeManager::Describe(engine::FieldSet<ShootingRangeModeManager>& f) {
    f.Field("SpawnManager", &ShootingRangeModeManager::SpawnManager)
        .Field("AIManager", &ShootingRangeModeManager::AIManager)
        .Field("Launcher", &ShootingRangeModeManager::Launcher)
        .Field("UI_PopUp_Loading", &ShootingRangeModeManager::UI_PopUp_Loading)
        .Field("UI_MissionMenu_Complete", &ShootingRangeModeManager::UI_MissionMenu_Complete)
        .Field("PlayerPositions", &ShootingRangeModeManager::PlayerPositions);
}

namespace {
engine::RoomClient& Client() { return engine::RoomClient::Shared(); }
MainCore* Core() { return MainCore::Instance(); }
// Null when there is no core, so the users of the table test the pointer and go on as if the key
// were missing.
BalanceDataManager_v2* Balance() { return Core() ? Core()->balanceDataManager_v2 : nullptr; }
GameSoundManager* Sound() { return Core() ? Core()->gameSoundManager : nullptr; }
void Log(const std::string& line) { GameUtils::Log("ShootingRangeModeManager / " + line); }

// Takes the number at the front of the text and ignores what follows: "12abc" gives 12. Text with
// no number at the front, empty text, "inf" and "nan" give nullopt.
std::optional<double> Number(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v)) return std::nullopt;
    return v;
}
// Ten significant digits without trailing zeros: 2.50 becomes "2.5". From ten thousand million on,
// the text takes the exponent form, as in "1e+10".
std::string NumberText(double v) {
    char out[64];
    std::snprintf(out, sizeof out, "%.10g", v);
    return out;
}
// A stat limited to the terms and written back as decimal text; a stat that is no number is left as it is.
void Cap(std::string& stat, double limit, bool atLeast) {
    const auto v = Number(stat);
    if (!v) return;
    // With an upper limit of 100 an attack of "120" becomes "100"; with a lower limit of 1.5 a
    // reload time of "1.2" becomes "1.5". A stat within its limit is rewritten too, so "80.0"
    // comes out as "80".
    stat = NumberText(atLeast ? std::max(*v, limit) : std::min(*v, limit));
}
// The set-up's JSON text: the property holds text; an object is taken as it is.
template <class T>
bool ReadProperty(const json& value, T& out, std::string* error) {
    if (value.is_string()) return engine::json::Read(value.get<std::string>(), out, error);
    return engine::json::FromJson(value, out, error);
}
// Stops the effect before playing it, so that one taken again from the pool starts from its
// beginning rather than going on with its last run. An object without a particle system is left
// alone.
void RestartParticles(engine::GameObject* go) {
    if (!go) return;
    if (auto* ps = go->GetComponentInChildren<engine::ParticleSystem>(true)) {
        ps->Stop(true);
        ps->Play(true);
    }
}
}  // namespace

// ----- start -----

void ShootingRangeModeManager::Start() {
    // Other code reaches the match through the mission; OnDestroy takes this entry back.
    if (Mission_X* m = Mission_X::Instance()) m->ShootingRangeModeManager = engine::Ref<ShootingRangeModeManager>(this);
    // The callbacks go in before anything is read or published, so an event that arrives during
    // the two frames of waiting below finds its handler.
    RegisterHandlers();
    const json& props = Client().RoomProperties();
    std::string error;
    phase_ = Phase::Starting;
    // A refusal is only noted here. PublishSeat acts on it two frames later and leaves before this
    // client has published a seat.
    if (!props.contains("d") || !ReadProperty(props["d"], MissionData, &error))
        termsRefused_ = "the match terms \"d\" do not read (" + error + ")";
    else if (!CheckRoomTerms(&error))
        termsRefused_ = error;
    // The callback holds a Ref and tests it, because this object can be destroyed before the two
    // frames are over. The other delayed callbacks and the launcher's handlers do the same.
    engine::Ref<ShootingRangeModeManager> self(this);
    disposables_.Add(engine::Timers::AfterFrames(2, [self] {
        if (self) self->PublishSeat();
    }));
    if (MainCore* core = Core(); core && core->uiPopUpManager) {
        core->uiPopUpManager->Dispose("UI_GlobalRanking");
        core->uiPopUpManager->HideAll();
    }
}

// Connects the launcher's events, calls and property changes to the Receive methods. Without a
// launcher nothing is connected, so no set-up and no start event can reach this object.
void ShootingRangeModeManager::RegisterHandlers() {
    PhotonLauncher* l = Launcher.Get();
    if (!l) {
        engine::Log::Error("ShootingRangeModeManager: no room transport; the match cannot start");
        return;
    }
    engine::Ref<ShootingRangeModeManager> self(this);
    l->EventCallbacks[PhotonLauncherEvent::OnStart] = [self](const PhotonLauncher::Values&) {
        if (self) self->ReceiveGameStartEvent();
    };
    l->EventCallbacks[PhotonLauncherEvent::OnPlayerLeftRoom] = [self](const PhotonLauncher::Values& p) {
        // The event needs an object as its first value; anything else is dropped, as there would
        // be no actor number to free a seat for.
        if (!self || p.empty() || !p[0].is_object()) return;
        engine::RoomPlayer player;
        player.actor = p[0].value("actor", 0);
        player.nickname = p[0].value("nickname", "");
        player.isMaster = p[0].value("isMaster", false);
        self->ReceiveOnPlayerLeftRoomEvent(player);
    };
    l->EventCallbacks[PhotonLauncherEvent::OnDisconnected] = [self](const PhotonLauncher::Values& p) {
        if (self) self->ReceiveOnDisconnectedEvent(!p.empty() && p[0].is_string() ? p[0].get<std::string>() : "");
    };
    l->RPCCallBacks[RPCs.at(RPC::HitShootingMark)] = [self](const json& a, const PhotonMessageInfo& i) {
        if (self) self->ReceiveHitRPC(a, i);
    };
    l->RPCCallBacks[RPCs.at(RPC::Shoot)] = [self](const json& a, const PhotonMessageInfo& i) {
        if (self) self->ReceiveShootRPC(a, i);
    };
    // Only the two calls registered above belong to the match. Another name changes nothing and
    // goes into the refusal count of its sender.
    l->UnknownRPC = [self](const std::string& name, const PhotonMessageInfo& i) {
        if (self) self->Refuse(name, i.sender.actor, "not a call of the match");
    };
    l->RefusedReady = [self](const std::string& key, int sender, const std::string& reason) {
        if (self) self->Refuse(key, sender, reason);
    };
    l->PlayerPropertiesUpdateCallback.emplace(PlayerProperties.at(PlayerProperty::PlayerData),
                                              [self](const engine::RoomPlayer& p, const json& v) {
                                                  if (self) self->ReceivePlayerDataProperty(p, v);
                                              });
    l->RoomPropertiesUpdateCallback.emplace(RoomProperties.at(RoomProperty::GameInitialized), [self](const json& v) {
        if (self) self->ReceiveGameInitializedMessage(v);
    });
}

// Compares the room's terms with the row this client holds for the chapter it selected last.
// Chapter 3 reads "Chapter3_Mode5" for the terms and "Chapter3_Mode5_Rank" for the computer
// opponents' keys. A missing row is a refusal, since there is nothing to compare with.
bool ShootingRangeModeManager::CheckRoomTerms(std::string* why) const {
    MainCore* core = Core();
    BalanceDataManager_v2* balance = Balance();
    const int chapter = core && core->gameDataManager ? core->gameDataManager->GetLastSelectChapter() : 0;
    const std::string key = "Chapter" + std::to_string(chapter) + "_Mode5";
    const std::optional<std::string> row = balance ? balance->GetData(key) : std::nullopt;
    std::optional<DataMission> mission;
    if (!row || !DataMission::Deserialize(*row, mission) || !mission) {
        if (why) *why = "this client's table has no row " + key + " to check the room's terms against";
        return false;
    }
    const auto own = UI_GlobalRanking::MissionData::FromDataMission(*mission);
    // balance cannot be null here: without it row is empty and the method has already returned. A
    // missing rank list counts as an empty one.
    const auto aiKeys = MatchCalls::BandAIKeys(balance->GetData(key + "_Rank", "[]"));
    return MatchCalls::CheckTerms(MissionData, own, aiKeys, why);
}

// Gathers the weapon keys of the five lists and two lookups, against which BoundWeapon checks a
// seat's weapon. Without a balance table the result has no keys and no lookups.
MatchCalls::WeaponTable ShootingRangeModeManager::OwnWeaponTable() {
    MatchCalls::WeaponTable table;
    BalanceDataManager_v2* balance = Balance();
    if (!balance) return table;
    for (const char* list : {"Gun_SniperRifle_List", "Gun_AssaultRifle_List", "Gun_ShotGun_List", "Gun_Pistol_List",
                             "Gun_Special_List"}) {
        // Parsing runs without exceptions: a list that is not valid JSON comes back as a discarded
        // value, fails the array test and adds no keys, while the other lists still count.
        const json keys = json::parse(balance->GetData(list, "[]"), nullptr, false);
        if (keys.is_array())
            for (const auto& k : keys)
                if (k.is_string()) table.keys.push_back(k.get<std::string>());
    }
    // The lookups fetch the balance table anew at each call instead of keeping the pointer, so
    // they give nullopt if the core has gone by then.
    table.weapon = [](const std::string& key) {
        BalanceDataManager_v2* b = Balance();
        return b ? b->GetWeaponData(key) : std::nullopt;
    };
    table.parts = [](const std::string& key) {
        BalanceDataManager_v2* b = Balance();
        return b ? b->GetWeaponPartsData(key) : std::nullopt;
    };
    return table;
}

// Limits this client's weapon to the terms, gives it to the local player and publishes it as the
// seat. The limits come first, so that the weapon the player fires is the one the other client
// checks the hits against.
void ShootingRangeModeManager::PublishSeat() {
    // Terms this client's table does not give are left instead, before anything is paid (the scene has
    // started by now, so the way back to the lobby is open).
    if (!termsRefused_.empty()) return EndLikeLostConnection(termsRefused_);
    if (leaving_) return;
    if (GameSoundManager* s = Sound()) {
        s->AllStop_BGM();
        s->AllStop_AMB();
    }
    MainCore* core = Core();
    Mission_X* m = Mission_X::Instance();
    GamePlayDataManager* setup = m ? m->gamePlayDataManager.Get() : nullptr;
    PlayerData seat;
    if (setup && setup->sumWeaponData) {
        // A reference, so the limits change the mission's own weapon data and not just the copy
        // that goes into the seat.
        DataWeapon& w = *setup->sumWeaponData;
        Cap(w.normal_attack, MissionData.MaxAbility_Attack, false);
        Cap(w.normal_clipSize, MissionData.MaxAbility_ClipSize, false);
        Cap(w.normal_maxZoom, MissionData.MaxAbility_MaxZoom, false);
        Cap(w.normal_range, MissionData.MaxAbility_Range, false);
        Cap(w.normal_reloadTime, MissionData.MaxAbility_ReloadTime, true);  // never quicker than the terms
        Cap(w.normal_stability, MissionData.MaxAbility_Stability, false);
        if (m->player && m->player->playerPowerSetting) m->player->playerPowerSetting->SetPowersForce(w);
        seat.Weapon = w;
    } else {
        // Another client's seat without a weapon is refused by the master. The master's own may go
        // without, and GameDataInitialize then gives it one from the opponent records if it finds
        // any.
        Log("PublishSeat() / no mission weapon; the seat goes without one");
    }
    seat.ActorNumber = Client().LocalActor();
    seat.Nickname = core && core->instantDeviceID ? core->instantDeviceID->GetNickName() : Client().Nickname();
    seat.IsAI = false;
    seat.HaveSilencer = m && m->player && m->player->haveSilencer;
    Log("PublishSeat() / actor: " + std::to_string(seat.ActorNumber));
    // The seat travels as JSON text in one property. ReceivePlayerDataProperty picks it up on the
    // master, and CheckSetUp later compares the set-up with this same text.
    Client().SetPlayerProperties({{PlayerProperties.at(PlayerProperty::PlayerData), engine::json::Write(seat)}});
    // Moves on from Starting only, so that a phase reached in the meantime is not set back.
    if (phase_ == Phase::Starting) phase_ = Phase::WaitingForSetUp;
}

// ----- the set-up -----

void ShootingRangeModeManager::ReceivePlayerDataProperty(const engine::RoomPlayer& player, const json& value) {
    if (!Client().IsMaster() || Initialized) return;
    PlayerData seat;
    std::string error, refusal;
    if (!ReadProperty(value, seat, &error)) {
        // The master's own seat is not handed to the computer as another's would be: CheckSetUp
        // refuses a set-up that gives this client's seat away. The seat is not entered and the
        // set-up is not built from it.
        if (player.actor == Client().LocalActor()) {
            Log("ReceivePlayerDataProperty() / this client's own seat does not read (" + error + ")");
            return;
        }
        refusal = "the seat does not read (" + error + ")";
    } else if (player.actor != Client().LocalActor()) {
        // The master's own weapon was limited in PublishSeat. Another player's weapon has to be
        // there, and has to pass this client's table with the attack the terms allow.
        if (!seat.Weapon)
            refusal = "the seat has no weapon";
        else if (!MatchCalls::BoundWeapon(*seat.Weapon, MissionData.MaxAbility_Attack, OwnWeaponTable(), &error))
            refusal = error;
    }
    if (!refusal.empty()) {
        // A seat this client's table cannot back is played by the computer, as an empty one would be; the
        // player stays in the room, but nothing it sends counts.
        Refuse(PlayerProperties.at(PlayerProperty::PlayerData), player.actor, refusal + "; the computer plays the seat");
        seat = PlayerData{};
        seat.Nickname = player.nickname;
        seat.IsAI = true;  // its weapon comes from the opponent record
        // refused_ makes CheckCall drop what the player sends, makes PlaceSeats announce the seat
        // with the computer's, and keeps a later departure from starting a second agent for it.
        refused_.insert(player.actor);
        if (Launcher) Launcher->IgnoredActors.insert(player.actor);
    }
    // The seat is the player's whose property it is, whatever the text says.
    seat.ActorNumber = player.actor;
    GameData.PlayerDataset[player.actor] = std::move(seat);
    // With two players in the room the first seat gives 1 against 2 and waits; the second makes
    // them equal and builds the set-up. A player alone in the room gets the set-up at once, with a
    // computer opponent. A seat published twice replaces the first and does not count double.
    if (Client().PlayerCount() == static_cast<int>(GameData.PlayerDataset.size())) GameDataInitialize();
}

// Builds what both clients play by: the targets' schedule, the rules, the finish time, the missing
// seats, the positions and the computer's parameters. Initialized lets it run once, since both a
// seat coming in and a player leaving can call it.
void ShootingRangeModeManager::GameDataInitialize() {
    if (Initialized) return;
    BalanceDataManager_v2* balance = Balance();
    if (SpawnManager) GameData.SpawnDataset = SpawnManager->GetSpawnData(MissionData.TargetKey, MissionData.TimeLimit);
    GameData.ModeData = ModeData{};
    GameData.ModeData.InitializeFromDatabase([balance](const std::string& key) {
        return balance ? balance->GetData(key) : std::nullopt;
    });
    // The finish is a point in server time, which both clients share. With a limit of 60 s at
    // 1,000,000 ms it is 1,060,000 ms. The widening comes before the multiplication, so the
    // product is not limited to int.
    GameData.GameFinishTimestamp = GameUtils::GetServerTimeMs() + static_cast<int64_t>(MissionData.TimeLimit) * 1000;

    const int players = Client().PlayerCount();
    const int maxPlayers = Client().MaxPlayers() > 0 ? Client().MaxPlayers() : PhotonLauncher::SeatCount;
    if (players < maxPlayers) {
        std::vector<std::string> names;
        if (auto text = balance ? balance->GetData("AI_NickName") : std::nullopt) {
            // The names are optional: if the list is missing, does not parse or holds no strings,
            // the computer's seat is called "AI".
            const json list = json::parse(*text, nullptr, false);
            if (list.is_array())
                for (const auto& n : list)
                    if (n.is_string()) names.push_back(n.get<std::string>());
        }
        for (int missing = players; missing < maxPlayers; ++missing) {
            // Starts one above the number of players and goes up until the number is free. A lone
            // player who is actor 1 gets an opponent 2; if the one who stayed is actor 2, then 2
            // is taken and the computer becomes 3.
            int actor = players + 1;
            while (GameData.PlayerDataset.count(actor)) ++actor;
            PlayerData ai;
            ai.ActorNumber = actor;
            ai.Nickname = names.empty() ? "AI" : names[static_cast<size_t>(random_.Range(0, int(names.size())))];
            ai.IsAI = true;
            GameData.PlayerDataset[actor] = std::move(ai);
        }
    }
    // Positions are drawn without being put back, so two seats cannot get the same one; CheckSetUp
    // refuses a set-up in which they share.
    std::vector<int> pool;
    for (int i = 0; i < static_cast<int>(PlayerPositions.size()); ++i) pool.push_back(i);
    for (auto& [actor, seat] : GameData.PlayerDataset) {
        if (pool.empty()) break;
        // The index depends on Range leaving out its upper bound; with the bound included,
        // pool[pick] could lie one past the end.
        const size_t pick = static_cast<size_t>(random_.Range(0, static_cast<int>(pool.size())));
        seat.PositionIndex = pool[pick];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    if (ShootingRangeAIManager* ai = AIManager.Get()) {
        ai->LoadData(MissionData.AIKey);
        for (auto& [actor, seat] : GameData.PlayerDataset) {
            // Human seats get computer parameters as well, because the computer takes a seat over
            // when its player leaves or does not get ready in time.
            seat.AiParameter = ai->SelectAIParameter();
            if (!seat.Weapon)
                if (const ShootingRangeAIDataset* d = ai->SelectAIDataset()) {
                    // The silencer comes along with the weapon, as both belong to the same
                    // opponent record. A seat that has a weapon keeps its own.
                    seat.Weapon = d->weapon;
                    seat.HaveSilencer = d->haveSilencer;
                }
        }
    }
    Log("GameDataInitialize() / seats: " + std::to_string(GameData.PlayerDataset.size()) +
        ", targets: " + std::to_string(GameData.SpawnDataset.spawnDataset.size()));
    // Everything goes out as one property, so a client does not see seats without their schedule
    // or rules.
    Client().SetRoomProperties({{RoomProperties.at(RoomProperty::GameInitialized), engine::json::Write(GameData)}});
    Initialized = true;
    engine::Ref<ShootingRangeModeManager> self(this);
    // A player who does not report ready would hold up the start for good; after this wait the
    // computer is given such a seat.
    disposables_.Add(engine::Timers::After(kStartWaitSeconds, [self] {
        if (self) self->PlaySilentSeats();
    }));
}

// Builds from this client's own tables what it can and compares the master's set-up with it:
// rules, target schedule, seats and finish time. It stops at the first difference and puts the
// reason in why. It changes no member, so a refused set-up leaves no trace in GameData.
bool ShootingRangeModeManager::CheckSetUp(const GameInitialData& data, std::string* why) const {
    BalanceDataManager_v2* balance = Balance();
    auto fail = [why](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    ModeData own;
    own.InitializeFromDatabase([balance](const std::string& key) { return balance ? balance->GetData(key) : std::nullopt; });
    if (!MatchCalls::CheckRules(data.ModeData, own, why)) return false;
    std::vector<ShootingMarkSpawnDataset::Database> rows;
    const std::optional<std::string> text = balance ? balance->GetData(MissionData.TargetKey) : std::nullopt;
    // A failed read can leave some rows behind. They are cleared, so that the schedule is compared
    // with a whole list or with none.
    if (text && !engine::json::Read(*text, rows)) rows.clear();
    // Undoes the master's sum: a finish at 1,060,000 ms with a limit of 60 s gives a start at
    // 1,000,000 ms, the point the schedule is measured from.
    const int64_t start = data.GameFinishTimestamp - static_cast<int64_t>(MissionData.TimeLimit) * 1000;
    if (!MatchCalls::CheckSchedule(data.SpawnDataset, rows, start, why)) return false;
    // The seats: as many as the room holds, each human one the player's own published "pd".
    const int seats = Client().MaxPlayers() > 0 ? Client().MaxPlayers() : PhotonLauncher::SeatCount;
    if (static_cast<int>(data.PlayerDataset.size()) != seats)
        return fail("the set-up's PlayerDataset holds " + std::to_string(data.PlayerDataset.size()) + " seats; the room has " +
                    std::to_string(seats));
    std::set<int> positions;
    for (const auto& [actor, seat] : data.PlayerDataset) {
        const std::string name = "the set-up's PlayerDataset seat " + std::to_string(actor);
        // The map key and the number inside the seat have to agree, as later code uses the one or
        // the other for the same seat.
        if (seat.ActorNumber != actor) return fail(name + " names actor " + std::to_string(seat.ActorNumber));
        // insert reports false for a position that is already in the set, which means two seats
        // would stand on the same spot.
        if (!positions.insert(seat.PositionIndex).second)
            return fail(name + " shares position " + std::to_string(seat.PositionIndex) + " with another seat");
        std::optional<engine::RoomPlayer> player;
        for (const auto& p : Client().Players())
            if (p.actor == actor) player = p;
        if (seat.IsAI) {
            // A computer seat is an empty place, or a player whose seat the master refused; never this client's.
            if (IsLocal(actor)) return fail(name + " gives this client's seat to the computer");
            // A computer seat has no published property to be compared with. Its weapon is held to
            // this client's table afterwards, in BoundSeats.
            continue;
        }
        // For an actor who is not in the room this is an empty object, so the search below finds
        // nothing and the seat is refused.
        const json props = player ? player->props : json::object();
        auto pd = props.find(PlayerProperties.at(PlayerProperty::PlayerData));
        PlayerData published;
        if (!player || pd == props.end() || !ReadProperty(*pd, published, nullptr))
            return fail(name + " is no seat published in the room");
        // A seat published without a weapon gets one of the computer's (the weapon check bounds it).
        const bool same = seat.Nickname == published.Nickname &&
                          (!published.Weapon || (seat.Weapon && seat.HaveSilencer == published.HaveSilencer &&
                                                 DataWeapon::Serialize(*seat.Weapon) == DataWeapon::Serialize(*published.Weapon)));
        // Weapons are compared by their serialized text, so a difference in one written field is
        // enough: a weapon published with attack 100 that comes back with 120 ends here. The
        // silencer is compared along with it.
        if (!same) return fail(name + " is not the seat its player published");
    }
    if (!data.PlayerDataset.count(Client().LocalActor())) return fail("the set-up's PlayerDataset has no seat for this client");
    // Last: the only check that reads this client's clock.
    return MatchCalls::CheckFinish(data.GameFinishTimestamp, GameUtils::GetServerTimeMs(), MissionData.TimeLimit, why);
}

// Gives the computer the seats of players who have not reported ready, so that one silent client
// cannot keep the other waiting. Only the master does this, and not once the targets are built, as
// the match is then running.
void ShootingRangeModeManager::PlaySilentSeats() {
    if (!Client().IsMaster() || !Launcher || targetsBuilt_ || leaving_ || phase_ == Phase::Finished) return;
    std::vector<int> silent;
    for (const auto& [actor, seat] : GameData.PlayerDataset)
        if (!seat.IsAI && !IsLocal(actor) && !refused_.count(actor) && !Launcher->IsCounted(actor)) silent.push_back(actor);
    if (silent.empty()) return;
    for (int actor : silent) {
        Refuse(PhotonLauncher::ReadyKey, actor,
               "no ready within " + NumberText(kStartWaitSeconds) + " s of the set-up; the computer plays the seat");
        // As for a refused seat: the player stays in the room, but nothing it sends counts from now on.
        refused_.insert(actor);
        Launcher->IgnoredActors.insert(actor);
        GameData.PlayerDataset[actor].IsAI = true;  // started with the computer seats
        // The seat now counts as a computer seat and gets its agent at the start. If it stayed in
        // this list as well, the start would launch a second agent for it.
        std::erase(takeOverAtStart_, actor);
    }
    // The computer fires the row's max attack, which the terms do not cap: the seats are bound again.
    std::string why;
    if (!BoundSeats(&why)) return EndLikeLostConnection(why);
    // Comes after BoundSeats: this can complete the ready count, and the hit limits have to match
    // the new computer seats before play begins.
    Launcher->CountReadyForComputer(silent);
}

// Takes the master's set-up through four gates, the sender, the time, the text and the content,
// before it replaces GameData. A wrong sender or a late set-up is just refused; one that does not
// read or does not agree with this client's tables ends the match here.
void ShootingRangeModeManager::ReceiveGameInitializedMessage(const json& value) {
    const int setter = Client().LastPropertiesActor();
    if (setter != Client().MasterActor()) {
        Refuse("gi", setter, "the set-up comes from the master only");
        return;
    }
    // Once the seats are placed, positions and scoring rules are in use, and a new set-up would
    // change them in the middle of the match.
    if (seatsPlaced_) {
        Refuse("gi", setter, "the set-up is already placed");
        return;
    }
    GameInitialData data;
    std::string error;
    if (!ReadProperty(value, data, &error)) {
        EndLikeLostConnection("the set-up does not read (" + error + ")");
        return;
    }
    if (!CheckSetUp(data, &error)) {
        EndLikeLostConnection(error);
        return;
    }
    // BoundSeats reads GameData, so the move comes before it. Initialized also keeps this client
    // from building a set-up of its own if it becomes the master later, and lets ReceiveHit accept
    // hits.
    GameData = std::move(data);
    Initialized = true;
    if (!BoundSeats(&error)) {
        EndLikeLostConnection(error);
        return;
    }
    // The match is paid for once its set-up is one this client would build itself.
    MainCore* core = Core();
    // energyPaid_ keeps a set-up that arrives a second time before the seats are placed from
    // charging the player twice.
    if (!energyPaid_ && core && core->energyManager) core->energyManager->MinusBattleEnergy(MissionData.UseBattleEnergy);
    energyPaid_ = true;
    phase_ = Phase::Placing;
    // Seats are placed from the next frame on, once the set-up holds both.
}

// Works out what each seat's weapon can do at most, which is what range_ later holds the hits to.
// It starts from an empty range_, so it can run again when PlaySilentSeats turns a human seat into
// a computer one. A weapon this client's table does not back makes it fail.
bool ShootingRangeModeManager::BoundSeats(std::string* why) {
    range_ = MatchCalls::Range{};
    range_.headFactor = HeadFactor();
    const MatchCalls::WeaponTable table = OwnWeaponTable();
    for (const auto& [actor, seat] : GameData.PlayerDataset) {
        MatchCalls::WeaponBound bound;  // a seat without a weapon does no damage
        if (seat.Weapon) {
            std::string error;
            // A computer seat fires its row's max attack, which the terms do not cap.
            const auto b = MatchCalls::BoundWeapon(*seat.Weapon, seat.IsAI ? std::nullopt : std::optional<float>(MissionData.MaxAbility_Attack),
                                                   table, &error);
            if (!b) {
                if (why) *why = "the set-up's seat " + std::to_string(actor) + ": " + error;
                return false;
            }
            bound = *b;
        }
        range_.seats[actor] = bound;
    }
    // Until the targets are built, only their number is known: what the hits waiting for them are held to.
    ShootingMarkSpawnDataset extended = GameData.SpawnDataset;
    extended.ExtendToMatchEnd(MissionData.TimeLimit);
    // Blank entries, one for each target. ReceiveGameStartEvent puts the real appear and escape
    // times in their place.
    range_.targets.assign(extended.spawnDataset.size(), {});
    return true;
}

// Reports the refusals that are due, notices a finished rejoin and places the seats once.
void ShootingRangeModeManager::Update() {
    ReportRefusals(false);
    // Back in the room after a rejoin: a later loss may try again.
    if (rejoinTried_ && Client().InRoom()) {
        rejoinTried_ = false;
        Log("Update() / rejoined the room");
    }
    if (phase_ != Phase::Placing || seatsPlaced_) return;
    if (GameData.PlayerDataset.size() != 2) return;
    PlaceSeats();
}

// Turns the position numbers of the set-up into places in the scene, moves the local player to its
// own, hands the scoring rules to the targets and then reports ready.
void ShootingRangeModeManager::PlaceSeats() {
    for (auto& [actor, seat] : GameData.PlayerDataset) {
        // The number comes from the set-up, so it is checked against the positions this scene has
        // before it is used as an index.
        const int i = seat.PositionIndex;
        engine::Transform* at = i >= 0 && i < static_cast<int>(PlayerPositions.size())
                                    ? PlayerPositions[static_cast<size_t>(i)].Get()
                                    : nullptr;
        if (!at) {
            EndLikeLostConnection("seat " + std::to_string(actor) + " names a position this range lacks");
            return;
        }
        seat.Position = at->Position();
    }
    if (!GameData.PlayerDataset.count(Client().LocalActor())) {
        EndLikeLostConnection("the set-up has no seat for this client");
        return;
    }
    // From here on ReceiveGameInitializedMessage refuses a further set-up, and Update does not
    // come back here.
    seatsPlaced_ = true;
    Mission_X* m = Mission_X::Instance();
    if (m && m->player) m->player->GetGameObject()->GetTransform().SetPosition(GameData.PlayerDataset[Client().LocalActor()].Position);
    if (SpawnManager) {
        // The rules and the weapon type have to be in place before StartSpawn brings up targets
        // that can be scored.
        SpawnManager->scoring.rules = GameData.ModeData;
        SpawnManager->scoring.weaponType = MissionData.WeaponType;
        engine::Ref<PhotonLauncher> launcher = Launcher;
        // Random picks go through the launcher, so that they are shared by the clients; if the
        // launcher is gone, the lower bound is the answer.
        SpawnManager->sharedRange = [launcher](int a, int b) { return launcher ? launcher->GetNextRandomRange(a, b) : a; };
    }
    // One for this client's own seat. A master alone in a room for two announces 1 + 1 = 2; a
    // master with one refused player also announces 2, for its own seat and the refused one. A
    // client that is not the master announces 1.
    int ready = 1;
    // The master announces the computer seats too: the empty places and the seats it refused.
    if (Client().IsMaster())
        ready += std::max(0, Client().MaxPlayers() - Client().PlayerCount()) + static_cast<int>(refused_.size());
    // The phase changes before the ready goes out, because ReceiveGameStartEvent ignores a start
    // that comes in another phase.
    phase_ = Phase::WaitingForStart;
    engine::Ref<ShootingRangeModeManager> self(this);
    disposables_.Add(engine::Timers::AfterFrames(1, [self, ready] {
        if (self && self->Launcher) self->Launcher->SetReady(ready);
    }));
}

// ----- play -----

void ShootingRangeModeManager::ReceiveGameStartEvent() {
    if (phase_ != Phase::WaitingForStart) {
        Log("ReceiveGameStartEvent() / not waiting for the start; ignored");
        return;
    }
    if (UI_PopUp_Loading) UI_PopUp_Loading->SetActive(false);
    if (SpawnManager) {
        std::string error;
        if (!SpawnManager->StartSpawn(GameData.SpawnDataset, MissionData.TimeLimit, &error)) {
            EndLikeLostConnection(error);
            return;
        }
    }
    targetsBuilt_ = true;
    phase_ = Phase::Playing;
    // The entries follow the order of marks, since a hit names its target by that index. An empty
    // slot keeps a blank entry, so the ones behind it do not shift.
    range_.targets.clear();
    if (SpawnManager)
        for (const auto& mark : SpawnManager->marks)
            range_.targets.push_back(mark ? MatchCalls::Range::Target{mark->data.AppearTimestamp, mark->data.EscapeCompleteTimestamp}
                                          : MatchCalls::Range::Target{});
    // The master alone runs the computer seats; with both clients doing so, a seat would shoot
    // twice.
    if (Client().IsMaster() && AIManager)
        for (const auto& [actor, seat] : GameData.PlayerDataset)
            if (seat.IsAI) AIManager->StartAIAgent(actor);
    // Seats whose players left between the set-up and the start. The client that is still here
    // takes them over, whether it is the master or not.
    if (AIManager)
        for (int actor : takeOverAtStart_) AIManager->StartAIAgent(actor, true);
    takeOverAtStart_.clear();
    if (GameSoundManager* s = Sound()) {
        s->AllStop_BGM();
        s->AllStop_AMB();
        s->Play_ES_InGame_Voice_MissionStart();
    }
    Mission_X* m = Mission_X::Instance();
    if (m && m->B_MissionFlows_Start) engine::Graphs::TriggerEvent(m->B_MissionFlows_Start.Get(), "MissionStart");
    if (m && m->player && m->player->playerReloadController && m->player->playerReloadController->ReloadSoundAction)
        m->player->playerReloadController->ReloadSoundAction();
    // Read once, so that the countdown and the seconds in the log start from the same moment.
    const int64_t now = GameUtils::GetServerTimeMs();
    StartCountdown(now);

    json seats = json::array();
    std::string line;
    for (const auto& [actor, seat] : GameData.PlayerDataset) {
        seats.push_back({{"actor", actor}, {"nickname", seat.Nickname}, {"ai", seat.IsAI}, {"local", IsLocal(actor)}});
        line += (line.empty() ? "" : " vs ") + seat.Nickname + (seat.IsAI ? " (computer)" : "");
    }
    const int64_t seconds = (GameData.GameFinishTimestamp - now) / 1000;
    engine::EventLog::Emit("match_start",
                           {{"seats", seats}, {"targets", SpawnManager ? SpawnManager->marks.size() : 0}, {"seconds", seconds}},
                           "match: " + line + ", " + std::to_string(seconds) + " s");
    // Hits that came before the targets, in the order they came.
    std::deque<PendingHit> waiting;
    // The list is emptied before the hits are run again. Each keeps its first arrival time, so a
    // hit is not judged late because it had to wait for the targets.
    waiting.swap(pending_);
    pendingBy_.clear();
    for (auto& p : waiting) ReceiveHit(p.args, p.info, p.arrivedMs);
    if (pendingDropped_ > 0)
        Log("ReceiveGameStartEvent() / " + std::to_string(pendingDropped_) +
            " hits that came before the start were over what the match holds and were dropped");
}

// Shows whole seconds and notes when they run out. With 49,700 ms left the display starts at 49
// and countdownEndMs_ is 49,000 ms from now, 700 ms before the finish. If the finish has passed,
// both come down to zero seconds.
void ShootingRangeModeManager::StartCountdown(int64_t nowMs) {
    const int64_t seconds = std::max<int64_t>(0, (GameData.GameFinishTimestamp - nowMs) / 1000);
    countdownEndMs_ = nowMs + seconds * 1000;
    Mission_X* m = Mission_X::Instance();
    ControlUI* hud = m ? m->controlUI.Get() : nullptr;
    if (hud && hud->controlUI_ModeUI) hud->controlUI_ModeUI->SetShootingRangeUI(static_cast<int>(seconds));
}

void ShootingRangeModeManager::OnApplicationFocus(bool focus) {
    // Only a running match has a countdown to restart; before the start it would end the match at once.
    if (!focus || phase_ != Phase::Playing) return;
    // Time that went by without focus is taken off, because the rest is worked out again from
    // server time and not from the old display.
    StartCountdown(GameUtils::GetServerTimeMs());
}

// Decides who plays the leaver's seat. After the set-up an agent takes it, at once or at the
// start; before the set-up the seat is dropped and the set-up gets built with a computer seat in
// its place.
void ShootingRangeModeManager::ReceiveOnPlayerLeftRoomEvent(const engine::RoomPlayer& player) {
    Log("ReceiveOnPlayerLeftRoomEvent() / actor: " + std::to_string(player.actor));
    if (phase_ == Phase::Finished) return;
    if (Decided()) {
        Log("ReceiveOnPlayerLeftRoomEvent() / the match is decided; nobody takes the seat over");
        return;
    }
    if (refused_.count(player.actor)) return;  // the computer plays that seat already
    if (Initialized) {
        // Before the set-up is placed the seat is still wanted: the computer takes it once the match runs.
        if (AIManager && GameData.PlayerDataset.count(player.actor)) {
            if (targetsBuilt_)
                AIManager->StartAIAgent(player.actor, true);
            else
                takeOverAtStart_.push_back(player.actor);
        }
        return;
    }
    // Before the set-up: the master (or the one who becomes it) drops the leaver and builds from the seats
    // it has, so the set-up holds this client's seat and a computer seat.
    const bool masterLeft = player.isMaster || player.actor == Client().MasterActor();
    if (!Client().IsMaster() && !masterLeft) return;
    GameData.PlayerDataset.erase(player.actor);
    // A client that was not the master has gathered no seats so far, as ReceivePlayerDataProperty
    // returns early there. It reads them now from the properties of the players still in the room.
    for (const auto& p : Client().Players()) {
        if (!p.active || p.actor == player.actor || GameData.PlayerDataset.count(p.actor)) continue;
        auto pd = p.props.find(PlayerProperties.at(PlayerProperty::PlayerData));
        PlayerData seat;
        if (pd != p.props.end() && ReadProperty(*pd, seat, nullptr)) {
            seat.ActorNumber = p.actor;
            GameData.PlayerDataset[p.actor] = std::move(seat);
        }
    }
    // Without this client's own seat yet, the set-up is built when it comes (ReceivePlayerDataProperty).
    if (GameData.PlayerDataset.count(Client().LocalActor())) GameDataInitialize();
}

// Tells whether the result can still change, so that a player who leaves right at the end is not
// replaced by an agent.
bool ShootingRangeModeManager::Decided() const {
    Mission_X* m = Mission_X::Instance();
    if (phase_ == Phase::Finished || (m && m->currentGamePlayState == GameDefine::GamePlayState::Success)) return true;
    // Each countdown runs whole seconds from its own start and ends up to a second before the finish: the
    // player's last second is measured from this client's own, and the other's may end that second too.
    return targetsBuilt_ && GameUtils::GetServerTimeMs() >= countdownEndMs_ - 1000;
}

void ShootingRangeModeManager::ReceiveOnDisconnectedEvent(const std::string& cause) {
    Log("ReceiveOnDisconnectedEvent() / " + cause);
    // The relay's time-out and its own logic are the service's causes 3 and 5: worth a rejoin.
    if ((cause == "ServerTimeout" || cause == "DisconnectByServerLogic") && !rejoinTried_ && phase_ != Phase::Finished) {
        rejoinTried_ = true;
        std::string error;
        if (Client().ReconnectAndRejoin(&error)) return;
        Log("ReceiveOnDisconnectedEvent() / the rejoin cannot start (" + error + ")");
    }
    Mission_X* m = Mission_X::Instance();
    // GameFinish disconnects by itself, so a disconnect after the result is expected and must not
    // turn a finished match into a lost one.
    if (phase_ == Phase::Finished || (m && m->currentGamePlayState == GameDefine::GamePlayState::Success)) return;
    EndLikeLostConnection("the connection is lost (" + cause + ")");
}

// The way out when there will be no result: it stops the agents, closes the connection and goes
// back to the ranking, with no coins and no score entered.
void ShootingRangeModeManager::EndLikeLostConnection(const std::string& why) {
    if (phase_ == Phase::Finished || leaving_) return;
    // Set before the disconnect below, whose event can lead back into this method; the second call
    // then returns at once.
    leaving_ = true;
    ReportRefusals(true);
    engine::Log::Warn("ShootingRangeModeManager: " + why + "; back to the lobby");
    engine::EventLog::Emit("match_lost", {{"reason", why}}, "match lost: " + why);
    if (AIManager) AIManager->Dispose();
    if (Client().IsConnected()) Client().Disconnect();
    UI_PVPMission_Complete::BackToRanking();
}

ShootingRangeModeManager::Outcome ShootingRangeModeManager::GetOutcome(float self, float other,
                                                                      const ShootingRangeModeData& r) {
    Outcome o;
    // Equal scores are not a win, so in a draw both sides get the points of a defeat.
    o.win = self > other;
    // A divisor of 0 or less from the balance would divide by zero; it gives nothing.
    const auto units = [self](int per) { return per > 0 ? static_cast<int>(self / static_cast<float>(per)) : 0; };
    // With the default rules 6500 against 6000 is a win: 5 points plus 6500 / 3000, cut to 2, make
    // 7 rank points, and 6500 / 1000, cut to 6, gives 6 coins. The same 6500 in a defeat gives 1 +
    // 2 = 3 rank points.
    o.rankScore = (o.win ? r.Mode5_WinRankScore : r.Mode5_DefeatRankScore) + units(r.Mode5_InGameScoreToRankScore);
    o.scoreCoin = units(r.Mode5_InGameScoreToBattleCoin);
    return o;
}

// Closes the match with a result: leaves the room, adds the coins, shows the panel and sends the
// rank score. A second call returns at once, so the reward is paid once.
void ShootingRangeModeManager::GameFinish() {
    Mission_X* m = Mission_X::Instance();
    if (phase_ == Phase::Finished || (m && m->currentGamePlayState == GameDefine::GamePlayState::Success)) return;
    if (m) m->currentGamePlayState = GameDefine::GamePlayState::Success;
    // Set before the room is left, so that the disconnect event and hits still on their way find
    // the match finished and do nothing.
    phase_ = Phase::Finished;
    ReportRefusals(true);
    std::string opponent;
    for (const auto& [actor, seat] : GameData.PlayerDataset)
        if (!IsLocal(actor)) opponent = seat.Nickname;
    if (AIManager) AIManager->Dispose();
    if (Launcher) {
        Launcher->LeaveRoom();
        Launcher->Disconnect();
    }
    const Outcome o = GetOutcome(playerScore, otherPlayerScore, GameData.ModeData);
    const bool win = o.win;
    const int rankScore = o.rankScore;
    const int scoreCoin = o.scoreCoin;
    Log(std::string("GameFinish() / IsWin: ") + (win ? "True" : "False"));
    MainCore* core = Core();
    std::string own = core && core->instantDeviceID ? core->instantDeviceID->GetNickName() : "";
    if (UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr) {
        CurrencyAmount coins = progress->GetBattleCoin();
        // The coins of the terms are paid whether the match is won or lost, with the score coins
        // on top: 500 and 6 give "506". The sum is made in 64 bits, so it is not limited to int.
        CurrencyUtils::Merge(coins, CurrencyUtils::GetNumberStringToCurrency(
                                        std::to_string(static_cast<int64_t>(MissionData.GetBattleCoin) + scoreCoin)));
        // coins is a copy of the balance, so the merged amount has to be set again before the
        // commit.
        progress->SetBattleCoin(coins);
        progress->CommitToServer();
    }
    if (UI_PVPMission_Complete* panel = UI_MissionMenu_Complete.Get()) {
        panel->Show();
        panel->SetResult(win, rankScore, MissionData.GetBattleCoin, scoreCoin);
    }
    engine::EventLog::Emit("result_screen",
                           {{"screen", "UI_PVPMission_Complete"}, {"win", win}, {"self", static_cast<int>(playerScore)},
                            {"other", static_cast<int>(otherPlayerScore)}, {"rankScore", rankScore},
                            {"battleCoin", MissionData.GetBattleCoin}, {"scoreCoin", scoreCoin}},
                           std::string(win ? "win " : "defeat ") + std::to_string(static_cast<int>(playerScore)) + ":" +
                               std::to_string(static_cast<int>(otherPlayerScore)));
    const int chapter = core && core->gameDataManager ? core->gameDataManager->GetLastSelectChapter() : 0;
    const std::string key = "Orvane_PVP_Tier_" + std::to_string(chapter) + "_Rank";
    // The reply is not looked at: if the entry fails, the coins and the result screen stay as they
    // are.
    Protocol_GameRank::Request([](DefineType::ResponseCode, const std::string&) {}, REQ_GameRank_CallType_v5::Register_GameScore,
                               json::array({key, std::to_string(rankScore), opponent, own}).dump());
}

// ----- calls -----

bool ShootingRangeModeManager::IsLocal(int actor) const { return actor == Client().LocalActor(); }

// A player who is listed but not active counts as gone. This opens the seat to the client still in
// the room, in CheckCall.
bool ShootingRangeModeManager::PlayerInRoom(int actor) {
    for (const auto& p : Client().Players())
        if (p.active && p.actor == actor) return true;
    return false;
}

// The factor by which a head shot may raise the damage, as a limit for incoming hits. The local
// player's own value comes first, then the balance rate, and then 1. A rate of zero, a negative
// one or text that is no number also ends at 1.
float ShootingRangeModeManager::HeadFactor() const {
    Mission_X* m = Mission_X::Instance();
    if (m && m->player && m->player->playerShootController && m->player->playerShootController->headShotDamage > 0)
        return m->player->playerShootController->headShotDamage;
    BalanceDataManager_v2* balance = Balance();
    const auto rate = balance ? balance->GetData("HeadShot_DamageRate") : std::nullopt;
    const auto v = rate ? Number(*rate) : std::nullopt;
    return v && *v > 0 ? static_cast<float>(*v) : 1.0f;
}

namespace {
// The calls and properties of the match; any other name a peer sends counts as one.
bool KnownCall(const std::string& call) {
    // A call added to the match belongs in this list too. Left out, its refusals share one key
    // with the sender's unknown names, and a reason of the same kind is counted together with
    // theirs.
    return call == "hsm" || call == "sho" || call == "gi" || call == "pd" || call == "r";
}
// A reason without its numbers: a flood of hits on a thousand actors is one reason, not a thousand.
std::string ReasonKind(const std::string& reason) {
    std::string kind;
    kind.reserve(reason.size());
    for (char c : reason) {
        // A run of digits becomes a single #: "actor 12 has no seat" and "actor 3 has no seat"
        // both turn into "actor # has no seat", and "1.5" into "#.#".
        const bool digit = c >= '0' && c <= '9';
        if (!digit) kind += c;
        else if (kind.empty() || kind.back() != '#') kind += '#';
    }
    return kind;
}
void LogRefusal(const std::string& call, int sender, const std::string& reason, size_t count) {
    const std::string times = count > 1 ? " (" + std::to_string(count) + " times in a second)" : "";
    engine::Log::Warn("ShootingRangeModeManager: call \"" + call + "\" from actor " + std::to_string(sender) +
                      " is dropped: " + reason + times);
    engine::EventLog::Emit("call_refused", {{"call", call}, {"sender", sender}, {"reason", reason}, {"count", count}},
                           "call " + call + " from " + std::to_string(sender) + " refused: " + reason + times);
}
}  // namespace

// Logs the first refusal of a kind at once and counts the repeats for ReportRefusals, so a flood
// of bad calls does not flood the log.
void ShootingRangeModeManager::Refuse(const std::string& call, int sender, const std::string& reason) {
    const double now = engine::Time::UnscaledTime();
    // The key is the sender, the call and the kind of reason. Names outside the match share an
    // empty name, so a sender cannot make the table grow by inventing new ones.
    auto key = std::make_tuple(sender, KnownCall(call) ? call : std::string(), ReasonKind(reason));
    auto it = refusals_.find(key);
    if (it == refusals_.end()) {
        LogRefusal(call, sender, reason, 1);
        refusals_.emplace(std::move(key), Refusals{call, reason, 0, now});
        return;
    }
    // Keeps the text of the first repeat as the sample for the next report. Of five equal refusals
    // within a second, one is logged at once and the other four come as one line with "(4 times in
    // a second)".
    if (it->second.count++ == 0) {
        it->second.call = call;
        it->second.reason = reason;
    }
}

// Writes out the counted repeats. Update asks for those whose second is over; the ways out of the
// match ask for all of them, and this empties the table so that nothing counted is lost.
void ShootingRangeModeManager::ReportRefusals(bool all) {
    const double now = engine::Time::UnscaledTime();
    for (auto it = refusals_.begin(); it != refusals_.end();) {
        Refusals& r = it->second;
        if (!all && now - r.since < 1.0) {
            ++it;
            continue;
        }
        // A quiet second ends the count: the next refusal is logged at once again.
        if (r.count == 0) {
            it = refusals_.erase(it);
            continue;
        }
        LogRefusal(r.call, std::get<0>(it->first), r.reason, r.count);
        r.count = 0;
        // Starts the next second. If nothing is added during it, the entry is removed on a later
        // pass.
        r.since = now;
        if (all) it = refusals_.erase(it);
        else ++it;
    }
}

// Decides whether a sender may act for a seat and returns that seat, or null once the refusal is
// noted. The caller gets a seat only if the call also has a new sequence number, and this takes
// the number.
const ShootingRangeModeManager::PlayerData* ShootingRangeModeManager::CheckCall(const std::string& call,
                                                                                const PhotonMessageInfo& info, int actor) {
    const int sender = info.sender.actor;
    if (!Client().InRoom()) {
        Refuse(call, sender, "this client is in no room");
        return nullptr;
    }
    // One counter serves all senders, so the numbers have to rise across both: after call 7,
    // another 7 or a 5 is a replay and 8 goes through.
    if (info.seq <= lastSeq_) {
        Refuse(call, sender, "a replay of call " + std::to_string(info.seq));
        return nullptr;
    }
    if (refused_.count(sender)) {
        Refuse(call, sender, "the sender's seat was refused");
        return nullptr;
    }
    auto it = GameData.PlayerDataset.find(actor);
    if (it == GameData.PlayerDataset.end()) {
        Refuse(call, sender, "actor " + std::to_string(actor) + " has no seat");
        return nullptr;
    }
    // A computer seat, or a leaver's, is played by the other client still in the room.
    const bool own = actor == sender;
    // If seat 2 is the computer's, actor 1 may send its hits. If seat 2 belongs to a player who is
    // still in the room, only actor 2 may.
    const bool played = (it->second.IsAI || !PlayerInRoom(actor)) && PlayerInRoom(sender);
    if (!own && !played) {
        Refuse(call, sender, "seat " + std::to_string(actor) + " is not the sender's");
        return nullptr;
    }
    // Taken after the other tests, so a call refused by them does not use up a number.
    lastSeq_ = info.seq;
    return &it->second;
}

// Sends the local player's hit and draws the shot at once. No points are added here: the call
// comes back to the sender as well and is scored in ReceiveHit, so both clients count it by the
// same path.
void ShootingRangeModeManager::HitShootingMark(ShootingMark* mark, float damage, bool headshot, const glm::vec3& dir) {
    Log("HitShootingMark()");
    if (!mark || !Launcher || phase_ != Phase::Playing) return;
    // A target that has not come up yet cannot be hit; a dead one still takes the shot.
    if (!mark->isSpawned && mark->isAlive) return;
    const int index = SpawnManager ? SpawnManager->GetShootingMarkIndex(mark) : -1;
    Launcher->SendRPC(RPCs.at(RPC::HitShootingMark),
                      json::array({Client().LocalActor(), index, damage, headshot, GameUtils::GetServerTimeMs()}),
                      engine::RoomTarget::AllBuffered);
    PlayShootEffect(Client().LocalActor(), dir, true);
}

void ShootingRangeModeManager::Shoot(const glm::vec3& dir) {
    Log("Shoot()");
    if (!Launcher || phase_ != Phase::Playing) return;
    // Goes to the other client only. A miss brings no points, so the sender has nothing to get
    // back; the message just lets the other side draw the shot.
    Launcher->SendRPC(RPCs.at(RPC::Shoot), json::array({Client().LocalActor(), json{{"x", dir.x}, {"y", dir.y}, {"z", dir.z}}}),
                      engine::RoomTarget::Others);
}

void ShootingRangeModeManager::ReceiveHitRPC(const json& a, const PhotonMessageInfo& info) {
    // The arrival time is taken here, before a hit may have to wait for the targets.
    ReceiveHit(a, info, GameUtils::GetServerTimeMs());
}

// Reads a hit, then refuses it, holds it until the targets exist, or scores it. Held hits pass
// through here a second time from ReceiveGameStartEvent, and it is then that their seat and
// sequence number are checked in full.
void ShootingRangeModeManager::ReceiveHit(const json& a, const PhotonMessageInfo& info, int64_t arrivedMs) {
    const std::string call = RPCs.at(RPC::HitShootingMark);
    const int sender = info.sender.actor;
    MatchCalls::Hit hit;
    std::string why;
    if (!MatchCalls::ReadHit(a, hit, &why)) return Refuse(call, sender, why);
    // Hits that arrive after the end are normal traffic still on its way, so they are dropped
    // without being counted as refusals.
    if (phase_ == Phase::Finished) return;
    // The set-up reaches this client before any hit its sender can make: one earlier is forged.
    if (!Initialized || range_.seats.empty()) return Refuse(call, sender, "the match has no set-up yet");
    if (!targetsBuilt_) {
        // Held for the targets, but only a seat's, and no more than a whole match can hold; a flood is dropped.
        if (!range_.seats.count(hit.actor)) return Refuse(call, sender, "actor " + std::to_string(hit.actor) + " has no seat");
        // Counted by seat, so that too many hits on one seat do not take the room of the other's.
        size_t& queued = pendingBy_[hit.actor];
        if (queued >= range_.HitLimit(hit.actor)) {
            ++pendingDropped_;
            Refuse(call, sender, "more hits on seat " + std::to_string(hit.actor) + " before the start than the match holds (" +
                                     std::to_string(range_.HitLimit(hit.actor)) + "); the rest are dropped");
            return;
        }
        ++queued;
        pending_.push_back({a, info, arrivedMs});
        return;
    }
    // The right to the seat comes before the values of the hit. A hit that range_.Check then
    // refuses has already used its sequence number, so it cannot be sent again under it.
    if (!CheckCall(call, info, hit.actor)) return;
    if (!range_.Check(hit, arrivedMs, &why)) return Refuse(call, sender, why);
    ApplyHit(hit.actor, hit.index, hit.damage, hit.head, hit.time, info.timestamp);
}

// Scores a hit that has passed CheckCall and range_.Check, and expects both: the mark is used
// without a null test, and at() throws for an actor without a seat.
void ShootingRangeModeManager::ApplyHit(int actor, int index, float damage, bool head, int64_t time, int64_t serverTime) {
    ShootingMark* mark = SpawnManager->GetShootingMark(index);
    const int64_t now = GameUtils::GetServerTimeMs();
    // An old hit still earns what BeHit gives it, but its shot and its popup are left out, because
    // they would show something long past.
    const bool fresh = ShootingRangeScoring::IsFresh(now, time);
    const float points = mark->BeHit(damage, fresh, head);
    const bool self = IsLocal(actor);
    (self ? playerScore : otherPlayerScore) += points;
    const PlayerData& seat = GameData.PlayerDataset.at(actor);
    Mission_X* m = Mission_X::Instance();
    ControlUI_ModeUI* mode = m && m->controlUI ? m->controlUI->controlUI_ModeUI.Get() : nullptr;
    if (points > 0 && mode) mode->SetAdditionalScore(self, seat.Nickname, static_cast<int>(points));
    if (fresh) {
        // The local player's own shot was drawn in HitShootingMark already; drawing it here would
        // show it twice.
        if (!self) {
            engine::Transform* part = head ? mark->Head.Get() : mark->Body.Get();
            // The message names the target but not the point that was hit, so a point near the
            // head or the body is picked, within 0.15 or 0.3 of its centre.
            const glm::vec3 at = (part ? part->Position() : mark->GetGameObject()->GetTransform().Position()) +
                                 random_.InsideUnitSphere() * (head ? 0.15f : 0.3f);
            const glm::vec3 d = at - seat.Position;
            // A zero vector cannot be normalised, so a target exactly at the seat gets a fixed
            // direction.
            PlayShootEffect(actor, glm::length(d) > 0 ? glm::normalize(d) : glm::vec3(1, 0, 0), true);
        }
        if (points > 0) ShowScorePopup(*mark, self, static_cast<int>(points));
    }
    Log("ReceiveHitMessage() / mark: " + std::to_string(index) + ", damage: " + NumberText(damage) + ", actor: " +
        std::to_string(actor) + "(" + (self ? "True" : "False") + "), time: " + std::to_string(time) + "/" +
        std::to_string(serverTime) + "(" + (fresh ? "True" : "False") + ")");
    engine::EventLog::Emit("match_hit",
                           {{"shooter", actor}, {"ai", seat.IsAI || !PlayerInRoom(actor)}, {"index", index}, {"damage", damage}, {"head", head},
                            {"points", static_cast<int>(points)}, {"fresh", fresh},
                            {"self", static_cast<int>(playerScore)}, {"other", static_cast<int>(otherPlayerScore)}},
                           seat.Nickname + " hits target " + std::to_string(index) + ": +" +
                               std::to_string(static_cast<int>(points)) + " (" + std::to_string(static_cast<int>(playerScore)) +
                               ":" + std::to_string(static_cast<int>(otherPlayerScore)) + ")");
    UpdateScoreUI();
}

// Shows the points above the target, green for this player and red for the other. The text rises
// for 1.5 s and fades for 2 s, and the end of the fade, the longer of the two, gives it back to
// the pool.
void ShootingRangeModeManager::ShowScorePopup(const ShootingMark& mark, bool self, int points) {
    engine::SpawnPool* pool = engine::PoolManager::Get(ShootingMarkManager::kPoolName);
    engine::GameObject* popup = pool ? pool->Spawn("VFX_PVP_Score") : nullptr;
    if (!popup) return;
    if (engine::GameObject* canvas = engine::GameObject::Find("ScoreEffectCanvas"))
        popup->GetTransform().SetParent(&canvas->GetTransform(), false);
    const glm::vec3 t = mark.GetGameObject()->GetTransform().Position();
    engine::Transform& tr = popup->GetTransform();
    // The height is fixed and does not come from the target, so popups start at the same level
    // wherever the target's own centre lies.
    tr.SetPosition({t.x - 0.5f, 1.5f, t.z - 0.5f});
    tr.SetRotation(glm::quat(glm::radians(glm::vec3(0, 90, 0))));
    engine::Tweens::Move(tr, {t.x - 0.5f, 2.5f, t.z - 0.5f}, 1.5f);
    engine::Ref<engine::Text> text(popup->GetComponentInChildren<engine::Text>(true));
    const std::string colour = self ? "00FF00" : "FF0000";
    const std::string body = "+" + std::to_string(points);
    if (text) text->SetText("<color=#" + colour + "FF>" + body + "</color>");
    engine::Ref<engine::GameObject> ref(popup);
    engine::Tweens::Value(1.0f, 0.0f, 2.0f, [text, colour, body](float alpha) {
        char a[3];
        // The alpha becomes two hex digits at the end of the colour tag: 0.5 gives 127, written
        // "7F". The clamp keeps the value within two digits, which is what the buffer holds
        // besides its closing zero.
        std::snprintf(a, sizeof a, "%02X", static_cast<unsigned>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
        if (text) text->SetText("<color=#" + colour + a + ">" + body + "</color>");
    }).OnComplete([ref] {
        // The pool is looked up again, as it may be gone by the time the fade ends.
        engine::SpawnPool* p = engine::PoolManager::Get(ShootingMarkManager::kPoolName);
        if (ref && p) p->Despawn(ref.Get());
    });
}

void ShootingRangeModeManager::ReceiveShootRPC(const json& a, const PhotonMessageInfo& info) {
    const std::string call = RPCs.at(RPC::Shoot);
    MatchCalls::Miss miss;
    std::string why;
    if (!MatchCalls::ReadMiss(a, miss, &why)) return Refuse(call, info.sender.actor, why);
    // Before the start there is nothing to draw, and a miss scores nothing; taking its number now would
    // turn the hits waiting for the targets into replays.
    if (!targetsBuilt_) return;
    if (!CheckCall(call, info, miss.actor)) return;
    // A miss gets the sound, flash and bullet but no impact mark.
    PlayShootEffect(miss.actor, miss.dir, false);
}

void ShootingRangeModeManager::UpdateScoreUI() {
    Mission_X* m = Mission_X::Instance();
    ControlUI_ModeUI* mode = m && m->controlUI ? m->controlUI->controlUI_ModeUI.Get() : nullptr;
    // The display cuts the scores to whole numbers, while the fields keep their fractions for
    // further adding and for the comparison at the end.
    if (mode) mode->SetShootingRangeScore(static_cast<int>(playerScore), static_cast<int>(otherPlayerScore));
}

// Draws a shot from a seat: sound and flash by weapon type, a bullet that flies along dir and, if
// onScratch is set, an impact on the target it meets. Types other than "2", "3" and "4", and a
// seat without a weapon, use the sniper effects.
void ShootingRangeModeManager::PlayShootEffect(int actorNumber, const glm::vec3& dir, bool onScratch) {
    auto it = GameData.PlayerDataset.find(actorNumber);
    if (it == GameData.PlayerDataset.end()) return;
    const PlayerData& seat = it->second;
    const std::string type = seat.Weapon ? seat.Weapon->weaponType : "";
    GameSoundManager* s = Sound();
    const char* fire = "SniperFire";
    const char* bullet = "Bullet_000";
    if (type == "2") {
        fire = "AssaultFire";
        if (s) seat.HaveSilencer ? s->Play_ES_InGame_Fire_AssaultRifle_Silencer() : s->Play_ES_InGame_Fire_AssaultRifle();
    } else if (type == "3") {
        fire = "ShotgunFire";
        bullet = "ShotgunBullet_000";
        if (s) seat.HaveSilencer ? s->Play_ES_InGame_Fire_Shotgun_Silencer() : s->Play_ES_InGame_Fire_Shotgun();
    } else if (type == "4") {
        fire = "PistolFire";
        if (s) seat.HaveSilencer ? s->Play_ES_InGame_Fire_Pistol_Silencer() : s->Play_ES_InGame_Fire_Pistol();
    } else if (s) {
        seat.HaveSilencer ? s->Play_ES_InGame_Fire_SniperRifle_Silencer() : s->Play_ES_InGame_Fire_SniperRifle();
    }
    // The master's own seat shows "P1" impacts on both clients, the other seat "P2".
    const bool p1 = Client().IsMaster() == IsLocal(actorNumber);
    const std::string impact = std::string("VFX_PVP_Impact000_") + (p1 ? "P1" : "P2");

    const glm::vec3 from = seat.Position;
    const glm::vec3 lookAt = GetGameObject()->GetTransform().Position() + dir * 100.0f;
    glm::vec3 fwd = lookAt - from;
    // A direction of zero length cannot be turned into a rotation; the effect then keeps the
    // identity, whose first number is w.
    const glm::quat rot = glm::length(fwd) > 0 ? glm::quatLookAtLH(glm::normalize(fwd), glm::vec3(0, 1, 0))
                                               : glm::quat(1, 0, 0, 0);
    engine::SpawnPool* pool = engine::PoolManager::Get(ShootingMarkManager::kPoolName);
    if (pool) {
        engine::GameObject* b = pool->Spawn(bullet, from, rot);
        engine::GameObject* f = pool->Spawn(fire, from, rot);
        RestartParticles(f);
        if (b) {
            engine::Ref<engine::GameObject> bref(b), fref(f);
            // Covers 100 units in 0.2 s in unscaled time, so slow motion or a pause does not hold
            // the bullet. Its end gives the bullet and the flash back to the pool.
            engine::Tweens::Move(b->GetTransform(), from + dir * 100.0f, 0.2f)
                .SetEase(engine::Ease::Linear)
                .SetUnscaled(true)
                .OnComplete([bref, fref] {
                    engine::SpawnPool* p = engine::PoolManager::Get(ShootingMarkManager::kPoolName);
                    if (!p) return;
                    if (bref) p->Despawn(bref.Get());
                    if (fref) p->Despawn(fref.Get());
                });
        } else if (f) {
            // Without a bullet there is no flight whose end could return the flash, so it gets the
            // same 0.2 s by itself.
            pool->Despawn(f, 0.2);
        }
    }
    if (!onScratch || !pool) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from, dir, hit) || !hit.collider) return;
    engine::Transform* t = &hit.collider->GetGameObject()->GetTransform();
    ShootingMark* mark = nullptr;
    // The collider can sit on a part below the target, so the search climbs the parents until it
    // finds the mark. Anything else that is hit gets no impact.
    for (; t && !mark; t = t->Parent()) mark = t->GetGameObject()->GetComponent<ShootingMark>();
    if (!mark) return;
    // Turns the effect's up axis onto the surface normal. The rotation needs unit vectors, so a
    // zero normal is replaced by straight up, which means no turn.
    const glm::quat turn = glm::rotation(glm::vec3(0, 1, 0), glm::length(hit.normal) > 0 ? glm::normalize(hit.normal) : glm::vec3(0, 1, 0));
    engine::GameObject* fx = pool->Spawn(impact, hit.point, turn);
    if (!fx) return;
    RestartParticles(fx);
    // Hung on the target, so that the impact moves along with it.
    fx->GetTransform().SetParent(&mark->GetGameObject()->GetTransform(), true);
    engine::Ref<engine::GameObject> fxref(fx);
    // Gives the impact back after five seconds. The target may have taken it along when it was
    // destroyed, hence the test of the Ref.
    disposables_.Add(engine::Timers::After(5.0, [fxref] {
        engine::SpawnPool* p = engine::PoolManager::Get(ShootingMarkManager::kPoolName);
        if (fxref && p) p->Despawn(fxref.Get());
    }));
}

void ShootingRangeModeManager::OnDestroy() {
    ReportRefusals(true);
    Mission_X* m = Mission_X::Instance();
    // Cleared only if the entry is still this object: another manager may have put itself there
    // already, and its entry has to stay.
    if (m && m->ShootingRangeModeManager.Get() == this) m->ShootingRangeModeManager.Reset();
}
