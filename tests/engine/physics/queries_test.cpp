// Ray, ray-all, overlap and box-cast queries over colliders placed in a world stepped by the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/object/Resources.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Decals.h"
#include "engine/physics/Physics.h"
#include "engine/pool/Pool.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 30.0f;

// Colliders live in engine-wide state, so each test resets the engine both before and after
// itself. Without that, a box left by one test could answer the rays of the next.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    // Places a box by its world position. With the default size of 1 the near face stands half a
    // unit before the centre, which is where distances such as 4.5 for a box at z = 5 come from.
    static BoxCollider* Box(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(1)) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(pos);
        auto* b = go->AddComponent<BoxCollider>();
        b->SetSize(size);
        return b;
    }
    // Sorts the names so that expectations can be written alphabetically and do not depend on the
    // order in which hits are returned. Duplicates are kept. Each hit's object is dereferenced, so
    // the hits must still refer to live objects.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.GetGameObject()->Name());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(PhysicsTest, RayThroughTwoBoxesNearestAndAll) {
    // The farther box is created first, so creation order alone cannot produce the expected
    // nearest hit.
    Box("Far", {0, 0, 10});
    Box("Near", {0, 0, 5});
    Box("Aside", {3, 0, 5});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5);
    EXPECT_NEAR(glm::distance(hit.point, glm::vec3(0, 0, 4.5f)), 0.0f, 1e-5);
    EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0, 0, -1)), 0.0f, 1e-5);
    // Face 5 is the box's -z side, the one turned towards a ray that travels along +z. The ray
    // meets it in the middle, hence the texture coordinates of one half.
    EXPECT_EQ(hit.faceIndex, 5);
    EXPECT_NEAR(hit.textureCoord.x, 0.5f, 1e-5);
    EXPECT_NEAR(hit.textureCoord.y, 0.5f, 1e-5);

    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), (std::vector<std::string>{"Far", "Near"}));
    // The limit applies to the surface, not the centre: Far's front face is at 9.5, beyond 9,
    // while Near's is at 4.5.
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 9.0f)), (std::vector<std::string>{"Near"}))
        << "ray-all stops at its distance";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "a zero direction meets nothing";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit)) << "boxes behind the ray";
}

// One box is edited step by step with a query after each edit, so a shape kept from the previous
// query would give the previous distance. The edits add up, and each expected value builds on the
// one before.
TEST_F(PhysicsTest, QueriesFollowMovesAndEdits) {
    BoxCollider* box = Box("Box", {0, 0, 5});
    GameObject* parent = GameObject::Create("Carrier");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5);

    box->GetTransform().SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-5) << "moved";
    // The depth of 3 puts the front face 1.5 before the centre: 8 - 1.5 = 6.5.
    box->SetSize({1, 1, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-5) << "resized";
    // The centre is an offset within the object, so the box's middle is now at z = 7 and its face
    // at 7 - 1.5 = 5.5, although the transform has not moved.
    box->SetCenter({0, 0, -1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-5) << "recentred";
    // The carrier still stands at the origin, so parenting changes nothing by itself. Its move to
    // z = 2 then shifts the face from 5.5 to 7.5.
    box->GetTransform().SetParent(&parent->GetTransform());
    parent->GetTransform().SetPosition({0, 0, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-5) << "its new parent moved";
    // A zero scale along z leaves the box no depth. Such a shape must be passed over, even though
    // the ray still runs through its x and y extent.
    parent->GetTransform().SetLocalScale({1, 1, 0});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "a flattened collider meets nothing";
}

// Shapes and world matrices are kept between queries; every kind of change up the chain must reach them.
TEST_F(PhysicsTest, ChangesUpTheChainReachTheNextQuery) {
    GameObject* grand = GameObject::Create("Grand");
    GameObject* parent = GameObject::Create("Parent", grand);
    BoxCollider* box = Box("Box", {0, 0, 5});
    box->GetTransform().SetParent(&parent->GetTransform());
    Transform& t = box->GetTransform();
    RaycastHit hit;
    // A miss reads as -1, a value no hit distance can take, so hits and misses can be checked with
    // the same comparison.
    auto distance = [&] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit) ? hit.distance : -1.0f; };
    ASSERT_NEAR(distance(), 4.5f, 1e-5);

    grand->GetTransform().SetLocalPosition({0, 0, 1});
    EXPECT_NEAR(distance(), 5.5f, 1e-5) << "the grandparent moved";
    EXPECT_NEAR(glm::distance(t.Position(), glm::vec3(0, 0, 6)), 0.0f, 1e-5);
    // The box hangs 5 units along z from the grandparent at (0, 0, 1). A yaw of 90 swings that
    // offset to +x and puts the box at (5, 0, 1), off the ray.
    grand->GetTransform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(distance(), -1.0f, 1e-5) << "the grandparent turned it off the ray";
    EXPECT_NEAR(glm::distance(t.TransformPoint({0, 0, 0}), glm::vec3(5, 0, 1)), 0.0f, 1e-4);
    grand->GetTransform().Rotate({0, -90, 0});
    EXPECT_NEAR(distance(), 5.5f, 1e-4) << "and back";
    // The stretch doubles both the box's offset and its depth: the centre goes to 1 + 2 * 5 = 11,
    // the half depth to 1, and the face to 10.
    parent->GetTransform().SetLocalScale({1, 1, 2});
    EXPECT_NEAR(distance(), 10.0f, 1e-4) << "the parent stretched it";

    GameObject* carrier = GameObject::Create("Carrier");
    carrier->GetTransform().SetPosition({0, 0, 20});
    // With false the parent keeps its local values instead of its world place. Its local position
    // is zero and its z scale 2, so the box's centre lands at 20 + 10 = 30 and its face at 29.
    parent->GetTransform().SetParent(&carrier->GetTransform(), false);
    EXPECT_NEAR(distance(), 29.0f, 1e-4) << "the parent went under another object";
    // Two changes with no query between them. The second sets a world position, so the carrier's
    // move must not be added on top: the centre is at 3, the half depth is still 1 from the
    // parent's scale, and the face is at 2.
    carrier->GetTransform().SetPosition({0, 0, 30});
    box->GetTransform().SetPosition({0, 0, 3});
    EXPECT_NEAR(distance(), 2.0f, 1e-4) << "moved twice between queries: the last place holds";
    // Destroying the carrier takes the parent and the box below it along. A frame is stepped
    // before the query checks that they are gone, and the box's pointers must not be used from
    // here on.
    GameObject::Destroy(carrier);
    Engine::StepFrames(1, kDt);
    EXPECT_NEAR(distance(), -1.0f, 1e-5) << "destroyed with its carrier";
}

