// The test scene's tools, loaded by name and drawn by repaints of the development view.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "actors/WeaponTarget.h"
#include "devtools/AIParameterTester.h"
#include "devtools/BoxCaster.h"
#include "devtools/CameraGun.h"
#include "devtools/Test_Effect.h"
#include "engine/animation/Animator.h"
#include "engine/graph/SceneGraph.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Gizmos.h"
#include "engine/ui/Button.h"
#include "tests/core/BootFixture.h"

using engine::Gizmos;
using engine::GizmoShape;

// Loads the Test_Tools scene and checks the tools in it: shapes drawn by the box caster and the
// aim tester, effects placed by buttons, and the damage and orbit of the camera gun. The drawing
// tests set a tool's fields, call Gizmos::Repaint and read the result back through Drawn, which
// filters by kind and exact colour. The input tests feed a tap, button, axis or scroll and then
// step the engine so that components see it. Expected numbers follow from where the scene puts its
// objects, so moving one there breaks the checks here.
class TestToolsTest : public BootFixture {
  protected:
    void SetUp() override {
        // Has to precede the base SetUp, which would otherwise run with the earlier value.
        withServer = false;
        BootFixture::SetUp();
        engine::SceneManager::LoadScene("Test_Tools");
        // Frames run between the load and the first lookup. A failed assertion here in SetUp keeps
        // the test body from running against a missing scene.
        for (int i = 0; i < 3; ++i) engine::Engine::Step(1.0f / 30);
        ASSERT_TRUE(engine::GameObject::Find("BoxCaster"));
    }
    // Returns copies, so a result outlives the next Repaint. Drawing order is kept, which lets the
    // scatter test pair shots[i] with onward[i].
    static std::vector<GizmoShape> Drawn(GizmoShape::Kind kind, const glm::vec4& color) {
        std::vector<GizmoShape> out;
        for (const GizmoShape& g : Gizmos::Drawn())
            if (g.kind == kind && g.color == color) out.push_back(g);
        return out;
    }
    template <class T>
    static T* Tool(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
};

// Compares the distance between the points, not axis by axis: an error of 0.0008 on two axes is
// about 0.0011 in length and fails the default tolerance.
static void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
    EXPECT_LT(glm::length(a - b), tolerance)
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

TEST_F(TestToolsTest, TheBoxCastDrawsItsHitOrItsFullLength) {
    // The wall's near face is at z 19.5 and the box reaches 3 / 6 ahead of the caster.
    Gizmos::Repaint();
    auto rays = Drawn(GizmoShape::Kind::Ray, Gizmos::kRed);
    auto cubes = Drawn(GizmoShape::Kind::WireCube, Gizmos::kRed);
    ASSERT_EQ(rays.size(), 1u);
    ASSERT_EQ(cubes.size(), 1u);
    ExpectNear(rays[0].a, {0, 1, 0});
    // A ray's b is an offset from a, not an end point: 19.5 to the wall less the box's reach of
    // 0.5 gives 19, so the cube is centred at a + b = (0, 1, 19).
    ExpectNear(rays[0].b, {0, 0, 19});
    ExpectNear(cubes[0].a, {0, 1, 19});
    ExpectNear(cubes[0].b, {3, 3, 3});
    auto logged = engine::EventLog::Find("gizmo");
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged[0].fields["shape"], "ray");
    EXPECT_EQ(logged[0].fields["color"], "red");

    // Turned away from the wall: one red ray of 100 units and no cube.
    engine::GameObject::Find("BoxCaster")->GetTransform().SetEulerAngles({0, 180, 0});
    Gizmos::Repaint();
    rays = Drawn(GizmoShape::Kind::Ray, Gizmos::kRed);
    // Still one ray after the second repaint, so the list holds the latest repaint alone and does
    // not pile up.
    ASSERT_EQ(rays.size(), 1u);
    ExpectNear(rays[0].b, {0, 0, -100});
    EXPECT_TRUE(Drawn(GizmoShape::Kind::WireCube, Gizmos::kRed).empty());

    // A disabled tool no longer draws.
    Tool<BoxCaster>("BoxCaster")->SetEnabled(false);
    Gizmos::Repaint();
    EXPECT_TRUE(Drawn(GizmoShape::Kind::Ray, Gizmos::kRed).empty());
}

