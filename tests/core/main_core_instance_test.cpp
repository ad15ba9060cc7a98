// MainCore::Instance() follows the core component through its life: found once it exists, null once it
// is destroyed or the engine is reset, and found again when a new one comes.
#include <gtest/gtest.h>

#include "core/MainCore.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "tests/core/BootFixture.h"

namespace {

class MainCoreInstanceTest : public BootFixture {
protected:
    MainCoreInstanceTest() { withServer = false; }
};

TEST_F(MainCoreInstanceTest, FollowsTheCoreThroughDestroyAndReset) {
    EXPECT_EQ(MainCore::Instance(), nullptr);
    engine::GameObject* go = engine::GameObject::Create("MainCore");
    EXPECT_EQ(MainCore::Instance(), nullptr) << "an object of that name without the component";
    MainCore* core = go->AddComponent<MainCore>();
    EXPECT_EQ(MainCore::Instance(), core);

    engine::GameObject::Destroy(go);
    engine::Engine::Step(1.0f / 30);
    EXPECT_EQ(MainCore::Instance(), nullptr);

    MainCore* second = engine::GameObject::Create("MainCore")->AddComponent<MainCore>();
    EXPECT_EQ(MainCore::Instance(), second);
    engine::Engine::Reset();
    EXPECT_EQ(MainCore::Instance(), nullptr);

    // A core whose object takes the name later is still found by it.
    engine::GameObject* late = engine::GameObject::Create("Core");
    MainCore* third = late->AddComponent<MainCore>();
    late->SetName("MainCore");
    EXPECT_EQ(MainCore::Instance(), third);
}

}  // namespace
