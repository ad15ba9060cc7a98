/*
 * Runs a mission's slow motion. The speed setters all end in ControlTime, which stores the factor,
 * hands it to the clock and bends the sounds already playing; sounds started later are covered by
 * a closure that Awake gives the sound facade and OnDestroy takes back. A timed term adds three
 * pooled effects and a closing return to 1, all on unscaled timers. Those timers sit in timerList
 * and are cancelled when the component is disabled or destroyed.
 */
#include "mission/GameTimeManager.h"

#include <cstdio>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/sound/GameSoundManager.h"
#include "engine/graph/GraphOperations.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/LocalClock.h"
#include "engine/time/Timers.h"
#include "mission/GameEffectManager.h"
#include "mission/Mission_X.h"
#include "player/Player.h"

ENGINE_REGISTER_COMPONENT(GameTimeManager)

ENGINE_GRAPH_OPERATION(GameTimeManager, "SetMultiplicativeTimescale", &GameTimeManager::SetMultiplicativeTimescale)
ENGINE_GRAPH_OPERATION(GameTimeManager, "SetAdditiveTimescale", &GameTimeManager::SetAdditiveTimescale)
ENGINE_GRAPH_OPERATION(GameTimeManager, "SetMultiplicativeTimescale_DuringTerm",
                       &GameTimeManager::SetMultiplicativeTimescale_DuringTerm)
ENGINE_GRAPH_OPERATION(GameTimeManager, "ControlTime", &GameTimeManager::ControlTime)
ENGINE_GRAPH_OPERATION(GameTimeManager, "PlayTotalEffect", &GameTimeManager::PlayTotalEffect)
ENGINE_GRAPH_OPERATION(GameTimeManager, "PlayEffect", [](GameTimeManager& self, int type) {
    // Graphs pass a plain int, so the range is tested before the cast: -1 or 3 plays nothing.
    if (type >= 0 && type <= 2) self.PlayEffect(static_cast<GameTimeManager::EffectType>(type));
})

namespace {
// Null without a MainCore or a sound manager, so each caller tests the result.
GameSoundManager* Sound() {
    MainCore* core = MainCore::Instance();
    return core ? core->gameSoundManager : nullptr;
}

// %g keeps the log short: 0.5 gives "0.5" and 1 gives "1", where std::to_string would write six
// decimals.
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}
}  // namespace

void GameTimeManager::Describe(engine::FieldSet<GameTimeManager>& f) {
    f.Field("clock", &GameTimeManager::clock).Field("effectNames", &GameTimeManager::effectNames);
}

void GameTimeManager::Awake() {
    // A clock named by the scene wins, then a LocalClock already on this object, taken as it is;
    // only one added here is made global.
    if (!clock) {
        auto* own = GetGameObject()->GetComponent<engine::LocalClock>();
        if (!own) {
            own = GetGameObject()->AddComponent<engine::LocalClock>();
            own->MakeGlobal();
        }
        clock = own;
    }
    // The sound facade bends the effects it starts while this scene runs slow.
    if (GameSoundManager* sound = Sound()) {
        // The closure holds a Ref instead of `this`, so a call after this component is gone
        // answers nullopt rather than reading a dead object.
        engine::Ref<GameTimeManager> self(this);
        sound->missionTimeScale = [self]() -> std::optional<float> {
            if (!self) return std::nullopt;
            return self->currentTimeScale;
        };
    }
}

void GameTimeManager::DisposeTimers() {
    for (auto& t : timerList) {
        // The slot gets an empty handle afterwards, so a second pass finds nothing left to cancel.
        t.Dispose();
        t = engine::Disposable();
    }
}

void GameTimeManager::OnDisable() { DisposeTimers(); }

void GameTimeManager::OnDestroy() {
    DisposeTimers();
    if (GameSoundManager* sound = Sound()) sound->missionTimeScale = nullptr;
}