TEST_F(TestToolsTest, TheAimScatterDrawsItsCircleAndOneShotPerRay) {
    auto* tester = Tool<AIParameterTester>("AIParameterTester");
    ASSERT_TRUE(tester);
    const glm::vec3 origin{0, 1.6f, -10};
    struct Row {
        const char* name;
        bool toHead;
        int rayCount;
        glm::vec3 aim;
    };
    for (const Row& r :
         {Row{"head, three rays", true, 3, {0, 1.7f, 40}}, Row{"body, no rays", false, 0, {0, 1.1f, 40}}}) {
        SCOPED_TRACE(r.name);
        // Plain fields, read when the tool draws: a Repaint is enough and no frame has to be
        // stepped.
        tester->ToHead = r.toHead;
        tester->RayCount = r.rayCount;
        Gizmos::Repaint();
        // Ring 2: 2 × 5 + 12 units towards the aim, a circle of diameter 1.5.
        const glm::vec3 facing = glm::normalize(r.aim - origin);
        // For the head row the aim is (0, 0.1, 50) from the origin, so the centre lies near (0,
        // 1.644, 12); for the body row the line falls instead and y is near 1.38.
        const glm::vec3 center = origin + facing * 22.0f;
        auto spheres = Drawn(GizmoShape::Kind::WireSphere, Gizmos::kRed);
        ASSERT_EQ(spheres.size(), 1u);
        ExpectNear(spheres[0].a, center);
        EXPECT_FLOAT_EQ(spheres[0].radius, 0.75f);
        auto shots = Drawn(GizmoShape::Kind::Line, Gizmos::kGreen);
        auto onward = Drawn(GizmoShape::Kind::Line, Gizmos::kCyan);
        // The row without rays must still draw the circle, but no lines.
        ASSERT_EQ(shots.size(), size_t(r.rayCount));
        ASSERT_EQ(onward.size(), size_t(r.rayCount));
        // One circle, a green and a cyan line per ray, and two shapes of the other tool: 9 for the
        // head row, 3 for the body row. A stray shape of any colour fails here.
        EXPECT_EQ(Gizmos::Drawn().size(),
                  size_t(1 + 2 * r.rayCount + 2));  // and the box caster's ray and cube
        for (int i = 0; i < r.rayCount; ++i) {
            const glm::vec3 p = shots[i].b;
            ExpectNear(shots[i].a, origin);
            // Within the circle, in its plane.
            EXPECT_LE(glm::length(p - center), 0.75f + 1e-3f);
            // A zero dot product with the facing direction means the offset from the centre is
            // perpendicular to it.
            EXPECT_NEAR(glm::dot(p - center, facing), 0.0f, 1e-3f);
            ExpectNear(onward[i].a, p);
            // The onward line runs 200 times the origin-to-hit vector, some 4400 units, which
            // magnifies rounding in p; hence the wider tolerance.
            ExpectNear(onward[i].b, p + (p - origin) * 200.0f, 0.05f);
        }
    }
    tester->Show = false;
    Gizmos::Repaint();
    // The box caster still draws in red, but as a ray and a cube, so the sphere filter sees the
    // tester alone.
    EXPECT_TRUE(Drawn(GizmoShape::Kind::WireSphere, Gizmos::kRed).empty());
}

TEST_F(TestToolsTest, EachEffectButtonPlacesItsTemplateWhereTheTemplateStands) {
    const glm::vec3 positions[] = {{-4, 1, 6}, {-2, 1, 6}, {0, 1, 6}, {2, 1, 6}, {4, 1, 6}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const std::string name = "Test_Effect_" + std::to_string(i);
        // Nothing may bear the name before the click, or the lookup afterwards could find an
        // object the button did not place.
        ASSERT_FALSE(engine::GameObject::Find(name));
        auto* button = engine::GameObject::Find("Test_Effect/EffectButton_" + std::to_string(i))
                           ->GetComponent<engine::Button>();
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->Click());
        engine::GameObject* placed = engine::GameObject::Find(name);
        ASSERT_TRUE(placed);
        ExpectNear(placed->GetTransform().Position(), positions[i]);
        // Templates are turned in steps of 45 degrees, from 0 for the first to 180 for the last,
        // so a button wired to the wrong template shows in the angle as well as the position.
        EXPECT_NEAR(placed->GetTransform().EulerAngles().y, 45.0f * i, 1e-2f);
        // Effects of earlier clicks stay in the scene, so only the later names can be required to
        // be absent.
        for (int j = i + 1; j < 5; ++j)
            EXPECT_FALSE(engine::GameObject::Find("Test_Effect_" + std::to_string(j)));
    }
}

