/*
 * Turns taps and holds on the fire button into shots and draws the ammunition count. A tap reaches
 * Shoot through the listener added in Awake; a hold sets buttonPressed, which the fixed-update
 * subscription made in Start reads to call the same Shoot. Both ways therefore pass the same
 * checks on bullets and scope. SetBulletView is separate and draws just the numbers it is given.
 */
#include "player/Button_Shoot.h"

#include <algorithm>

#include "engine/object/ComponentRegistry.h"
#include "engine/time/Streams.h"
#include "engine/ui/Button.h"
#include "mission/Mission_X.h"
#include "mission/ControlUI.h"
#include "engine/ui/Text.h"
#include "player/Player.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerMission.h"
#include "player/PlayerShootController.h"
#include "player/PlayerZoomControoller.h"

ENGINE_REGISTER_COMPONENT(Button_Shoot)

void Button_Shoot::Describe(engine::FieldSet<Button_Shoot>& f) {
    f.Field("BulletIcon_Enable", &Button_Shoot::BulletIcon_Enable)
        .Field("BulletIcon_Disable", &Button_Shoot::BulletIcon_Disable)
        .Field("Display_LotsOfBullets", &Button_Shoot::Display_LotsOfBullets)
        .Field("Display_Normal", &Button_Shoot::Display_Normal)
        .Field("Text_NumberOfBullets", &Button_Shoot::Text_NumberOfBullets);
}

// Looks the player up on first use and again whenever the kept reference has become empty.
Player* Button_Shoot::player() {
    if (!_player) _player = PlayerMission::GetPlayer();
    return _player.Get();
}

void Button_Shoot::Shoot() {
    PlayerShootController* shoot = shoot_.Get();
    const PlayerBulletController* bullets = bullets_.Get();
    if (!shoot || !bullets || bullets->CurrentBulletCount <= 0) return;
    // A missing zoom controller counts as not scoped, so a sniper rifle then cannot fire from this
    // button, while other guns are unaffected.
    const bool scoped = zoom_ && zoom_->isZoom;
    if (shoot->weaponType == GameDefine::GunType::SniperRifle && !scoped) return;
    shoot->Shoot();
}

void Button_Shoot::SetBulletView(int current, int max) {
    auto show = [](const engine::Ref<engine::GameObject>& go, bool on) {
        if (go) go->SetActive(on);
    };
    if (current >= 10) {
        show(Display_Normal, false);
        show(Display_LotsOfBullets, true);
        if (Text_NumberOfBullets) Text_NumberOfBullets->SetText(std::to_string(current));
        return;
    }
    show(Display_Normal, true);
    show(Display_LotsOfBullets, false);
    // Every icon is hidden first, so none from an earlier, larger magazine stays visible beyond
    // the slots drawn below.
    for (auto& icon : BulletIcon_Enable) show(icon, false);
    for (auto& icon : BulletIcon_Disable) show(icon, false);
    // The shorter list sets the limit because each slot indexes both lists.
    const int slots = static_cast<int>(std::min(BulletIcon_Enable.size(), BulletIcon_Disable.size()));
    const int n = std::min({max, 9, slots});
    for (int i = 0; i < n; ++i) {
        // Centres the row on x = 0. With max 5 and current 3 the slots lie at -30, -15, 0, 15 and
        // 30; the first three show the enabled icon and the last two the disabled one.
        const float x = static_cast<float>(i) * offset - static_cast<float>(n - 1) * offset * 0.5f;
        for (auto* list : {&BulletIcon_Enable, &BulletIcon_Disable}) {
            if (engine::GameObject* icon = (*list)[static_cast<size_t>(i)].Get()) {
                glm::vec3 p = icon->GetTransform().LocalPosition();
                p.x = x;
                icon->GetTransform().SetLocalPosition(p);
            }
        }
        show(i < current ? BulletIcon_Enable[static_cast<size_t>(i)]
                         : BulletIcon_Disable[static_cast<size_t>(i)],
             true);
    }
}

void Button_Shoot::Awake() {
    // The HUD's tap binding: a tap on the button fires once.
    if (auto* tap = GetComponent<engine::Button>()) {
        engine::Ref<Button_Shoot> self(this);
        tap->onClick.AddListener([self] {
            if (self) self->Shoot();
        });
    }
}

void Button_Shoot::Start() {
    if (streamsMade_) return;
    streamsMade_ = true;
    // Holding the button with an assault rifle fires at the shot delay's pace, only while the HUD shows.
    engine::Ref<Button_Shoot> self(this);
    autoFire_ = engine::Streams::EveryFixedUpdate().Subscribe([self](engine::Unit) {
        Button_Shoot* me = self.Get();
        if (!me || !me->buttonPressed) return;
        // Checked at every step, so hiding the HUD pauses the fire without clearing buttonPressed;
        // if the button is still held when the HUD returns, firing goes on.
        Mission_X* mission = Mission_X::Instance();
        const engine::GameObject* hud = mission && mission->controlUI ? mission->controlUI->GetGameObject() : nullptr;
        if (!hud || !hud->ActiveInHierarchy()) return;
        if (me->shoot_ && me->shoot_->weaponType == GameDefine::GunType::AssaultRifle) me->Shoot();
    });
}

void Button_Shoot::OnDisable() {
    autoFire_.Dispose();
    autoFire_ = engine::Disposable();
}

void Button_Shoot::OnPointerDown(const engine::PointerEventData&) { buttonPressed = true; }
void Button_Shoot::OnPointerUp(const engine::PointerEventData&) { buttonPressed = false; }