// Three boxes in a row, on Ignore Raycast, on layer 8 and on the default layer. Each query's mask
// decides which of them is the nearest one allowed to answer.
TEST_F(PhysicsTest, IgnoreRaycastLayerAndMasks) {
    Layers::SetLayerName(8, "Building");
    BoxCollider* ignored = Box("Ignored", {0, 0, 3});
    ignored->GetGameObject()->SetLayer(Layers::IgnoreRaycast);
    BoxCollider* wall = Box("Wall", {0, 0, 6});
    wall->GetGameObject()->SetLayer(8);
    Box("Back", {0, 0, 9});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Wall") << "the single ray skips Ignore Raycast";
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), (std::vector<std::string>{"Back", "Wall"}));

    const int32_t onlyBuilding = LayerMask::GetMask({"Building"});
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, onlyBuilding)),
              (std::vector<std::string>{"Wall"}));
    // Inverting the mask alone would also let Ignore Raycast in, and the box at z = 3 would win.
    // Combining it with the default ray mask keeps that layer out, so the ray passes two boxes and
    // meets Back.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, ~onlyBuilding & LayerMask::kDefaultRaycast));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Back");
    // An explicit mask with layer 2 reaches it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, LayerMask::kAll));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Ignored");
    // Overlaps test every layer unless told otherwise.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 0.1f).size(), 1u);

    // Layers changed after the queries above reach the next one, however they were set.
    ignored->GetGameObject()->SetLayer(0);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Ignored") << "back on the default layer";
    GameObject* carrier = GameObject::Create("Carrier");
    // The carrier stands at the origin, so the box stays at z = 3 and still leads the row. The
    // layer is then set on the carrier, and the change must reach the collider below it.
    ignored->GetTransform().SetParent(&carrier->GetTransform());
    carrier->SetLayerRecursively(Layers::IgnoreRaycast);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Wall") << "set with its parent";
}

// The boxes that should not answer stand nearer than those that should, so a wrongly admitted one
// would be the first hit and show up by name.
TEST_F(PhysicsTest, OnlyLiveCollidersAndTriggersOnRequest) {
    BoxCollider* off = Box("Off", {0, 0, 2});
    BoxCollider* inactive = Box("Inactive", {0, 0, 3});
    BoxCollider* trigger = Box("Trigger", {0, 0, 4});
    BoxCollider* doomed = Box("Doomed", {0, 0, 5});
    Box("Solid", {0, 0, 8});
    off->SetEnabled(false);
    inactive->GetGameObject()->SetActive(false);
    trigger->isTrigger = true;

    RaycastHit stored;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, stored));
    EXPECT_EQ(stored.GetGameObject()->Name(), "Trigger") << "queries meet triggers by default";
    // Leaving triggers out makes the ray pass the box at z = 4 and meet the one at z = 5. That hit
    // stays in `stored` for the check after the destruction.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, stored, Physics::kInfinity, LayerMask::kDefaultRaycast,
                                 QueryTriggers::Ignore));
    EXPECT_EQ(stored.GetGameObject()->Name(), "Doomed");

    GameObject::Destroy(doomed->GetGameObject());
    // The destruction is checked after a frame has been stepped. The hit kept from before must
    // then give null for both its collider and its object instead of a dangling pointer.
    Engine::Step(kDt);
    EXPECT_EQ(stored.GetCollider(), nullptr) << "a kept hit does not point at a destroyed collider";
    EXPECT_EQ(stored.GetGameObject(), nullptr);
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), (std::vector<std::string>{"Solid", "Trigger"}));

    // Reactivated, this box has its front face at 2.5. The limit of 3.4 ends just before the
    // trigger's face at 3.5, so one name is expected.
    inactive->GetGameObject()->SetActive(true);
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 3.4f)), (std::vector<std::string>{"Inactive"}));
}

