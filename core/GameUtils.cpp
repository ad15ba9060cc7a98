/*
 * Holds helpers for gated logging, server-based time, object trees, angles and short timers. The
 * time helpers build on GetGameTime, which moves the stored server time forward by the device time
 * passed since it was taken. Two of the angle helpers share LookAtYaw, which measures with a
 * throwaway object. TimeLogger reports elapsed milliseconds through the same gated log.
 */
#include "core/GameUtils.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"
#include "engine/time/Clock.h"
#include "engine/time/Timers.h"

namespace {

constexpr float kRadToDeg = 57.29578f;

// Yaw (0..360) of an object placed at pos with the orientation ang and turned to look at target,
// measured with the engine's own Euler convention.
float LookAtYaw(glm::vec3 pos, glm::vec3 ang, glm::vec3 target) {
    // The engine does the turning on a temporary object, so the result follows its own angle
    // convention; the object is destroyed once the yaw is read.
    engine::GameObject* temp = engine::GameObject::Create("temp");
    engine::Transform& t = temp->GetTransform();
    t.SetPosition(pos);
    t.SetEulerAngles(ang);
    t.LookAt(target);
    float yaw = t.EulerAngles().y;
    engine::GameObject::Destroy(temp);
    // Lifts a negative yaw into the positive range: -30 becomes 330.
    if (yaw < 0) yaw += 360.0f;
    return yaw;
}

std::string Vec3Text(glm::vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
    return buf;
}

}  // namespace

void GameUtils::Log(const std::string& line) {
    // Only the output is gated; callers have already built the text by now.
    if (!StaticSet::IsLog) return;
    engine::Log::Info(line);
}

engine::DateTime GameUtils::GetGameTime() {
    const engine::DateTime now = engine::Clock::UtcNow();
    MainCore* core = MainCore::Instance();
    if (!core || !core->staticSet) return now;
    const StaticSet& s = *core->staticSet;
    // With server time 12:00:00 stored at device time 11:58:00, a device clock of 11:59:30 gives
    // 12:01:30. A wrong device clock cancels out as long as it is not changed in between. Without
    // the core the plain device time is returned.
    return engine::DateTime::FromTicks(s.ServerDateTime.Ticks() + now.TicksSince(s.ClientDateTime));
}

int32_t GameUtils::GetServerTimeMin() {
    return static_cast<int32_t>(GetGameTime().Ticks() / engine::DateTime::TicksPerMinute);
}

int64_t GameUtils::GetServerTimeMs() { return GetGameTime().Ticks() / engine::DateTime::TicksPerMillisecond; }

int GameUtils::SecToMin(int sec) { return sec / 60; }

// Returns the whole days and remaining whole hours until timeValue: 1 day, 5 hours and 40 minutes
// gives {1, 5}. Both a past time and one less than an hour ahead give {0, 0}.
std::array<int32_t, 2> GameUtils::GetCompareTime(engine::DateTime timeValue) {
    const int64_t diff = timeValue.TicksSince(GetGameTime());
    if (diff < 0) return {0, 0};
    return {static_cast<int32_t>(diff / engine::DateTime::TicksPerDay),
            static_cast<int32_t>((diff % engine::DateTime::TicksPerDay) / engine::DateTime::TicksPerHour)};
}

void GameUtils::SetLayerRecursively(engine::GameObject* go, int layerNumber) {
    if (go) go->SetLayerRecursively(layerNumber);
}

void GameUtils::SetTagRecursively(engine::GameObject* go, const std::string& tag) {
    if (!go) return;
    // Tags the object itself first, then goes down through its children depth first.
    go->SetTag(tag);
    engine::Transform& t = go->GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) SetTagRecursively(t.GetChild(i)->GetGameObject(), tag);
}

bool GameUtils::IsLowResolution() {
    const int w = engine::Application::ScreenWidth();
    const int h = engine::Application::ScreenHeight();
    Log("Screen Resolution : " + std::to_string(w) + ", " + std::to_string(h));
    // Both sides must be below the limit: 1280 by 720 counts as low, 1920 by 1000 does not.
    return w < 1920 && h < 1080;
}

glm::vec3 GameUtils::RandomCircle(glm::vec3 center, float radius) {
    MainCore* core = MainCore::Instance();
    // Draws from the shared generator, so each call advances its sequence for other users as well.
    if (core && core->staticSet) return RandomCircle(center, radius, core->staticSet->GetRandom());
    engine::Random fallback(engine::LaunchSeed());
    return RandomCircle(center, radius, fallback);
}

