#pragma once
// The mission's end rules: decides success when the last target dies and failure when the end-flow graph
// calls one of its fail operations; the first decision wins. On success it runs the clear (rewards,
// statistics, progress, the success screen) after a delay of game time.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
}
class Actor;
class Mission_X;
enum class FailCause : int;  // screens/MissionScreens.h

class MissionFlow_End : public engine::Component {
  public:
    // Reports the mission's decision ("mission_result"); `cause` only for a failure.
    static void EmitResult(const Mission_X* m, GameDefine::GamePlayState state, int reason, FailCause cause);
    static void Describe(engine::FieldSet<MissionFlow_End>& f);

    float CheckAllKill_ClearDelayTime = 1.0f;
    // The targets of Normal, Special and Wanted missions for the all-dead test.
    std::vector<engine::Ref<Actor>> personList;
    std::string hitDecal;
    float hitDecalSize = 0.3f;
    engine::Disposable clearTimer;
    engine::Disposable gameOverTimerDispose;
    float getHitAngleX = 2.0f;

    void Awake() override;
    void OnDestroy() override;

    // Called by a target when it dies, after it marked itself not alive.
    void CheckAllKill();
    void MissionSuccess();
    void GameClear();
    void SetFireEffect(engine::Transform* shootOne, engine::Transform* hitOne);

    // Operations of the end-flow graph.
    void GameOverTimer(double t);
    void GameOverTimer_KillCitizen(double t);
    void KillCitizen();
    void KillCitizen(Actor* shootOne, Actor* hitOne);
    void KillPolice(Actor* shootOne, Actor* hitOne);
    void TargetRunAway();
    void PlayerDead();
    void DrawHitDecal(engine::GameObject* target, const glm::vec3& spotPosition,
                      const glm::quat& spotRotation);
    // True while the mission is undecided.
    bool CheckMissionClear() const;
    float CalcHitAngleX(Actor* target, const glm::vec3& hitPoint, const glm::vec3& weaponPosition);

  private:
    // Fail with the reason shown on the failure screen; false when already decided.
    bool Fail(int reason, const std::string& cause, FailCause shown);
    void StartGameOverTimer(double t, bool killCitizen);
    void ShowKillBy(Actor* shootOne, Actor* hitOne, bool citizen);
};