// The shapes stand far apart, so each ray in the table can meet just one of them. The rays after
// the table start inside a shape or pass clear of it and must find nothing.
TEST_F(PhysicsTest, SpheresCapsulesAndTransformedBoxes) {
    GameObject* s = GameObject::Create("Sphere");
    s->GetTransform().SetPosition({0, 0, 10});
    // With radius 2 around z = 10, a ray from the origin meets the front at 8. One from x = 5
    // towards the centre meets the side after 3.
    s->AddComponent<SphereCollider>()->SetRadius(2);

    GameObject* c = GameObject::Create("Capsule");
    c->GetTransform().SetPosition({10, 0, 0});
    auto* cap = c->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.5f);
    cap->SetHeight(4);  // y from -2 to 2

    // A box under a scaled, turned parent: 2 units wide in the world, faces turned 90 degrees.
    GameObject* parent = GameObject::Create("Parent");
    // The unit box on the child becomes 2 units wide, so its half width is 1 and a ray from z = -5
    // meets it after 4. The quarter turn brings another of its faces to the front, yet the
    // reported normal must be in world space.
    parent->GetTransform().SetLocalScale({2, 2, 2});
    parent->GetTransform().SetPosition({0, 10, 0});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    GameObject* child = GameObject::Create("Child", parent);
    child->AddComponent<BoxCollider>();

    struct Case {
        const char* name;
        glm::vec3 origin, dir;
        const char* expect;
        float distance;
        glm::vec3 normal;
    } cases[] = {
        {"sphere front", {0, 0, 0}, {0, 0, 1}, "Sphere", 8, {0, 0, -1}},
        {"sphere side", {5, 0, 10}, {-1, 0, 0}, "Sphere", 3, {1, 0, 0}},
        {"capsule body", {0, 1, 0}, {1, 0, 0}, "Capsule", 9.5f, {-1, 0, 0}},
        {"capsule cap", {10, 10, 0}, {0, -1, 0}, "Capsule", 8, {0, 1, 0}},
        {"scaled box", {0, 10, -5}, {0, 0, 1}, "Child", 4, {0, 0, -1}},
    };
    for (const auto& k : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(k.origin, k.dir, hit)) << k.name;
        EXPECT_EQ(hit.GetGameObject()->Name(), k.expect) << k.name;
        EXPECT_NEAR(hit.distance, k.distance, 1e-4) << k.name;
        EXPECT_NEAR(glm::distance(hit.normal, k.normal), 0.0f, 1e-4) << k.name;
    }
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({10, 0, 0}, {0, 0, 1}, hit)) << "a ray from inside a capsule does not hit it";
    EXPECT_FALSE(Physics::Raycast({0, 0, 10}, {1, 0, 0}, hit)) << "nor one from inside a sphere";
    EXPECT_FALSE(Physics::Raycast({10, 2.6f, -5}, {0, 0, 1}, hit)) << "just above the capsule's top";
}

// Texture coordinates run from 0 to 1 between a face's lowest and highest corner. The half sizes
// here are 1, 2 and 3, so the +X hit at y = 1, z = 1.5 gives u = (1.5 + 3) / 6 = 0.75 and v = (1 +
// 2) / 4 = 0.75.
TEST_F(PhysicsTest, BoxFaceTextureCoordinates) {
    // A 2 x 4 x 6 box at the origin; hits at known spots of each face.
    Box("B", {0, 0, 0}, {2, 4, 6});
    // The three sizes differ, so a face that divided by the wrong axis would show up as a wrong
    // coordinate.
    struct Case {
        glm::vec3 origin, dir;
        int face;
        glm::vec2 uv;
    } cases[] = {
        {{5, 1, 1.5f}, {-1, 0, 0}, 0, {0.75f, 0.75f}},   // +X: u along z, v along y
        {{-5, -1, 0}, {1, 0, 0}, 1, {0.5f, 0.25f}},      // -X
        {{0.5f, 5, -1.5f}, {0, -1, 0}, 2, {0.75f, 0.25f}},  // +Y: u along x, v along z
        {{0, 0, -9}, {0, 0, 1}, 5, {0.5f, 0.5f}},        // -Z: u along x, v along y
        {{-1, -2, 9}, {0, 0, -1}, 4, {0.0f, 0.0f}},      // +Z at the minimum corner
    };
    for (const auto& k : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(k.origin, k.dir, hit));
        EXPECT_EQ(hit.faceIndex, k.face);
        EXPECT_NEAR(hit.textureCoord.x, k.uv.x, 1e-4) << "face " << k.face;
        EXPECT_NEAR(hit.textureCoord.y, k.uv.y, 1e-4) << "face " << k.face;
    }
    // Spheres: straight on from -z reads the middle of the map's left edge.
    GameObject* s = GameObject::Create("S");
    // Twenty units up, the sphere is clear of the box and its ray meets nothing else.
    s->GetTransform().SetPosition({0, 20, 0});
    s->AddComponent<SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.textureCoord.y, 0.5f, 1e-4);
    // This spot lies on the seam where the map's left and right edges meet, so u may be 0 or 1.
    // The remainder turns both into 0.
    EXPECT_NEAR(std::fmod(hit.textureCoord.x, 1.0f), 0.0f, 1e-4);
    // A sphere has no numbered faces, which is reported as -1 and not as face 0, a valid box face.
    EXPECT_EQ(hit.faceIndex, -1);
}

// Overlap is judged by the distance from the sphere's centre to the nearest point of a collider,
// not to its middle. The radii are picked just below and just above such distances.
TEST_F(PhysicsTest, SphereOverlap) {
    Box("Box", {0, 0, 0});                    // corner at (0.5, 0.5, 0.5)
    GameObject* s = GameObject::Create("Sphere");
    s->GetTransform().SetPosition({5, 0, 0});
    s->AddComponent<SphereCollider>()->SetRadius(1);
    GameObject* c = GameObject::Create("Capsule");
    c->GetTransform().SetPosition({0, 0, 5});
    c->AddComponent<CapsuleCollider>()->SetDirection(0);  // along x, from -0.5 to 0.5 plus caps

    // Does for overlap results what the fixture's Names does for ray hits, since these queries
    // return colliders and not hits.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->GetGameObject()->Name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The nearest point of the box is its corner, about 1.732 away along the diagonal. A test
    // against the bounds of the query sphere would already report a touch at the shorter radius,
    // because those bounds reach past the corner.
    const float toCorner = glm::length(glm::vec3(1.5f) - glm::vec3(0.5f));
    EXPECT_TRUE(names(Physics::OverlapSphere({1.5f, 1.5f, 1.5f}, toCorner - 0.01f)).empty()) << "short of the corner";
    EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 1.5f, 1.5f}, toCorner + 0.01f)), (std::vector<std::string>{"Box"}));
    // From this point the box is about 2.83 away, the capsule about 2.70 and the sphere about
    // 2.54, all within 3.6.
    EXPECT_EQ(names(Physics::OverlapSphere({2.5f, 0, 2.5f}, 3.6f)),
              (std::vector<std::string>{"Box", "Capsule", "Sphere"}));
    // A radius of zero is a valid point query and finds the capsule that contains the point. The
    // negative radius below finds nothing, although its centre lies inside the box.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 5}, 0)), (std::vector<std::string>{"Capsule"})) << "inside counts";
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
}

