/*
 * Runs once the rig has been placed on its firing spot and connects it to the scene around it. It
 * registers the rig as the mission's player, finds the HUD parts by object name and hands them
 * over together, then copies the spot's own settings into the rig's controllers. A rig on a moving
 * carrier also gets the carrier's movement components, and the mission's graph receives the
 * cameras and the player. The start rotation comes last, through a callback that
 * PlayerZoomControoller runs when the scope is in place.
 */
#include "player/Player_Loader.h"

#include "core/GameUtils.h"
#include "engine/animation/Animator.h"
#include "engine/graph/SceneGraph.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "mission/ControlUI.h"
#include "mission/MissionLoadHook.h"
#include "player/Button_Reload.h"
#include "player/Button_Shoot.h"
#include "player/NormalAim.h"
#include "player/Player.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerHolders.h"
#include "player/PlayerMission.h"
#include "player/PlayerMoveController.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavPathMover.h"
#include "player/PlayerReloadController.h"
#include "player/PlayerRotationController.h"
#include "player/PlayerZoomControoller.h"
#include "player/Scope.h"
#include "player/ZoomUI.h"

ENGINE_REGISTER_COMPONENT(Player_Loader)

void Player_Loader::Describe(engine::FieldSet<Player_Loader>& f) {
    f.Field("playerBulletController_BulletCameraPosEnding",
            &Player_Loader::playerBulletController_BulletCameraPosEnding)
        .Field("playerStartRotation", &Player_Loader::playerStartRotation)
        .Field("playerRotationController_MinimumX", &Player_Loader::playerRotationController_MinimumX)
        .Field("playerRotationController_MaximumX", &Player_Loader::playerRotationController_MaximumX)
        .Field("playerRotationController_MinimumY", &Player_Loader::playerRotationController_MinimumY)
        .Field("playerRotationController_MaximumY", &Player_Loader::playerRotationController_MaximumY)
        .Field("playerMoveType", &Player_Loader::playerMoveType);
}

void Player_Loader::Awake() {
    engine::Ref<Player_Loader> self(this);
    // The callback checks its reference first, so a completion that arrives after this component
    // is gone does nothing.
    MissionLoadHook::Bind(this, [self] {
        if (self) self->OnLoadItemCompleted();
    });
}

