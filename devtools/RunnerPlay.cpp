#include "devtools/RunnerPlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/glm.hpp>

#include "core/MainCore.h"
#include "actors/Actor.h"
#include "core/data/UserSecureDataManager.h"
#include "devtools/RunnerInput.h"
#include "devtools/RunnerTargets.h"
#include "engine/input/Touch.h"
#include "engine/log/EventLog.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UIRaycast.h"
#include "mission/CurrencyUtils.h"
#include "player/Player.h"
#include "player/PlayerHolders.h"
#include "player/PlayerMission.h"
#include "player/PlayerShootController.h"
#include "player/PlayerZoomControoller.h"
#include "player/Scope.h"

namespace {
constexpr double kDefaultTimeout = 30.0;
constexpr int kDragFrames = 6;
constexpr float kMaxDragPixels = 400.0f;
constexpr float kMinDragPixels = 2.0f;
constexpr int kTapFinger = 0;
// Frames ahead of a moving target the view is turned to, and the most frames it waits for one to walk in.
constexpr int kLeadFrames = 3;
constexpr int kMaxLeadWait = 12;

// Yaw (right positive) and pitch (up positive) of a direction, in degrees.
glm::vec2 Angles(const glm::vec3& d) {
    const glm::vec3 n = glm::normalize(d);
    return {glm::degrees(std::atan2(n.x, n.z)), glm::degrees(std::asin(std::clamp(n.y, -1.0f, 1.0f)))};
}

float WrapDegrees(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}

// The centre of what a shot at the object would strike: its collider's centre, else its position.
glm::vec3 AimPoint(engine::GameObject* target, float& radius) {
    radius = 0.1f;
    if (auto* sphere = target->GetComponent<engine::SphereCollider>()) {
        const glm::vec3 s = target->GetTransform().LossyScale();
        radius = sphere->Radius() * std::max({s.x, s.y, s.z});
        return target->GetTransform().TransformPoint(sphere->Center());
    }
    if (auto* capsule = target->GetComponent<engine::CapsuleCollider>()) {
        radius = capsule->Radius();
        return target->GetTransform().TransformPoint(capsule->Center());
    }
    if (auto* box = target->GetComponent<engine::BoxCollider>()) {
        radius = std::min({box->Size().x, box->Size().y, box->Size().z}) * 0.5f;
        return target->GetTransform().TransformPoint(box->Center());
    }
    return target->GetTransform().Position();
}

// A direction from its yaw and pitch in degrees.
glm::vec3 Direction(glm::vec2 angles) {
    const float yaw = glm::radians(angles.x), pitch = glm::radians(angles.y);
    return {std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
}

// Where the rig's shot goes now: through the scope's aim mark once the stage's challenge set one up,
// else along the view.
glm::vec3 ShotDirection(const Player& rig) {
    const PlayerZoomControoller* zoom = rig.playerZoomControoller;
    const ScopeAim* overlay = zoom && zoom->ScopeAim ? zoom->ScopeAim->GetComponent<ScopeAim>() : nullptr;
    if (overlay && overlay->HasMark() && rig.playerShootController) return rig.playerShootController->MarkRayDirection();
    return rig.GetTransform().Forward();
}

// What a shot ray from the rig along `dir` meets first (the shot's own rule: nearest hit, "ThreatArea"
// passed over).
engine::GameObject* RayObject(const Player& rig, const glm::vec3& dir) {
    engine::GameObject* best = nullptr;
    float nearest = 0.0f;
    for (const engine::RaycastHit& h : engine::Physics::RaycastAll(rig.GetTransform().Position(), dir, 1000.0f)) {
        engine::GameObject* go = h.GetGameObject();
        if (!go || go->Name() == "ThreatArea") continue;
        if (!best || h.distance < nearest) {
            best = go;
            nearest = h.distance;
        }
    }
    return best;
}

// The object a part belongs to: its actor's, or itself when no actor holds it.
const engine::GameObject* ActorRoot(const engine::GameObject* part) {
    for (const engine::GameObject* g = part; g;) {
        if (g->GetComponent<Actor>()) return g;
        const engine::Transform* parent = g->GetTransform().Parent();
        g = parent ? parent->GetGameObject() : nullptr;
    }
    return part;
}

bool SameActor(const engine::GameObject* a, const engine::GameObject* b) { return a && b && ActorRoot(a) == ActorRoot(b); }

// A bystander in sight within the core of a shotgun volley fired along `dir`, null when none is (or the
// weapon fires one ray, which the aim's own check covers). The pellets crowd the centre of the spread (each
// turn is drawn up to the spread, then scaled by a point of the unit ball: three in four stay inside 45% of
// it), so a player holds fire while a bystander walks inside that core, and fires as it walks off.
const Actor* BystanderInSpread(const Player& rig, const glm::vec3& dir, const engine::GameObject* target) {
    const PlayerShootController* shoot = rig.playerShootController;
    if (!shoot || shoot->weaponType != GameDefine::GunType::ShotGun || shoot->oneShotQuantity < 2) return nullptr;
    const float core = glm::radians(shoot->bulletSpreadAngle * 0.45f);
    const glm::vec3 from = rig.GetTransform().Position();
    const glm::vec3 along = glm::normalize(dir);
    for (const Actor* actor : engine::GameObject::FindObjectsOfType<Actor>()) {
        const engine::GameObject* body = actor->GetGameObject();
        if (!GameDefine::IsBystander(actor->actorID) || !actor->isLive || !body->ActiveInHierarchy() ||
            SameActor(body, target))
            continue;
        for (const engine::Collider* collider : body->GetComponentsInChildren<engine::Collider>()) {
            if (collider->isTrigger || !collider->IsActiveAndEnabled()) continue;
            const engine::WorldShape& shape = collider->CachedWorldShape();
            if (!shape.valid) continue;
            // A capsule is read along its segment, so that a body's height does not widen it; other shapes
            // by the sphere around them.
            const bool capsule = shape.shape == engine::ColliderShape::Capsule;
            const float radius = capsule ? shape.radius : shape.boundsRadius;
            constexpr int kSamples = 8;
            for (int i = 0; i <= (capsule ? kSamples : 0); ++i) {
                const glm::vec3 at = capsule ? glm::mix(shape.a, shape.b, float(i) / kSamples) : shape.boundsCenter;
                const glm::vec3 to = at - from;
                const float distance = glm::length(to);
                if (distance < 1e-3f) continue;
                const float off = std::acos(std::clamp(glm::dot(to / distance, along), -1.0f, 1.0f));
                const float half = std::asin(std::clamp(radius / distance, 0.0f, 1.0f));
                // One behind a building is safe from the pellets that the building stops.
                if (off <= core + half && SameActor(RayObject(rig, to), body)) return actor;
            }
        }
    }
    return nullptr;
}

// Whether a target moving by `drift` a frame (in error) comes within `kept` of the mark in the next few frames.
bool WalksIntoMark(glm::vec2 err, glm::vec2 drift, float kept) {
    const float speed = glm::dot(drift, drift);
    if (speed < 1e-8f) return false;
    const float frames = glm::dot(err, drift) / speed;
    return frames > 0.0f && frames <= kMaxLeadWait && glm::length(err - drift * frames) <= kept;
}

// Where a finger lands on the fire button: its tap point, when the button itself is on top there.
bool FireButtonPoint(glm::vec2& point) {
    engine::GameObject* hud = PlayerMission::HudObject();
    engine::Transform* t = hud ? hud->GetTransform().Find("Button_Shoot") : nullptr;
    engine::GameObject* button = t ? t->GetGameObject() : nullptr;
    if (!button || !button->ActiveInHierarchy() || !engine::UIRaycast::TapPoint(button, point)) return false;
    for (engine::GameObject* g = engine::UIRaycast::TopAt(point); g;) {
        if (g == button) return true;
        engine::Transform* parent = g->GetTransform().Parent();
        g = parent ? parent->GetGameObject() : nullptr;
    }
    return false;
}

std::string Fixed(float v) {
    char text[32];
    // Rounded first, so a hair below zero does not read as "-0.00".
    const double rounded = std::round(static_cast<double>(v) * 100.0) / 100.0;
    std::snprintf(text, sizeof text, "%.2f", rounded == 0.0 ? 0.0 : rounded);
    return text;
}
}  // namespace

RunnerAim::RunnerAim(engine::GameObject* held) : held_(held), holding_(true) {}

void RunnerAim::Reset() {
    phase_ = Phase::Look;
    active_ = false;
    haveLast_ = false;
    frame_ = 0;
    settle_ = 0;
    judged_ = false;
    dragPixels_ = glm::vec2(0.0f);
}

bool RunnerAim::Step(const nlohmann::json& step, double elapsed, std::string& error) {
    if (!active_) {
        Reset();
        active_ = true;
    }
    const std::string name = step.value("aim", "");
    const bool fire = step.value("fire", false);
    glm::vec2 offset{0.0f};
    if (step.contains("offset")) {
        const auto& o = step["offset"];
        if (!o.is_array() || o.size() != 2 || !o[0].is_number() || !o[1].is_number()) {
            error = "aim offset needs [yaw, pitch] in degrees";
            active_ = false;
            return false;
        }
        offset = {o[0].get<float>(), o[1].get<float>()};
    }
    const double timeout = step.value("timeout", kDefaultTimeout);
    auto giveUp = [&](const std::string& why) {
        if (elapsed < timeout) return false;
        error = "gave up after " + RunnerSeconds(timeout) + " aiming at " + name + ": " + why;
        if (phase_ == Phase::Drag) engine::Touches::Up(kRunnerDragFinger);
        active_ = false;
        return false;
    };

    // A drag in flight finishes before anything is read again.
    if (phase_ == Phase::Drag) {
        if (RunnerDragStep(dragPixels_.x, dragPixels_.y, kDragFrames, frame_++)) return false;
        phase_ = Phase::Settle;
        settle_ = 2;
        return false;
    }
    if (phase_ == Phase::Fired) {
        // The tap's lift lands in the frame after it came down; the shot goes with it.
        active_ = false;
        return true;
    }

    Player* rig = PlayerMission::GetPlayer();
    engine::GameObject* target =
        holding_ ? held_.Get() : RunnerFindAimTarget(name, rig ? rig->GetTransform().Position() : glm::vec3(0.0f));
    // A name that nothing in the stage has, nor a wave will spawn, fails at once: no wait brings it.
    if (rig && !target && !judged_ && !holding_) {
        judged_ = true;
        std::string known;
        if (!RunnerAimTargetCanBe(name, &known)) {
            error = "aim at " + name + ": " + engine::SceneManager::GetActiveScene().Name() + " has no such object" +
                    (known.empty() ? "" : " (its actors: " + known + ")");
            active_ = false;
            return false;
        }
    }
    if (!rig || !target || !target->ActiveInHierarchy()) return giveUp(!rig ? "no player rig" : "no such object");

    float radius = 0.1f;
    const glm::vec3 point = AimPoint(target, radius);
    const engine::Transform& t = rig->GetTransform();
    const glm::vec3 toTarget = point - t.Position();
    const float distance = glm::length(toTarget);
    glm::vec2 err = Angles(toTarget) + offset - Angles(ShotDirection(*rig));
    err.x = WrapDegrees(err.x);

    // Between two reads without a drag the view drifts (the breathing sway of the scope): fire on where
    // it will be when the tap lands, one frame on.
    glm::vec2 drift{0.0f};
    if (haveLast_ && phase_ == Phase::Look) drift = lastError_ - err;
    const bool settled = phase_ == Phase::Look;
    if (phase_ == Phase::Settle) {
        if (--settle_ > 0) return false;
        // Learn how far a pixel turns the view from the drag just made; drags of a pixel or so are lost
        // in the sway, but a running target's corrections are rarely larger than a few.
        const glm::vec2 moved = errorBeforeDrag_ - err;
        for (int axis = 0; axis < 2; ++axis)
            if (std::fabs(dragPixels_[axis]) >= 2.0f && std::fabs(moved[axis]) > 1e-4f &&
                (moved[axis] > 0) == (dragPixels_[axis] > 0)) {
                gain_[axis] = std::clamp(std::fabs(dragPixels_[axis] / moved[axis]), 0.05f, 5000.0f);
                // A drag turns both ways alike: the axis not learnt yet (a small pitch error beside a long
                // turn) takes this one's, or its drags would stay too small to correct it, or to learn from.
                if (!learnt_[1 - axis]) gain_[1 - axis] = gain_[axis];
                learnt_[axis] = true;
            }
        phase_ = Phase::Look;
        haveLast_ = true;
        lastError_ = err;
        return false;
    }
    lastError_ = err;
    haveLast_ = true;

    const glm::vec2 predicted = err - drift;
    const float tolerance = glm::degrees(std::atan2(radius, std::max(distance, 0.01f))) * 0.5f;
    // As wide as the band below that no drag corrects: a view held just outside the narrower one by an
    // exact stop (no sway to carry it in) would wait there for ever.
    const float kept = tolerance * 1.5f;
    const bool onAim = glm::length(predicted) <= kept;
    // The tap's shot leaves one frame later, when the view has drifted on once more.
    bool onObject = true;
    if (offset == glm::vec2(0.0f)) onObject = RayObject(*rig, Direction(Angles(ShotDirection(*rig)) + drift)) == target;

    // A volley waits for the bystanders by the target to walk clear of its spread.
    const Actor* bystander = fire && onAim && onObject ? BystanderInSpread(*rig, ShotDirection(*rig), target) : nullptr;
    if (settled && onAim && onObject && !bystander) {
        if (!fire) {
            active_ = false;
            return true;
        }
        glm::vec2 tap;
        if (!FireButtonPoint(tap)) return giveUp("the fire button cannot be reached");
        std::string line = "aim at " + name;
        if (offset != glm::vec2(0.0f))
            line += " turned by (" + Fixed(offset.x) + ", " + Fixed(offset.y) + ") degrees";
        engine::EventLog::Emit("aim", {{"object", name}, {"offset", {offset.x, offset.y}}, {"yaw", err.x}, {"pitch", err.y}},
                               line);
        engine::EventLog::Emit("tap", {{"button", "Button_Shoot"}, {"screen", "ControlUI"}}, "tap Button_Shoot");
        engine::Touches::Tap(kTapFinger, tap);
        phase_ = Phase::Fired;
        return false;
    }
    if (giveUp(bystander ? bystander->GetTransform().Path() + " stays by it, in the volley's spread"
                         : "the view never settled on it"))
        return false;

    // A target about to walk into the mark is let come; a fresh drag would only chase it.
    if (WalksIntoMark(err, drift, kept)) return false;
    // Small errors are left to the sway for a moment before a fresh drag corrects them.
    if (glm::length(err) <= kept) return false;
    // A running target goes on while the drag and its settling last: turn to where it will be then, and a
    // few frames beyond, so that it walks into the mark rather than away from it (a view that meets it
    // exactly has lost it again by the frame the tap lands).
    const glm::vec2 ahead = err - drift * static_cast<float>(kDragFrames + 2);
    glm::vec2 pixels = (ahead - drift * static_cast<float>(kLeadFrames)) * gain_;
    // A drag of less than a pixel or two is lost in the touch's whole pixels: an axis off by more than the
    // mark's width gets at least that much.
    for (int axis = 0; axis < 2; ++axis)
        if (std::fabs(err[axis]) > kept && std::fabs(pixels[axis]) < kMinDragPixels)
            pixels[axis] = std::copysign(kMinDragPixels, pixels[axis]);
    for (int axis = 0; axis < 2; ++axis) pixels[axis] = std::clamp(pixels[axis], -kMaxDragPixels, kMaxDragPixels);
    dragPixels_ = pixels;
    errorBeforeDrag_ = ahead;
    frame_ = 0;
    phase_ = Phase::Drag;
    RunnerDragStep(dragPixels_.x, dragPixels_.y, kDragFrames, frame_++);
    return false;
}

bool RunnerInSight(const Player& rig, engine::GameObject* part, std::string* blocker) {
    if (blocker) blocker->clear();
    float radius = 0.1f;
    const glm::vec3 toPart = AimPoint(part, radius) - rig.GetTransform().Position();
    if (glm::length(toPart) < 1e-4f) return true;
    engine::GameObject* met = RayObject(rig, toPart);
    if (SameActor(met, part)) return true;
    if (blocker && met) *blocker = met->GetTransform().Path();
    return false;
}

std::string RunnerSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

bool RunnerReportProgress(const nlohmann::json& step, std::string& error) {
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    if (!progress) {
        error = "no progress store to read";
        return false;
    }
    const std::string label = step["progress"].is_string() ? step["progress"].get<std::string>() : "";
    std::string coins = CurrencyUtils::GetCountToFullString(progress->GetCoin());
    const int32_t level = progress->GetUserLevel();
    const int32_t exp = progress->GetUserXp();
    // The best stage reached in the first chapter (-1 before any): stages are cleared in order.
    const int32_t stage = progress->GetUserMaxStage(GameDefine::MissionType::Normal, 0);
    std::string plainCoins = coins;
    std::erase(plainCoins, ',');
    engine::EventLog::Emit("progress",
                           {{"label", label}, {"coins", plainCoins}, {"level", level}, {"exp", exp}, {"stage", stage}},
                           "progress" + (label.empty() ? std::string() : " " + label) + ": coins " + coins +
                               ", level " + std::to_string(level) + ", exp " + std::to_string(exp) +
                               ", stages cleared " + std::to_string(stage + 1));
    return true;
}