// The second argument holds half sizes and the reported distance is how far the box travels, not
// how far its centre is from the surface. A box reaching 0.5 ahead therefore stops after 9 before
// a face at 9.5, while the hit point lies on the face itself.
TEST_F(PhysicsTest, BoxCast) {
    Box("Wall", {0, 0, 10}, {10, 10, 1});
    Box("Post", {4, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Wall");
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4) << "the box's front face meets the wall's";
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-4);
    EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0, 0, -1)), 0.0f, 1e-4);

    // A wider box catches the post that a ray would pass.
    EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit, 8));
    // A half width of 0.75 around x = 3 reaches to 3.75 and so overlaps the post, which starts at
    // 3.5. The ray at x = 3 passed beside it. The travel is 4.5 - 0.5 = 4.
    ASSERT_TRUE(Physics::BoxCast({3, 0, 0}, {0.75f, 0.5f, 0.5f}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Post");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4);
    // The cast for all goes on past the post and reports the wall behind it as well.
    EXPECT_EQ(Physics::BoxCastAll({3, 0, 0}, {0.75f, 0.5f, 0.5f}, {0, 0, 1}).size(), 2u);
    // The limit also counts travel: 3.9 ends just short of the 4 that the post needs.
    EXPECT_FALSE(Physics::BoxCast({3, 0, 0}, {0.75f, 0.5f, 0.5f}, {0, 0, 1}, hit, glm::quat(1, 0, 0, 0), 3.9f));
}

TEST_F(PhysicsTest, CollidersFromADocument) {
    // Positions and centres add up through the tree. The actor stands at z = 10, so the head
    // sphere is centred at (0, 1.7, 10) and its front is at 9.8. The body capsule, 1.4 high around
    // y = 1, spans 0.3 to 1.7 with its front at 9.7.
    nlohmann::json doc = {{"object",
                           {{"name", "Actor"},
                            {"position", {0, 0, 10}},
                            {"children",
                             {{{"name", "Head"},
                               {"tag", "Target"},
                               {"components",
                                {{{"type", "SphereCollider"}, {"fields", {{"center", {0, 1.7, 0}}, {"radius", 0.2}}}}}}},
                              {{"name", "Body"},
                               {"components",
                                {{{"type", "CapsuleCollider"},
                                  {"fields", {{"center", {0, 1, 0}}, {"radius", 0.3}, {"height", 1.4}, {"direction", 1}}}},
                                 {{"type", "BoxCollider"}, {"enabled", false}, {"fields", {{"size", {1, 1, 1}}, {"isTrigger", true}}}}}}}}}}}};
    GameObject* actor = Resources::InstantiateDocument(doc);
    ASSERT_NE(actor, nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.7f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Head");
    EXPECT_TRUE(hit.GetGameObject()->CompareTag("Target"));
    EXPECT_NEAR(hit.distance, 9.8f, 1e-4);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Body");
    EXPECT_NEAR(hit.distance, 9.7f, 1e-4) << "the disabled box does not answer";
    // The head's top is at 1.7 + 0.2 = 1.9, so a ray at 2.3 clears the whole actor.
    EXPECT_FALSE(Physics::Raycast({0, 2.3f, 0}, {0, 0, 1}, hit));
}

// Runs free fall and a held body side by side for a second, then reuses the fallen body for an
// impulse under stopped and running time.
TEST_F(PhysicsTest, RigidBodiesFallUnlessKinematic) {
    GameObject* a = GameObject::Create("Falling");
    auto* body = a->AddComponent<Rigidbody>();
    GameObject* b = GameObject::Create("Held");
    b->AddComponent<Rigidbody>()->isKinematic = true;
    Engine::RunFor(1.0, kDt);
    // The exact fall after a second is 4.905. The tolerance leaves room for the error of advancing
    // in discrete steps. The kinematic body is compared exactly, because nothing may move it at
    // all.
    EXPECT_NEAR(a->GetTransform().Position().y, -0.5f * 9.81f, 0.25f);
    EXPECT_NEAR(body->velocity.y, -9.81f, 0.3f);
    EXPECT_EQ(b->GetTransform().Position().y, 0.0f);

    // The body still carries its falling speed. Clearing it and switching gravity off leaves the
    // impulse as the sole cause of motion.
    body->velocity = glm::vec3(0);
    body->useGravity = false;
    body->AddForce({2, 0, 0}, ForceMode::Impulse);
    // The impulse is given before time stops. It must neither move the body during the halt nor be
    // lost: once time runs again, half a second at speed 2 covers 1 unit.
    Time::SetTimeScale(0);
    Engine::RunFor(1.0, kDt);
    const float x = a->GetTransform().Position().x;
    EXPECT_EQ(x, 0.0f) << "no physics steps while time stands";
    Time::SetTimeScale(1);
    Engine::RunFor(0.5, kDt);
    EXPECT_NEAR(a->GetTransform().Position().x, 1.0f, 0.05f);
}

TEST_F(PhysicsTest, CameraRaysAndProjection) {
    // The screen size has to be known before the camera is asked, since the aspect of 1600 / 800 =
    // 2 and the screen point conversions depend on it.
    Application::SetScreenSize(1600, 800);
    GameObject* go = GameObject::Create("MainCamera");
    go->SetTag("MainCamera");
    go->GetTransform().SetPosition({1, 2, 3});
    go->GetTransform().SetEulerAngles({0, 90, 0});  // looking along +x
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 90;
    EXPECT_EQ(Camera::Main(), cam);
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);

    Ray centre = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_NEAR(glm::distance(centre.direction, glm::vec3(1, 0, 0)), 0.0f, 1e-5);
    // The camera is at x = 1 and looks along +x, so an origin at 1.3 puts the near plane 0.3 in
    // front of it.
    EXPECT_NEAR(glm::distance(centre.origin, glm::vec3(1.3f, 2, 3)), 0.0f, 1e-5) << "rays start on the near plane";
    // With 90 degrees the top edge is 45 degrees up.
    Ray top = cam->ViewportPointToRay({0.5f, 1.0f, 0});
    // The arcsine gives the elevation only if the direction has unit length, so this check relies
    // on the ray being normalised.
    EXPECT_NEAR(glm::degrees(std::asin(top.direction.y)), 45.0f, 1e-3);
    Ray corner = cam->ScreenPointToRay({1600, 800, 0});
    // The screen's far corner in pixels and (1, 1) in viewport units are the same point, so both
    // calls must give the same direction.
    EXPECT_NEAR(glm::distance(corner.direction, cam->ViewportPointToRay({1, 1, 0}).direction), 0.0f, 1e-6);

    const glm::vec3 world(11, 4, 0);
    const glm::vec3 screen = cam->WorldToScreenPoint(world);
    // The z of a screen point is the depth along the view axis, 11 - 1 = 10, and not the straight
    // distance of about 10.6. The way back to the world needs that depth.
    EXPECT_NEAR(screen.z, 10.0f, 1e-4);
    EXPECT_NEAR(glm::distance(cam->ScreenToWorldPoint(screen), world), 0.0f, 1e-3);
    Ray back = cam->ScreenPointToRay(screen);
    // The cross product of two parallel unit vectors is zero, which shows that the ray aims at the
    // point. It is taken from the ray's own origin, because that lies on the near plane and not at
    // the camera.
    EXPECT_NEAR(glm::length(glm::cross(back.direction, glm::normalize(world - back.origin))), 0.0f, 1e-4);

    // A ray through the screen finds what is drawn there.
    GameObject* box = GameObject::Create("Box");
    box->GetTransform().SetPosition(world);
    box->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(back, hit));
    EXPECT_EQ(hit.GetGameObject(), box);

    // A field of 180 degrees or more has no usable projection, so the setter must limit the value.
    // The test asks for the bound, not for a particular number.
    cam->SetFieldOfView(500);
    EXPECT_LT(cam->fieldOfView, 180.0f);
    go->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace

namespace {
TEST_F(PhysicsTest, DecalsLandOnTheTargetsOwnColliders) {
    // The person has no collider of its own; the box sits on a child. The decal must therefore
    // search the target's hierarchy, and the wall nearer to the projector must not stop it.
    GameObject* person = GameObject::Create("Citizen");
    person->GetTransform().SetPosition({0, 0, 10});
    GameObject* body = GameObject::Create("Body", person);
    body->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
    Box("Wall", {0, 0, 8}, {4, 4, 0.2f});  // in front, but not the target's

    // Projected from in front of the wall, looking along +z.
    ASSERT_TRUE(DecalPainter::Paint(person, {0, 0.5f, 5}, glm::quat(1, 0, 0, 0), "HitDecal_Hard", 0.3f));
    auto decals = DecalPainter::On(person);
    ASSERT_EQ(decals.size(), 1u);
    EXPECT_TRUE(decals[0].onSurface);
    // The projection line meets the body at y = 0.5. The body reaches from -1 to 1, so v = (0.5 +
    // 1) / 2 = 0.75, and u is in the middle.
    EXPECT_EQ(decals[0].surface, "Body");
    EXPECT_NEAR(decals[0].uv.x, 0.5f, 1e-4);
    EXPECT_NEAR(decals[0].uv.y, 0.75f, 1e-4);

    // Facing away: kept, but off the surface.
    ASSERT_TRUE(DecalPainter::Paint(person, {0, 0, 5}, glm::angleAxis(3.14159265f, glm::vec3(0, 1, 0)), "HitDecal_Hard", 0.3f));
    // Painting succeeded although nothing was met, so callers cannot take the returned true to
    // mean that the decal is on a surface. They have to read onSurface.
    EXPECT_FALSE(DecalPainter::On(person).back().onSurface);
    EXPECT_FALSE(DecalPainter::Paint(nullptr, {0, 0, 0}, glm::quat(1, 0, 0, 0), "HitDecal_Hard", 1));

    GameObject::Destroy(person);
    Engine::Step(kDt);
    // Two records remain, for the null target added none. They outlive the person, and their
    // target then reads as null, so it must be checked before use.
    EXPECT_EQ(DecalPainter::All().size(), 2u);
    EXPECT_EQ(DecalPainter::All().front().target.Get(), nullptr);
}
}  // namespace

// Rays pass over whole hierarchies whose bounds they miss; a change anywhere in a hierarchy between two
// queries must still reach the next one.
TEST_F(PhysicsTest, HierarchiesTheRayMissedAreHitOnceChanged) {
    auto actor = [](const std::string& name, glm::vec3 at) {
        GameObject* root = GameObject::Create(name);
        root->GetTransform().SetPosition(at);
        GameObject* head = GameObject::Create("Head", root);
        head->GetTransform().SetLocalPosition({0, 1.6f, 0});
        head->AddComponent<SphereCollider>()->SetRadius(0.2f);
        GameObject* body = GameObject::Create("Body", root);
        body->GetTransform().SetLocalPosition({0, 0.9f, 0});
        auto* capsule = body->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        return root;
    };
    GameObject* walker = actor("Walker", {5, 0, 10});
    // At this height the two parts are moved to either side, to x = -3 and x = 3. The ray passes
    // through the space between them, so bounds around the whole actor are crossed while neither
    // collider is hit.
    GameObject* other = actor("Other", {0, -1.6f, 20});
    other->GetTransform().Find("Head")->SetLocalPosition({-3, 1.6f, 0});
    other->GetTransform().Find("Body")->SetLocalPosition({3, 0.9f, 0});
    actor("Bystander", {-5, 0, 10});
    Transform& head = *walker->GetTransform().Find("Head");
    auto* headSphere = head.GetGameObject()->GetComponent<SphereCollider>();
    RaycastHit hit;
    auto nearest = [&] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit) ? hit.distance : -1.0f; };
    // Reads the hit left by the latest nearest() call, so it is meaningful only directly after a
    // call that met something.
    auto struck = [&] { return hit.GetTransform()->Path(); };
    ASSERT_EQ(nearest(), -1.0f);

    // Lowering the root by 0.9 brings the capsule's middle to the ray's height. Its radius of 0.3
    // gives 10 - 0.3 = 9.7, and the head passes above the ray.
    walker->GetTransform().SetPosition({0, -0.9f, 10});
    EXPECT_NEAR(nearest(), 9.7f, 1e-4) << "the root moved onto the ray";
    EXPECT_EQ(struck(), "Walker/Body");
    walker->GetTransform().SetPosition({5, 0, 10});
    ASSERT_EQ(nearest(), -1.0f);

    // The root stays at x = 5 and the child's offset of -5 brings the head alone onto the ray, so
    // the change is below the root and not in it.
    head.SetLocalPosition({-5, 0, 0});
    EXPECT_NEAR(nearest(), 9.8f, 1e-4) << "a child's offset moved it onto the ray";
    EXPECT_EQ(struck(), "Walker/Head");
    head.SetLocalPosition({0, 1.6f, 0});
    ASSERT_EQ(nearest(), -1.0f);

    headSphere->SetRadius(6.0f);
    // The head's centre is 5 aside and 1.6 above the ray. Half the chord through the sphere is
    // sqrt(36 - 25 - 2.56), about 2.9, so the ray enters at about 7.1.
    EXPECT_NEAR(nearest(), 10.0f - std::sqrt(36.0f - 25.0f - 1.6f * 1.6f), 1e-4) << "a collider grew";
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), (std::vector<std::string>{"Head"}));
    headSphere->SetRadius(0.2f);
    ASSERT_EQ(nearest(), -1.0f);

    GameObject* arm = GameObject::Create("Arm", walker);
    // The offset cancels the root's x = 5 and adds 2 to its z, so the box stands at z = 12 with
    // its face at 11.5.
    arm->GetTransform().SetLocalPosition({-5, 0, 2});
    arm->AddComponent<BoxCollider>();
    EXPECT_NEAR(nearest(), 11.5f, 1e-4) << "a collider was added under the root";
    EXPECT_EQ(struck(), "Walker/Arm");
    arm->SetActive(false);
    ASSERT_EQ(nearest(), -1.0f);

    // Two spheres off to one side of their root: a turn swings them onto the ray, and back off it.
    GameObject* swinging = GameObject::Create("Swinging");
    swinging->GetTransform().SetPosition({0, 0, 30});
    for (const float y : {0.0f, 0.5f}) {
        GameObject* part = GameObject::Create("Part", swinging);
        part->GetTransform().SetLocalPosition({-4, y, 0});
        part->AddComponent<SphereCollider>()->SetRadius(0.2f);
    }
    ASSERT_EQ(nearest(), -1.0f);
    // The turn of -90 degrees takes the offset (-4, y, 0) to (0, y, -4), so the parts stand at z =
    // 26. The one at y = 0 is met at 25.8; the one at y = 0.5, with radius 0.2, stays above the
    // ray.
    swinging->GetTransform().SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));
    EXPECT_NEAR(nearest(), 25.8f, 1e-4) << "a root's turn swung its members onto the ray";
    EXPECT_EQ(struck(), "Swinging/Part");
    swinging->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    ASSERT_EQ(nearest(), -1.0f);
    swinging->SetActive(false);

    // The head keeps its local (0, 1.6, 0), which the other root at y = -1.6 turns into the ray's
    // own height at z = 20. The other actor's own head is still aside at x = -3, so a single hit
    // is expected.
    head.SetParent(&other->GetTransform(), false);
    EXPECT_NEAR(nearest(), 19.8f, 1e-4) << "a child went under another root";
    EXPECT_EQ(struck(), "Other/Head");
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1})), (std::vector<std::string>{"Head"}));
}