glm::vec3 GameUtils::RandomCircle(glm::vec3 center, float radius, engine::Random& random) {
    // The point lies on the circle's edge, not inside it, and z is kept. A random value of 0 gives
    // the point at +y, and 0.25 gives the one at +x.
    const float a = random.Value() * 360.0f * 0.017453292f;
    return {center.x + std::sin(a) * radius, center.y + std::cos(a) * radius, center.z};
}

float GameUtils::GetAngleByTransformBy360(glm::vec3 pos, glm::vec3 ang, const engine::Transform* vEnd) {
    if (!vEnd) return 0;
    const float yaw = LookAtYaw(pos, ang, vEnd->Position());
    Log("Angles temp : " + std::to_string(yaw) + " / " + vEnd->GetGameObject()->Name());
    return yaw;
}

float GameUtils::GetAngleByTransform(glm::vec3 pos, glm::vec3 ang, const engine::Transform* vEnd) {
    if (!vEnd) return 0;
    // Own yaw minus the yaw towards the target, brought into -180..180: 350 against 10 gives 340,
    // then -20. One correction is enough while ang.y lies within 0..360.
    float d = ang.y - LookAtYaw(pos, ang, vEnd->Position());
    if (d < -180) d += 360;
    if (d > 180) d -= 360;
    Log("Angles temp : " + std::to_string(d) + " / " + vEnd->GetGameObject()->Name());
    return d;
}

float GameUtils::GetAngle(glm::vec3 vStart, glm::vec3 vEnd) {
    const glm::vec3 v = vEnd - vStart;
    Log("Angles v : " + Vec3Text(v));
    // Direction in the x-y plane, from -180 to 180 degrees with 0 along +x; z is ignored. A step
    // of (1, 1) gives 45.
    return std::atan2(v.y, v.x) * kRadToDeg;
}

float GameUtils::GetRoll(const engine::Transform* t) {
    if (!t) return 0;
    glm::vec3 fwd = t->Forward();
    // The roll is measured against a horizontal axis, so the forward direction is flattened first,
    // and reversed below when the object is upside down.
    fwd.y = 0;
    fwd *= t->Up().y < 0 ? -1.0f : 1.0f;
    const glm::vec3 c = glm::cross(fwd, glm::vec3(0, 1, 0));
    const float len = glm::length(c);
    // Looking straight up or down leaves no horizontal direction to measure from, so the roll is
    // given as 0.
    if (len < 1e-6f) return 0;
    const glm::vec3 right = t->Right();
    const float rlen = glm::length(right);
    if (rlen < 1e-6f) return 0;
    // Rounding can push the cosine just past 1, for which acos would return NaN.
    const float cosA = glm::clamp(glm::dot(c / len, right / rlen), -1.0f, 1.0f);
    const float angle = std::acos(cosA) * kRadToDeg;
    // acos gives no sign, so it is taken from whether the right axis points below the horizon.
    return right.y < 0 ? -angle : angle;
}

engine::Disposable GameUtils::Action_AfterCondition(bool condition, std::function<void()> action,
                                                    std::function<void()> /*complete*/) {
    // The timer disposes itself after its first tick, so the shared slot holds its own handle.
    auto self = std::make_shared<engine::Disposable>();
    *self = engine::Timers::Interval(0.01, [condition, action, self] {
        if (condition && action) action();
        self->Dispose();
    });
    // Disposing the returned handle before the first tick stops the timer through the shared slot,
    // and the action does not run.
    return engine::Disposable([self] { self->Dispose(); });
}

TimeLogger::TimeLogger() : dt(engine::Clock::UtcNow()) {}

std::string TimeLogger::Log() {
    // Whole milliseconds since dt, with the rest cut off; reading does not restart the
    // measurement.
    return std::to_string(engine::Clock::UtcNow().TicksSince(dt) / engine::DateTime::TicksPerMillisecond);
}

void TimeLogger::Log(const std::string& pre) { GameUtils::Log(pre + ": " + Log() + "ms"); }

std::string TimeLogger::LogAndReset() {
    std::string text = Log();
    // Restarted after the text is made, so the next reading counts from here.
    dt = engine::Clock::UtcNow();
    return text;
}

void TimeLogger::LogAndReset(const std::string& pre) {
    Log(pre);
    dt = engine::Clock::UtcNow();
}
