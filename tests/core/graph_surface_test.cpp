// What each game type offers its scene graphs, in both directions: every operation its header lists
// for graphs is registered with those argument types, and nothing else is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/graph/GraphOperations.h"

namespace {

// One game type and the signatures its graphs may call. A signature is written
// "Type.Name(arguments)", with the arguments as type names separated by a comma and a space. The
// comparison is by exact text, so a differing space or argument type counts as another operation.
// A new type joins the check by getting a row in the table below.
struct SurfaceRow {
    const char* type;
    // Overloads are separate entries. `CarBoltLogic.SetSmokeEffect(object)` and
    // `CarBoltLogic.SetSmokeEffect(object, float)` must both be listed, and each is looked for on
    // its own. The order within the list has no effect on the result.
    std::vector<std::string> operations;
};

// Each type's list, as its header declares the operations and the graphs' content calls them.
const SurfaceRow kSurfaces[] = {
    {"Actor",
     {"Actor.Dead()", "Actor.SetPersonActionType(int)", "Actor.OnTargetRunAway()", "Actor.OnTargetDespawn()",
      "Actor.StartShootPlayer()", "Actor.Test()"}},
    {"ActorBoltLogic",
     {"ActorBoltLogic.StartFindPlayer()", "ActorBoltLogic.StartFindPlayerByEuler(float, float, float)",
      "ActorBoltLogic.LookAroundSniperTarget(float)", "ActorBoltLogic.ShootPlayer()",
      "ActorBoltLogic.ShootPlayerWithNoDamages()", "ActorBoltLogic.ShootPlayerDelay(float)",
      "ActorBoltLogic.ShootHostage(float)", "ActorBoltLogic.LookAtPlayerToIK()",
      "ActorBoltLogic.LookAtTargetTransform(object)", "ActorBoltLogic.Rotation(float, float)",
      "ActorBoltLogic.Test_Rotation()", "ActorBoltLogic.CanPatrol()", "ActorBoltLogic.StopNavMove()",
      "ActorBoltLogic.MovePause(float)", "ActorBoltLogic.MovePauseWithAnimation(float, string)",
      "ActorBoltLogic.CancelTimer()", "ActorBoltLogic.EnableGunPointIK()", "ActorBoltLogic.DisableGunPointIK()",
      "ActorBoltLogic.EnableCCDIK()", "ActorBoltLogic.DisableCCDIK()", "ActorBoltLogic.Play_ScreamSound()",
      "ActorBoltLogic.Bomb()", "ActorBoltLogic.BombBuilding(object)",
      "ActorBoltLogic.PlayEffectBulletShot(int, object, object)", "ActorBoltLogic.PlayEffectAttackingPlayer()",
      "ActorBoltLogic.StopEffectBulletShot()", "ActorBoltLogic.StopEffectAttackingPlayer()",
      "ActorBoltLogic.OnDead()"}},
    {"ActorAnimationController",
     {"ActorAnimationController.Play_Idle()", "ActorAnimationController.Play_Confusing()",
      "ActorAnimationController.Play_Drive()", "ActorAnimationController.Play_Walk()",
      "ActorAnimationController.Play_Run()", "ActorAnimationController.Play_SquatShoot()",
      "ActorAnimationController.Play_StandShoot()", "ActorAnimationController.Play_StandPistol()",
      "ActorAnimationController.Play_OnKneesHandsOn()", "ActorAnimationController.Play_AnimationByString(string)",
      "ActorAnimationController.Check_CurrentAnimation(string)",
      "ActorAnimationController.AnimationPauseWithAnimation(float, string)",
      "ActorAnimationController.AnimationPauseWithAnimation_5_Idle()"}},
    {"GetHitAnimation", {"GetHitAnimation.PlayDeathAnimation(float, float, string)"}},
    {"ActorAction", {"ActorAction.RunAway()"}},
    {"ActorMoveController",
     {"ActorMoveController.StartPatrol()", "ActorMoveController.StartPatrol_Run()", "ActorMoveController.StartRunAway()",
      "ActorMoveController.StartRunAway_Walk()", "ActorMoveController.StartPatrol_NavMove()",
      "ActorMoveController.StartPatrol_Run_NavMove()", "ActorMoveController.StartRunAway_NavMove()",
      "ActorMoveController.StartRunAway_Walk_NavMove()", "ActorMoveController.Init_NavMove()",
      "ActorMoveController.ChangeTo_Walk()", "ActorMoveController.ChangeTo_Run()",
      "ActorMoveController.SetSpeed(float)", "ActorMoveController.GetSpeed()",
      "ActorMoveController.StartPatrol_SplineMove()", "ActorMoveController.StartPatrol_Run_SplineMove()",
      "ActorMoveController.StartRunAway_SplineMove()", "ActorMoveController.StartRunAway_Walk_SplineMove()",
      "ActorMoveController.Init_SplineMove()", "ActorMoveController.ChangeSpeed_SplineMove(float)",
      "ActorMoveController.Stop_SplineMove()", "ActorMoveController.Reset_SplineMove()",
      "ActorMoveController.Pause_SplineMove()", "ActorMoveController.Resume_SplineMove()"}},
    {"ActorMoveEvent",
     {"ActorMoveEvent.CallEvent(string)", "ActorMoveEvent.Action_NavMovePath_0()", "ActorMoveEvent.Action_NavMovePath_1()",
      "ActorMoveEvent.Action_NavMovePath_2()", "ActorMoveEvent.Action_NavMovePath_3()",
      "ActorMoveEvent.Action_NavMovePath_4()", "ActorMoveEvent.Action_NavMovePath_5()",
      "ActorMoveEvent.Action_NavMovePath_6()", "ActorMoveEvent.Action_NavMovePath_7()",
      "ActorMoveEvent.SendEvent_FlowGraph(object, string)", "ActorMoveEvent.SendEvent_Script(object, string)"}},
    {"PersonManager",
     {"PersonManager.StartPatrol()", "PersonManager.StartAllRunAway()",
      "PersonManager.StartRunAwayExceptTargetHostage(object, object)", "PersonManager.StartTargetOnHitEvent()",
      "PersonManager.SetAllTimescale(float)", "PersonManager.CheckPeopleRun()"}},
    {"MissionFlow_End",
     {"MissionFlow_End.CheckAllKill()", "MissionFlow_End.GameOverTimer(float)",
      "MissionFlow_End.GameOverTimer_KillCitizen(float)", "MissionFlow_End.KillCitizen(object, object)",
      "MissionFlow_End.KillCitizen()", "MissionFlow_End.KillPolice(object, object)",
      "MissionFlow_End.TargetRunAway()", "MissionFlow_End.PlayerDead()",
      "MissionFlow_End.DrawHitDecal(object, vector3, quaternion)", "MissionFlow_End.CheckMissionClear()",
      "MissionFlow_End.CalcHitAngleX(object, vector3, vector3)", "MissionFlow_End.SetFireEffect(object, object)"}},
    {"GamePlayDataManager", {"GamePlayDataManager.CalcWeaponData(string)"}},
    {"EnergyManager", {"EnergyManager.show_PopUpEnergy_InGame()", "EnergyManager.hide_PopUpEnergy_InGame()"}},
    {"PlayerDecalController",
     {"PlayerDecalController.DrawHitDecal(object, vector3, quaternion)",
      "PlayerDecalController.DrawHitDecal_Preload(object, vector3, quaternion)"}},
    {"GameObject", {"GameObject.SetActive(bool)"}},
    {"NavPathMover", {"NavPathMover.StartMove()"}},
    {"WaveEvent", {"WaveEvent.SetStart()", "WaveEvent.SetFinish()", "WaveEvent.CheckPrevious()", "WaveEvent.TestClear()"}},
    {"GameWaveManager", {"GameWaveManager.StartWave(int)", "GameWaveManager.Test_Finish()"}},
    {"UI_MissionTargetReport", {"UI_MissionTargetReport.Show()", "UI_MissionTargetReport.Hide()"}},
    {"CarBoltLogic",
     {"CarBoltLogic.WayPoint_1()", "CarBoltLogic.SetSmokeEffect(object)", "CarBoltLogic.SetSmokeEffect(object, float)",
      "CarBoltLogic.SetExplodeEffect(object)", "CarBoltLogic.SetExplodeEffect(object, float)",
      "CarBoltLogic.SetDespawnEffect(string)"}},
    {"CarNavMoveEvent", {"CarNavMoveEvent.CallEvent(string)"}},
    {"CarEffectController", {"CarEffectController.Play_CarExplosion()"}},
    {"MovingObj", {"MovingObj.Spawn()", "MovingObj.DeSpawn(object)", "MovingObj.Tween(object, vector3, vector3)"}},
};

// Returns the texts of `a` that do not occur in `b`, in the order they had in `a`. For {"X.A()",
// "X.B()"} without {"X.B()", "X.C()"} that is {"X.A()"}; what only `b` holds is not reported,
// which is why the test calls it once in each direction. `a` is taken by value, so the caller's
// list stays as it was.
std::vector<std::string> Without(std::vector<std::string> a, const std::vector<std::string>& b) {
    // `remove_if` only moves the kept texts to the front and returns where they end; the `erase`
    // around it cuts off the rest. The search through `b` is linear, which is enough for lists of
    // this size and needs neither list to be sorted.
    a.erase(std::remove_if(a.begin(), a.end(),
                           [&](const std::string& s) { return std::find(b.begin(), b.end(), s) != b.end(); }),
            a.end());
    return a;
}

// The two one-way differences together amount to comparing the lists as sets, but each failure
// says which side is off. The test creates no engine objects or core, so the registrations have to
// be available without them.
TEST(GraphSurface, EachTypeRegistersExactlyTheOperationsItLists) {
    for (const SurfaceRow& row : kSurfaces) {
        // Puts the type's name into the message of a failure in this round; the checks themselves
        // print only the leftover signatures.
        SCOPED_TRACE(row.type);
        // Read once per type and used for both directions, so both checks judge the same list.
        const std::vector<std::string> registered = engine::GraphOperations::SignaturesOf(row.type);
        // Compared with an empty list rather than tested with `empty()`, so that a failure prints
        // the very signatures that are left over. A changed argument type shows up in both checks:
        // the old spelling here as not registered, the new one below as not listed.
        EXPECT_EQ(Without(row.operations, registered), std::vector<std::string>{}) << "listed, not registered";
        // The checks are EXPECT and not ASSERT, so a mismatch in one direction hides neither the
        // other nor the types that follow. An operation newly registered for a listed type fails
        // here until it is added to that type's row.
        EXPECT_EQ(Without(registered, row.operations), std::vector<std::string>{}) << "registered, not listed";
    }
}

}  // namespace
