#pragma once
// Shared static helpers: the one gated debug log, the game clock and its conversions, recursive layer
// and tag setting, and a few angle and position computations.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/time/DateTime.h"
#include "engine/time/Disposable.h"

namespace engine {
class GameObject;
class Transform;
class Random;
}  // namespace engine
class DataWeapon;

class GameUtils {
public:
    // Writes the line to the platform log only while StaticSet::IsLog is on.
    static void Log(const std::string& line);

    // Device UTC time moved by the server-minus-device offset of the last reply.
    static engine::DateTime GetGameTime();
    static int32_t GetServerTimeMin();
    static int64_t GetServerTimeMs();
    static int SecToMin(int sec);
    // [whole days, hours of the remainder] of timeValue minus the game clock; timeValue must not be
    // earlier than the game clock (a negative difference gives [0, 0]).
    static std::array<int32_t, 2> GetCompareTime(engine::DateTime timeValue);

    static void SetLayerRecursively(engine::GameObject* go, int layerNumber);
    static void SetTagRecursively(engine::GameObject* go, const std::string& tag);
    static bool IsLowResolution();

    // A point at `radius` from the centre in its X-Y plane, at a uniformly drawn angle.
    static glm::vec3 RandomCircle(glm::vec3 center, float radius);
    static glm::vec3 RandomCircle(glm::vec3 center, float radius, engine::Random& random);

    // Yaw difference (-180..180) between the orientation `ang` and the direction from pos to vEnd.
    static float GetAngleByTransform(glm::vec3 pos, glm::vec3 ang, const engine::Transform* vEnd);
    // Yaw (0..360) of the direction from pos to vEnd.
    static float GetAngleByTransformBy360(glm::vec3 pos, glm::vec3 ang, const engine::Transform* vEnd);
    static float GetAngle(glm::vec3 vStart, glm::vec3 vEnd);
    static float GetRoll(const engine::Transform* t);

    // Runs `action` on the first tick of a 10 ms timer when `condition` was true at the call.
    static engine::Disposable Action_AfterCondition(bool condition, std::function<void()> action,
                                                    std::function<void()> complete);

    // The weapon's balance row with its six base stats raised by every part level up to the selected
    // one, in exact decimal text (GameUtils_WeaponData.cpp). nullopt when the table has no such weapon.
    static std::optional<DataWeapon> CalcWeaponData(const std::string& weaponKey);
};

// A stopwatch that writes elapsed milliseconds to the debug log.
class TimeLogger {
public:
    TimeLogger();
    std::string Log();
    void Log(const std::string& pre);
    std::string LogAndReset();
    void LogAndReset(const std::string& pre);

    engine::DateTime dt;
};