void GameTimeManager::ControlTime(float value) {
    // Stored even when there is no clock, because the sound facade's closure reads this field.
    currentTimeScale = value;
    if (engine::LocalClock* c = clock.Get()) c->localTimeScale = value;
    GameSoundManager* sound = Sound();
    if (sound) {
        engine::AudioManager& audio = sound->Audio();
        if (audio.IsAmbienceTrackEnabled())
            if (auto amb = audio.CurrentAmbienceSound()) amb->SetPitch(value);
        // Below 0.5 the effects are heard at twice the factor; from 0.5 on at the factor.
        const float pitch = 2.0f * value < 1.0f ? 2.0f * value : value;
        // A factor of 0.3 gives 0.6 and 0.49 gives 0.98, but at 0.5 the doubled value is no longer
        // below 1 and the pitch is 0.5.
        for (auto& obj : sound->audioList)
            if (obj) obj->SetPitch(pitch);
    }
    engine::EventLog::Emit("slow_motion", {{"factor", value}}, "slow motion x" + Number(value));
}

void GameTimeManager::SetMultiplicativeTimescale(float value) {
    ControlTime(value);
    GameUtils::Log("GameTimeManager / SetMultiplicativeTimescale() / value: " + Number(value) +
                   ", actual: " + Number(clock ? clock->localTimeScale : value));
}

void GameTimeManager::SetAdditiveTimescale(float value) { ControlTime(value); }

void GameTimeManager::SetMultiplicativeTimescale_DuringTerm(float value, float term) {
    ControlTime(value);
    PlayTotalEffect(term);
    // With a term of 5 started at second 0 and one of 2 started at second 1, the factor is back at
    // 1 at second 3.
    engine::Ref<GameTimeManager> self(this);
    // Whatever other terms still run, this one's end brings the factor back to 1.
    timerList.push_back(engine::Timers::After(
        term,
        [self] {
            if (!self) return;
            self->ControlTime(1.0f);
            // ControlTime skips the ambience while its track is disabled; this resets the pitch
            // without that test.
            if (GameSoundManager* sound = Sound())
                if (auto amb = sound->Audio().CurrentAmbienceSound()) amb->SetPitch(1.0f);
        },
        engine::TimeKind::Unscaled));
}

void GameTimeManager::PlayTotalEffect(float term) {
    PlayEffect(EffectType::Start);
    engine::Ref<GameTimeManager> self(this);
    timerList.push_back(engine::Timers::After(
        0.5, [self] { if (self) self->PlayEffect(EffectType::Middle); }, engine::TimeKind::Unscaled));
    // A term of 3 plays End at 2.5, half a second before the factor returns; the clamp keeps a
    // short term's delay from going negative.
    timerList.push_back(engine::Timers::After(
        term > 0.5f ? term - 0.5 : 0.0, [self] { if (self) self->PlayEffect(EffectType::End); },
        engine::TimeKind::Unscaled));
}

void GameTimeManager::PlayEffect(EffectType type) {
    const size_t i = static_cast<size_t>(type);
    // The scene can replace effectNames, so a shorter list must not be read past its end.
    if (i >= effectNames.size()) return;
    engine::GameObject* fx = GameEffectManager::Spawn(effectNames[i]);
    if (!fx) return;
    const Mission_X* m = Mission_X::Instance();
    // Parented first, because the local position, scale and rotation set below are relative to the
    // rig.
    if (Player* rig = m ? m->player.Get() : nullptr) fx->GetTransform().SetParent(&rig->GetTransform(), false);
    engine::Transform& t = fx->GetTransform();
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
    t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    engine::EventLog::EmitDetail("effect", {{"name", effectNames[i]}, {"key", static_cast<int>(i)}, {"action", "play"}},
                           "effect " + effectNames[i]);
    // Each goes back to the pool once played, so terms do not grow the pool.
    GameEffectManager::ReturnWhenPlayed(fx);
}