namespace {
// An actor as a stage holds one: a root with a head sphere and a body capsule, so its two colliders are
// bounded together.
GameObject* Person(const std::string& name, GameObject* parent, glm::vec3 at) {
    // Passing no parent makes the actor a root. The head spans 1.9 to 2.3 and the body 0 to 1.8
    // above the given place, and the gap between them lets a small probe touch one without the
    // other.
    GameObject* root = GameObject::Create(name, parent);
    root->GetTransform().SetPosition(at);
    GameObject* head = GameObject::Create("Head", root);
    head->GetTransform().SetLocalPosition({0, 2.1f, 0});
    head->AddComponent<SphereCollider>()->SetRadius(0.2f);
    GameObject* body = GameObject::Create("Body", root);
    body->GetTransform().SetLocalPosition({0, 0.9f, 0});
    auto* capsule = body->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    return root;
}

std::vector<std::string> Paths(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    // A null entry becomes a visible name, so a stale slot in a reused list fails the comparison
    // instead of crashing the test. Duplicates are kept, which a later test relies on.
    for (const Collider* c : cs) out.push_back(c ? c->GetTransform().Path() : "(none)");
    std::sort(out.begin(), out.end());
    return out;
}

// What a small sphere at `at` touches, through the caller's list the probes keep, which must come back
// holding this query's colliders only.
std::vector<std::string> Touching(glm::vec3 at, std::vector<Collider*>& list) {
    // The probe's radius is small enough to fit between an actor's head and body. The returned
    // count must agree with the list's size, which also catches entries left from an earlier call.
    const int n = Physics::OverlapSphere(at, 0.05f, list);
    EXPECT_EQ(n, static_cast<int>(list.size()));
    return Paths(list);
}

// Which collider a ray straight down onto `at` from above meets first, or "".
std::string Below(glm::vec3 at) {
    // The ray starts 10 above the point and reports the first collider, so over a whole actor it
    // names the head and not the body beneath. An empty string stands for a miss.
    RaycastHit hit;
    return Physics::Raycast(at + glm::vec3(0, 10, 0), {0, -1, 0}, hit) ? hit.GetTransform()->Path() : "";
}

using Found = std::vector<std::string>;
}  // namespace