void Player_Loader::OnLoadItemCompleted() {
    engine::Transform* first = GetTransform().GetChild(0);
    Player* player = first ? first->GetGameObject()->GetComponent<Player>() : nullptr;
    // Without a rig nothing below can be bound, so the mission's player and the HUD are left as
    // they were.
    if (!player) {
        engine::Log::Error("Player_Loader: the firing spot '" + GetGameObject()->Name() + "' holds no rig");
        return;
    }
    PlayerMission::SetPlayer(player);
    // Null when the rig template has no zoom controller, so each use below checks it.
    PlayerZoomControoller* zoom = player->playerZoomControoller;
    PlayerHud hud;

    if (engine::GameObject* aimLoader = engine::GameObject::Find("ScopeAim_Loader")) {
        if (engine::Transform* placed = aimLoader->GetTransform().GetChild(0)) {
            GameUtils::Log("Player_Loader / ScopeAim_Loader / " + placed->GetGameObject()->Name());
            ScopeAim* scopeAim = placed->GetGameObject()->GetComponentInChildren<ScopeAim>(true);
            NormalAim* normalAim = placed->GetGameObject()->GetComponentInChildren<NormalAim>(true);
            hud.scopeAim = scopeAim;
            if (zoom) {
                // The zoom controller keeps the game objects rather than the components, because
                // it shows and hides them whole.
                zoom->ScopeAim = scopeAim ? scopeAim->GetGameObject() : nullptr;
                zoom->NormalAim = normalAim ? normalAim->GetGameObject() : nullptr;
            }
            // Both aims start hidden. PlayerZoomControoller::SetZoom brings up the crosshair at
            // zoom 1, or the scope once the arm is at the eye.
            if (scopeAim) scopeAim->GetGameObject()->SetActive(false);
            if (normalAim) normalAim->GetGameObject()->SetActive(false);
        }
    }

    if (engine::GameObject* zoomUi = engine::GameObject::Find("ZoomUI")) {
        hud.zoomUI = zoomUi->GetComponent<ZoomUI>();
        if (zoom) zoom->zoomUI = hud.zoomUI;
    }
    engine::GameObject* reloadButton = engine::GameObject::Find("Button_Reload");
    // Assigned even when the button was not found, so the controller then holds null rather than
    // an earlier button.
    if (player->playerReloadController) player->playerReloadController->Button_Reload = reloadButton;
    if (reloadButton) hud.reloadButton = reloadButton->GetComponent<Button_Reload>();
    if (engine::GameObject* shoot = engine::GameObject::Find("Button_Shoot")) {
        hud.shootButton = shoot->GetComponent<Button_Shoot>();
        if (player->playerBulletController) player->playerBulletController->button_Shoot = hud.shootButton;
    }
    // The HUD's own hook may run after this one, so the HUD is found here rather than on the mission.
    if (engine::GameObject* controls = engine::GameObject::Find("ControlUI"))
        hud.controlUI = controls->GetComponent<ControlUI>();
    // Comes after all the lookups, since it takes the HUD parts as one set. It also gives the
    // scope overlay its player and controllers, which the overlay needs for its ray tests.
    player->WireHud(hud);

    if (PlayerBulletController* bullets = player->playerBulletController) {
        // Only the first entry belongs to this spot. The list is grown when empty, and any later
        // entries keep their values.
        if (bullets->bulletCameraPos_Ending.empty()) bullets->bulletCameraPos_Ending.resize(1);
        bullets->bulletCameraPos_Ending[0] = playerBulletController_BulletCameraPosEnding;
    }

    if (PlayerRotationController* look = player->playerRotationController) {
        look->minimumX = playerRotationController_MinimumX;
        look->maximumX = playerRotationController_MaximumX;
        look->minimumY = playerRotationController_MinimumY;
        look->maximumY = playerRotationController_MaximumY;
        // Enabled only after all four limits are in, so the controller starts with this spot's
        // range of view.
        look->SetEnabled(true);
    }

    // The start rotation waits until the scope is placed on the weapon.
    if (zoom && zoom->OnSetZoomPos_Complete.empty()) {
        // Queued only while nothing else is waiting, so a second load completion before the scope
        // is placed does not turn the rig twice.
        engine::Ref<Player_Loader> self(this);
        zoom->OnSetZoomPos_Complete.push_back([self] {
            if (self) self->SetPlayerRotation();
        });
    }

    if (playerMoveType != GameDefine::PlayerMoveType::None && player->playerMoveController) {
        // The carrier is the spot's grandparent: its parent's parent. A spot less deep in the
        // scene has no carrier, and the move controller is then left without its set-up.
        engine::Transform* parent = GetTransform().Parent();
        engine::Transform* carrier = parent ? parent->Parent() : nullptr;
        if (carrier) {
            PlayerMoveController* move = player->playerMoveController;
            engine::GameObject* go = carrier->GetGameObject();
            move->currentNavMove = go->GetComponent<engine::NavPathMover>();
            move->navMeshAgent = go->GetComponent<engine::NavMeshAgent>();
            move->animator = go->GetComponent<engine::Animator>();
            move->playerMoveType = playerMoveType;
            // Init comes last so that it finds the carrier's components and the move type already
            // in place. A component the carrier lacks is passed on as null.
            move->Init();
        }
    }

    if (engine::GameObject* flow = engine::GameObject::Find("MissionFlow_Start")) {
        if (PlayerCameraController* cams = player->playerCameraController) {
            // The quoted names are the variables' names inside the graph, so they have to change
            // together with it.
            engine::Graphs::SetVariable(flow, "MainCamera", engine::GraphValue(cams->MainCamera.Get()));
            engine::Graphs::SetVariable(flow, "FPSCamera", engine::GraphValue(cams->FPSCamera.Get()));
            engine::Graphs::SetVariable(flow, "ActionCamera", engine::GraphValue(cams->ActionCamera.Get()));
        }
        engine::Graphs::SetVariable(flow, "Player", engine::GraphValue(player->GetGameObject()));
    }
}

void Player_Loader::SetPlayerRotation() {
    GameUtils::Log("Player_Loader SetPlayerRotation");
    // The rig is looked up again instead of being kept from the load, because this runs later and
    // the spot's first child may have changed or gone by then.
    engine::Transform* first = GetTransform().GetChild(0);
    Player* player = first ? first->GetGameObject()->GetComponent<Player>() : nullptr;
    if (player && player->playerRotationController)
        player->playerRotationController->SetRotation(playerStartRotation);
}