TEST_F(TestToolsTest, AClickDamagesAFigureBoneAndNothingElse) {
    auto* figure = Tool<Health>("TestFigure");
    ASSERT_TRUE(figure && Tool<CameraGun>("TestCamera"));
    ASSERT_EQ(figure->health, 100);
    // Aims by projecting the object's position through the main camera, so the tap follows the
    // scene's layout; the frames stepped afterwards let the tap be handled before health is read.
    auto click = [](const char* name) {
        engine::Camera* camera = engine::Camera::Main();
        const glm::vec3 at =
            camera->WorldToScreenPoint(engine::GameObject::Find(name)->GetTransform().Position());
        engine::Touches::Tap(0, glm::vec2(at.x, at.y));
        engine::Engine::StepFrames(3);
    };
    click("Crate");  // a collider without a WeaponTarget
    EXPECT_EQ(figure->health, 100);
    // The figure's bones come quiet out of the scene: kinematic, and the neck joint does not fight the hits.
    auto* neck = engine::GameObject::Find("TestFigure/Head")->GetComponent<engine::Joint>();
    ASSERT_TRUE(neck && neck->connectedBody);
    EXPECT_FALSE(neck->enablePreprocessing);
    EXPECT_FALSE(neck->enableCollision);
    EXPECT_TRUE(neck->GetComponent<engine::Rigidbody>()->isKinematic);
    auto* animator = figure->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    click("TestFigure/Head");
    // Each hit takes 20, on head and spine alike. The checks build on one another: 100, 80, 60, 40
    // and finally 0.
    EXPECT_EQ(figure->health, 80);
    EXPECT_EQ(animator->CurrentStateName(), "GetHit");
    EXPECT_EQ(animator->GetFloat("GetHitY"), 2.0f) << "the head is above the chest line, on the left";
    // The scene wires the figure's hit points to its own graph, with the text the event carries.
    EXPECT_EQ(engine::Graphs::GetVariable(figure->GetGameObject(), "text").AsString(), "Health = 80");
    click("TestFigure/Spine");
    EXPECT_EQ(figure->health, 60);
    // Only the frame the button went down shoots.
    engine::Touches::MouseDown({960, 540});
    // The button is held for five frames. A shot per frame would take 100 and leave nothing, where
    // a single one takes 60 to 40.
    engine::Engine::StepFrames(5);
    engine::Touches::MouseUp();
    engine::Engine::StepFrames(1);
    EXPECT_EQ(figure->health, 40);  // the head at the centre, struck once
    for (int i = 0; i < 2; ++i) click("TestFigure/Spine");
    EXPECT_EQ(figure->health, 0);
    EXPECT_EQ(animator->CurrentStateName(), "Death");
}

TEST_F(TestToolsTest, TheCameraOrbitsAndLooksAtTheFigureWhateverItsAngleOrDistance) {
    auto* gun = Tool<CameraGun>("TestCamera");
    ASSERT_TRUE(gun);
    const glm::vec3 lookAt =
        engine::GameObject::Find("TestFigure")->GetTransform().Position() + glm::vec3(0, 1.7f, 0);
    struct Row {
        const char* name;
        float yRot, distance;
        float horizontal, scroll;
        float wantYRot, wantDistance;
    };
    // An axis of -1 turns the camera by +1 degree in a frame. From 359 that gives 360, which is
    // kept; from 359.5 it gives 360.5, which becomes 0 and not 0.5.
    for (const Row& r :
         {Row{"turned to exactly 360, it stays", 359, 3, -1, 0, 360, 3},
          Row{"past 360 it is 0 again", 359.5f, 3, -1, 0, 0, 3}, Row{"past -360 too", -359.5f, 3, 1, 0, 0, 3},
          Row{"a quarter turn", 0, 3, -1, 0, 1, 3}, Row{"scrolled in", 90, 3, 0, 1, 90, 2},
          Row{"scrolled past the look-at point", 0, 3, 0, 4, 0, -1}}) {
        SCOPED_TRACE(r.name);
        gun->yRot = r.yRot;
        gun->distance = r.distance;
        engine::Input::SetAxis("Horizontal", r.horizontal);
        engine::Input::Scroll(r.scroll);
        engine::Engine::StepFrames(1);
        // Cleared before the second frame, so the turn counts once. The scroll is not cleared
        // here, yet a scroll of 1 must take the distance from 3 to 2 and no further.
        engine::Input::SetAxis("Horizontal", 0);
        engine::Engine::StepFrames(1);
        EXPECT_FLOAT_EQ(gun->yRot, r.wantYRot);
        EXPECT_FLOAT_EQ(gun->distance, r.wantDistance);
        const engine::Transform& camera = gun->GetTransform();
        const float a = glm::radians(r.wantYRot);
        // Angle 0 puts the camera on the +z side of the look-at point and 90 on the +x side. A
        // distance of -1 puts it on the opposite side, one unit towards -z.
        ExpectNear(camera.Position(), lookAt + glm::vec3(std::sin(a), 0, std::cos(a)) * r.wantDistance);
        // Computed from the actual position, so it also holds at distance -1, where the camera has
        // to face the other way to keep the figure in view.
        ExpectNear(camera.Forward(), glm::normalize(lookAt - camera.Position()));
    }
}