// Overlap spheres pass over whole actors whose bounds they miss, like rays; a move anywhere in an actor
// between two queries must still reach the next one, and the caller's list holds this query's answer.
TEST_F(PhysicsTest, OverlapSpheresMeetGroupedActorsWhereverTheyMoved) {
    GameObject* crowd = GameObject::Create("Actors");
    GameObject* walker = Person("Walker", crowd, {0, 0, 10});
    Person("Bystander", crowd, {5, 0, 10});
    Person("Loner", nullptr, {-5, 0, 10});  // a root: its colliders are tested one by one
    std::vector<Collider*> list{nullptr, nullptr, nullptr};  // left over from before: cleared

    EXPECT_EQ(Touching({0, 2.1f, 10}, list), (Found{"Actors/Walker/Head"}));
    EXPECT_EQ(Touching({5, 0.9f, 10}, list), (Found{"Actors/Bystander/Body"}));
    EXPECT_EQ(Touching({-5, 2.1f, 10}, list), (Found{"Loner/Head"}));
    EXPECT_EQ(Touching({0, 2.1f, 20}, list), Found{}) << "nothing there";
    // The bodies are 2.5 aside with radius 0.3, so 2.2 away and within 2.3. The heads are about
    // 2.5 away and stay out.
    EXPECT_EQ(Paths(Physics::OverlapSphere({2.5f, 1.0f, 10}, 2.3f)),
              (Found{"Actors/Bystander/Body", "Actors/Walker/Body"}))
        << "the list the query makes";

    walker->GetTransform().SetPosition({0, 0, 30});
    EXPECT_EQ(Touching({0, 2.1f, 10}, list), Found{}) << "the actor moved away";
    EXPECT_EQ(Touching({0, 2.1f, 30}, list), (Found{"Actors/Walker/Head"})) << "and is met where it went";

    Transform& head = *walker->GetTransform().Find("Head");
    // This moves the head to (3, 2.1, 30) and leaves the actor's root alone, so bounds kept from
    // the previous probe would no longer contain it.
    head.SetLocalPosition({3, 2.1f, 0});
    EXPECT_EQ(Touching({0, 2.1f, 30}, list), Found{}) << "its head moved within it";
    EXPECT_EQ(Touching({3, 2.1f, 30}, list), (Found{"Actors/Walker/Head"}));

    // Moves the common parent of both actors by 100 along z: the walker's head goes from 30 to 130
    // and the bystander from 10 to 110.
    crowd->GetTransform().SetPosition({0, 0, 100});
    EXPECT_EQ(Touching({3, 2.1f, 30}, list), Found{}) << "the whole crowd moved";
    EXPECT_EQ(Touching({3, 2.1f, 130}, list), (Found{"Actors/Walker/Head"}));
    EXPECT_EQ(Touching({5, 0.9f, 110}, list), (Found{"Actors/Bystander/Body"}));

    // The head's centre is at y = 2.1, so a radius of 2 reaches up to 4.1 and the probe at 4.0
    // touches it.
    head.GetGameObject()->GetComponent<SphereCollider>()->SetRadius(2.0f);
    EXPECT_EQ(Touching({3, 4.0f, 130}, list), (Found{"Actors/Walker/Head"})) << "its head grew";
    // Scaling the actor doubles the head's offset as well as its radius: the centre goes to (6,
    // 4.2, 130) and the radius to 4. The probe 3.9 above the centre is inside, while the one at
    // (3, 0.2, 130), inside the head before the scaling, is now 5 away.
    walker->GetTransform().SetLocalScale({2, 2, 2});
    EXPECT_EQ(Touching({6, 4.2f + 3.9f, 130}, list), (Found{"Actors/Walker/Head"})) << "the actor was scaled";
    EXPECT_EQ(Touching({3, 0.2f, 130}, list), Found{}) << "nor where its head was";
}

