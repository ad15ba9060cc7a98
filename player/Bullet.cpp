/*
 * Runs the bullet's spins, trails, sparks and the shedding of its pieces, through looping tweens
 * and delayed callbacks on unscaled time. RotationStart ends the earlier trail spin and wipes the
 * trails before it starts new tweens. BottomOut and MiddleOut share PieceOut, which waits, plays
 * that piece's sparks through PlayParticleSystem, then slides the piece away and hides it.
 */
#include "player/Bullet.h"

#include "core/GameUtils.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/time/Timers.h"
#include "player/EffectLayers.h"

ENGINE_REGISTER_COMPONENT(Bullet)

void Bullet::Describe(engine::FieldSet<Bullet>& f) {
    f.Field("Rot", &Bullet::Rot, engine::kOptional)
        .Field("Top", &Bullet::Top, engine::kOptional)
        .Field("Middle", &Bullet::Middle, engine::kOptional)
        .Field("Bottom", &Bullet::Bottom, engine::kOptional)
        .Field("BulletSparkMiddle", &Bullet::BulletSparkMiddle)
        .Field("BulletSparkBottom", &Bullet::BulletSparkBottom)
        .Field("BulletRotationSpeed", &Bullet::BulletRotationSpeed)
        .Field("RotationTrail", &Bullet::RotationTrail, engine::kOptional)
        .Field("TrailRotationSpeed", &Bullet::TrailRotationSpeed)
        .Field("Trail", &Bullet::Trail);
}

// The old trail spin has to end first: tweener is overwritten below, and an endless tween without
// its handle could no longer be stopped from here. At the default speeds the body turns 720
// degrees a second and the trail 72.
void Bullet::RotationStart() {
    RotationStop();
    TrailClear();
    if (Rot)
        engine::Tweens::LocalRotateBy(*Rot, glm::vec3(0.0f, 0.0f, BulletRotationSpeed), 0.5f)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Restart)
            .SetUnscaled();
    if (RotationTrail)
        tweener =
            engine::Tweens::LocalRotateBy(*RotationTrail, glm::vec3(0.0f, 0.0f, TrailRotationSpeed), 5.0f)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Restart)
                .SetUnscaled();
}

// Looks at no more than the first two children of RotationTrail, and at fewer if it has fewer,
// then at the separate Trail object. Children without a trail renderer are passed over.
void Bullet::TrailClear() {
    if (engine::Transform* holder = RotationTrail.Get())
        for (int i = 0; i < 2 && i < holder->ChildCount(); ++i)
            if (auto* trail = holder->GetChild(i)->GetGameObject()->GetComponent<engine::TrailRenderer>())
                trail->Clear();
    if (engine::GameObject* go = Trail.Get())
        if (auto* trail = go->GetComponent<engine::TrailRenderer>()) trail->Clear();
}

void Bullet::RotationStop() {
    if (tweener.IsActive()) tweener.Kill();
    tweener = engine::Tween();
}

void Bullet::BottomOut(float delay) { PieceOut(delay, true); }
void Bullet::MiddleOut(float delay) { PieceOut(delay, false); }

// With a delay of 0.5 the sparks start at 0.5 real seconds, the piece slides for 3 more and is
// hidden at 3.5. Both callbacks hold references they test again, since the bullet or the piece may
// be gone by then. A bullet without that piece still shows the sparks.
void Bullet::PieceOut(float delay, bool bottom) {
    engine::Ref<Bullet> self(this);
    // Kept with the bullet: a bullet taken back to the pool first drops its separations.
    Disposables().Add(engine::Timers::After(
        delay,
        [self, bottom] {
            Bullet* b = self.Get();
            if (!b) return;
            b->PlayParticleSystem(bottom ? b->BulletSparkBottom.Get() : b->BulletSparkMiddle.Get());
            GameUtils::Log(bottom ? "SparksPlay Bottom" : "SparksPlay Middle");
            engine::Transform* piece = bottom ? b->Bottom.Get() : b->Middle.Get();
            if (!piece) return;
            // Only z changes; x and y keep the values the piece has when the delay ends, not when
            // PieceOut was called.
            glm::vec3 end = piece->LocalPosition();
            end.z = -1.0f;
            engine::Ref<engine::GameObject> pieceObject(piece->GetGameObject());
            engine::Tweens::LocalMove(*piece, end, 3.0f).SetUnscaled().OnComplete([pieceObject] {
                if (engine::GameObject* go = pieceObject.Get()) go->SetActive(false);
            });
        },
        engine::TimeKind::Unscaled));
}

// The system is stopped before its pose and clock are set, so the burst starts afresh with them.
// Unscaled time keeps the sparks moving while game time is halted.
void Bullet::PlayParticleSystem(engine::ParticleSystem* particle) {
    if (!particle) return;
    engine::GameObject* go = particle->GetGameObject();
    go->SetActive(true);
    particle->Stop(true);
    GameUtils::SetLayerRecursively(go, ProjectLayer("DynamicObjects"));
    engine::Transform& t = go->GetTransform();
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalEulerAngles(glm::vec3(0.0f, 180.0f, 0.0f));
    t.SetLocalScale(glm::vec3(0.3f));
    particle->useUnscaledTime = true;
    particle->Play(true);
}

// Starts both spark systems at once and, unlike PlayParticleSystem, leaves their layer, pose and
// clock alone.
void Bullet::ResetParticle() {
    for (engine::ParticleSystem* spark : {BulletSparkMiddle.Get(), BulletSparkBottom.Get()}) {
        if (!spark) continue;
        spark->GetGameObject()->SetActive(true);
        spark->Play(true);
    }
}

void Bullet::StopParticle() {
    for (engine::ParticleSystem* spark : {BulletSparkMiddle.Get(), BulletSparkBottom.Get()})
        if (spark) spark->Stop(true);
}