// Pooled actors come and go every shot and the groups keep their spheres across it: whatever was taken,
// put back, swapped or moved must be met at its new place and missed at its old one by the next query.
TEST_F(PhysicsTest, PooledAndMovedCollidersAreMetAtTheirNewPlaceInTheNextQuery) {
    GameObject* walker = Person("Walker", nullptr, {0, 0, 0});
    GameObject* runner = Person("Runner", nullptr, {0, 0, 0});
    GameObject* arm = GameObject::Create("Arm", runner);
    // The arm sits 3 units out and starts switched off. Turning it on later puts a collider
    // outside any bounds made from the head and body alone.
    arm->GetTransform().SetLocalPosition({3, 1.2f, 0});  // beyond the head and body's bounds
    arm->AddComponent<SphereCollider>()->SetRadius(0.2f);
    arm->SetActive(false);
    // The templates are switched off before they go to the pool, and both stay at the origin. The
    // actors that the probes meet are the spawned ones, whose paths start with the pool's name.
    walker->SetActive(false);
    runner->SetActive(false);
    auto* pool = GameObject::Create("Pool")->AddComponent<SpawnPool>();
    ASSERT_TRUE(pool->AddTemplate("Walker", walker));
    ASSERT_TRUE(pool->AddTemplate("Runner", runner));
    GameObject* crowd = GameObject::Create("Actors");
    GameObject* other = Person("Other", crowd, {-20, 0, 0});
    Engine::StepFrames(1, kDt);
    std::vector<Collider*> list;
    const glm::quat still(1, 0, 0, 0);

    GameObject* a = pool->Spawn("Walker", {10, 0, 0}, still);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Below({10, 0, 0}), "Pool/Walker/Head");
    EXPECT_EQ(Touching({10, 0.9f, 0}, list), (Found{"Pool/Walker/Body"}));
    ASSERT_TRUE(pool->Despawn(a));
    EXPECT_EQ(Below({10, 0, 0}), "") << "put back";
    EXPECT_EQ(Touching({10, 0.9f, 0}, list), Found{});
    GameObject* again = pool->Spawn("Walker", {20, 0, 0}, still);
    // The same object returning at another place is the case at stake: anything remembered for it
    // by identity would still describe the old place at x = 10.
    ASSERT_EQ(again, a) << "the same instance comes back";
    EXPECT_EQ(Below({10, 0, 0}), "") << "taken again and placed elsewhere";
    EXPECT_EQ(Touching({10, 0.9f, 0}, list), Found{});
    EXPECT_EQ(Below({20, 0, 0}), "Pool/Walker/Head");
    EXPECT_EQ(Touching({20, 0.9f, 0}, list), (Found{"Pool/Walker/Body"}));

    // One actor off and another on in the same frame: as many colliders live as before.
    const size_t live = Physics::LiveColliders().size();
    ASSERT_TRUE(pool->Despawn(a));
    GameObject* b = pool->Spawn("Runner", {30, 0, 0}, still);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Physics::LiveColliders().size(), live);
    EXPECT_EQ(Below({20, 0, 0}), "") << "swapped out";
    EXPECT_EQ(Touching({20, 0.9f, 0}, list), Found{});
    EXPECT_EQ(Below({30, 0, 0}), "Pool/Runner/Head") << "swapped in";
    EXPECT_EQ(Touching({30, 0.9f, 0}, list), (Found{"Pool/Runner/Body"}));
    // Within one actor: its head off and its arm on.
    b->GetTransform().Find("Head")->GetGameObject()->SetActive(false);
    // One collider goes off and one comes on within the same actor, so the total is again the
    // same. The arm is met at 30 + 3 = 33.
    b->GetTransform().Find("Arm")->GetGameObject()->SetActive(true);
    EXPECT_EQ(Physics::LiveColliders().size(), live);
    EXPECT_EQ(Touching({30, 2.1f, 0}, list), Found{}) << "the head is off";
    EXPECT_EQ(Touching({33, 1.2f, 0}, list), (Found{"Pool/Runner/Arm"})) << "the arm is on";
    EXPECT_EQ(Below({33, 0, 0}), "Pool/Runner/Arm");

    // A collider moved under another actor, which then moves.
    Transform& body = *b->GetTransform().Find("Body");
    // Keeping its local offset, the body lands exactly where the other actor's own body stands.
    // Both have the same path, so that path is expected twice.
    body.SetParent(&other->GetTransform(), false);
    EXPECT_EQ(Touching({30, 0.9f, 0}, list), Found{}) << "the body left the runner";
    EXPECT_EQ(Touching({-20, 0.9f, 0}, list), (Found{"Actors/Other/Body", "Actors/Other/Body"}))
        << "and stands in the other actor's place";
    // Moving the new parent must carry the adopted body too, so both entries leave x = -20
    // together and appear at -40.
    other->GetTransform().SetPosition({-40, 0, 0});
    EXPECT_EQ(Touching({-20, 0.9f, 0}, list), Found{}) << "the other actor took it away";
    EXPECT_EQ(Touching({-40, 0.9f, 0}, list), (Found{"Actors/Other/Body", "Actors/Other/Body"}));
    EXPECT_EQ(Below({-40, 0, 0}), "Actors/Other/Head");

    // Put back and taken again in one frame, now without the body it lost.
    ASSERT_TRUE(pool->Despawn(b));
    // The instance comes back with the state it had: the arm that was switched on is still on,
    // although the template's arm is off. It is met at 50 + 3 = 53 and no longer at 33.
    EXPECT_EQ(pool->Spawn("Runner", {50, 0, 0}, still), b);
    EXPECT_EQ(Touching({33, 1.2f, 0}, list), Found{});
    EXPECT_EQ(Touching({53, 1.2f, 0}, list), (Found{"Pool/Runner/Arm"}));
    // The same answer is asked for again after a frame, so that the frame's own work is shown not
    // to undo what the queries saw within it.
    Engine::StepFrames(1, kDt);
    EXPECT_EQ(Touching({53, 1.2f, 0}, list), (Found{"Pool/Runner/Arm"})) << "and after a frame";
}
