// Transforms, finding objects, tags, layers and component lookups.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"

using namespace engine;

namespace {
// Checks how objects relate to each other in the tree: poses under a parent, directions and
// angles, sibling order, lookups by path, tag, layer and component type. The fixture resets the
// engine around each test, so objects and names from one test cannot answer a lookup in the next.
// The marker types form a small inheritance tree that lets the component tests tell a lookup by
// base class from one by exact class. Most checks need no frame, because tree changes show at
// once; removing a component is the exception and takes a step.
struct Marker : Component {};
struct SpecialMarker : Marker {};
struct OtherMarker : Marker {};
struct Plain : Component {};

// Allows 1e-4 on each axis, since rotations bring rounding that exact equality would reject. A
// mismatch is reported without ending the test, so the later checks still run.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
        << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

class HierarchyTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(HierarchyTest, ReparentingKeepsWorldPoseOrLocalValues) {
    GameObject* parent = GameObject::Create("Parent");
    Transform& p = parent->GetTransform();
    p.SetPosition({10, 0, 0});
    p.SetEulerAngles({0, 90, 0});
    p.SetLocalScale({2, 2, 2});

    // The parent's yaw of 90 turns its local x axis to world -z. A sits 5 along world +z from the
    // parent, which is -5 along that axis, and the scale of 2 halves it to -2.5.
    GameObject* a = GameObject::Create("A");
    a->GetTransform().SetPosition({10, 0, 5});
    a->GetTransform().SetParent(&p, true);
    ExpectNear(a->GetTransform().Position(), {10, 0, 5}, "world position kept");
    ExpectNear(a->GetTransform().LocalPosition(), {-2.5f, 0, 0}, "local position under a turned, scaled parent");
    ExpectNear(a->GetTransform().LossyScale(), {1, 1, 1}, "world scale kept");

    // With the local values kept, 1 along local x becomes 2 along world -z after scaling, so the
    // parent's (10, 0, 0) leads to (10, 0, -2).
    GameObject* b = GameObject::Create("B");
    b->GetTransform().SetLocalPosition({1, 0, 0});
    b->GetTransform().SetParent(&p, false);
    ExpectNear(b->GetTransform().LocalPosition(), {1, 0, 0}, "local kept");
    ExpectNear(b->GetTransform().Position(), {10, 0, -2}, "world moved with the parent");
    ExpectNear(p.InverseTransformPoint(p.TransformPoint({3, 4, 5})), {3, 4, 5}, "inverse point");

    // Refused: a parent below itself.
    p.SetParent(&a->GetTransform());
    EXPECT_EQ(p.Parent(), nullptr);
}

TEST_F(HierarchyTest, EulerAnglesAndDirections) {
    Transform& t = GameObject::Create("T")->GetTransform();
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.Forward(), {1, 0, 0}, "yaw 90 faces +x");
    ExpectNear(t.Right(), {0, 0, -1}, "right after yaw 90");
    t.SetEulerAngles({90, 0, 0});
    ExpectNear(t.Forward(), {0, -1, 0}, "pitch 90 looks down");
    t.SetEulerAngles({0, 0, 90});
    ExpectNear(t.Up(), {-1, 0, 0}, "roll 90");

    // Each pitch here is within 90 degrees of level (350 is -10), because a steeper one has a
    // second, equal set of angles and might not read back as written.
    const glm::vec3 cases[] = {{10, 20, 30}, {350, 5, 0}, {0, 270, 45}, {30, 0, 300}};
    for (const glm::vec3& e : cases) {
        t.SetLocalEulerAngles(e);
        ExpectNear(t.LocalEulerAngles(), e, "euler round trip");
    }
    // Straight up, yaw and roll turn about the same axis, so many triples describe this pose; the
    // one expected has both at zero.
    t.SetLocalEulerAngles({-90, 0, 0});
    ExpectNear(t.LocalEulerAngles(), {270, 0, 0}, "angles read in [0, 360)");
}

TEST_F(HierarchyTest, LookAtTurnsForwardToTheTarget) {
    Transform& t = GameObject::Create("Eye")->GetTransform();
    t.SetPosition({1, 2, 3});
    // The first target is (3, 4, 0) away, giving a forward of (0.6, 0.8, 0). The second is
    // directly behind, and the third straight overhead, where forward is parallel to world up and
    // gives no sideways direction by itself.
    const glm::vec3 targets[] = {{4, 6, 3}, {1, 2, -10}, {1, 10, 3}, {-5, -5, 20}};
    for (const glm::vec3& target : targets) {
        t.LookAt(target);
        ExpectNear(t.Forward(), glm::normalize(target - glm::vec3(1, 2, 3)), "forward");
        // A right vector with no vertical part means the object stays level, even for the overhead
        // target.
        EXPECT_NEAR(glm::dot(t.Right(), glm::vec3(0, 1, 0)), 0.0f, 1e-4f) << "no roll";
    }
}

TEST_F(HierarchyTest, SiblingOrderAndFindByPath) {
    GameObject* root = GameObject::Create("UI");
    GameObject* a = GameObject::Create("Panel", root);
    GameObject* b = GameObject::Create("Panel", root);
    GameObject::Create("Button", b);
    EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 0);
    b->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(root->GetTransform().GetChild(0), &b->GetTransform());
    // Moving b first pushed a to index 1; this puts a back at 0 and b at 1. The Panel without a
    // Button therefore comes first, and the path lookups below have to go past it.
    a->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(b->GetTransform().GetSiblingIndex(), 1);
    EXPECT_EQ(root->GetTransform().GetChild(5), nullptr);

    // The path picks the Panel that has a Button, whichever comes first.
    EXPECT_EQ(root->GetTransform().Find("Panel/Button")->GetGameObject()->Name(), "Button");
    // A path may begin at a root or further down the tree, so both spellings reach the same
    // Button. Only a leading slash ties the first name to a root.
    EXPECT_EQ(GameObject::Find("UI/Panel/Button"), b->GetTransform().GetChild(0)->GetGameObject());
    EXPECT_EQ(GameObject::Find("Panel/Button"), b->GetTransform().GetChild(0)->GetGameObject());
    EXPECT_EQ(GameObject::Find("/Panel/Button"), nullptr) << "a leading slash asks for a root";
    EXPECT_EQ(GameObject::Find("Button")->GetTransform().Path(), "UI/Panel/Button");
    EXPECT_EQ(GameObject::Find("Missing"), nullptr);

    // Button's own flag stays on; it drops out of the search because its parent is now inactive.
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("Button"), nullptr) << "inactive objects are not found";
    EXPECT_NE(root->GetTransform().Find("Panel/Button"), nullptr) << "Transform::Find sees inactive children";
}

TEST_F(HierarchyTest, TagsAndLayers) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a);
    GameObject* c = GameObject::Create("C");
    a->SetTag("Enemy");
    c->SetTag("Enemy");
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 2u);
    a->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), c);

    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    EXPECT_TRUE(Layers::SetLayerName(9, "Enemy"));
    EXPECT_FALSE(Layers::SetLayerName(5, "Mine")) << "built-in layers keep their names";
    std::string error;
    // A refused name must leave a message with the layer number, the name asked for and the fact
    // that the old state stays.
    EXPECT_FALSE(Layers::SetLayerName(40, "Far", &error));
    EXPECT_NE(error.find("layer 40"), std::string::npos) << error;
    EXPECT_NE(error.find("'Far'"), std::string::npos) << error;
    EXPECT_NE(error.find("stays"), std::string::npos) << error;
    EXPECT_EQ(Layers::LayerToName(9), "Enemy");
    // A was switched off above, so this also shows that the recursive call does not depend on the
    // objects being active.
    a->SetLayerRecursively(Layers::NameToLayer("Enemy"));
    EXPECT_EQ(b->Layer(), 9);
    b->SetLayer(40);
    EXPECT_EQ(b->Layer(), 9) << "out-of-range layer refused";
}

TEST_F(HierarchyTest, ComponentLookupsOnSelfChildrenAndParents) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root);
    GameObject* leaf = GameObject::Create("Leaf", mid);
    SpecialMarker* deep = leaf->AddComponent<SpecialMarker>();
    Marker* top = root->AddComponent<Marker>();

    EXPECT_EQ(root->GetComponent<Marker>(), top);
    EXPECT_EQ(root->GetComponent<SpecialMarker>(), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
    // The search covers the object itself as well as what lies below or above it. Mid has no
    // marker of its own and gets the leaf's going down and the root's going up, while the leaf
    // finds its own before the root's.
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(), deep) << "base-type lookups find derived components";
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), deep);
    EXPECT_EQ(mid->GetComponentInParent<Marker>(), top);
    EXPECT_EQ(deep->GetComponentInParent<SpecialMarker>(), deep);

    // Switching off mid hides the leaf's marker from default lookups, which leaves one of two.
    // Passing true brings inactive objects back in.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(GameObject::FindObjectOfType<SpecialMarker>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<SpecialMarker>(true), deep);
}
// Whether a class is a T is kept per class after its first look-up; an object whose components come, go
// and are replaced by another class must still be answered by the components it holds now.
TEST_F(HierarchyTest, LookupsByTypeFollowComponentsAddedRemovedAndReplacedByAnotherClass) {
    GameObject* go = GameObject::Create("Holder");
    Plain* plain = go->AddComponent<Plain>();
    EXPECT_EQ(go->GetComponent<Marker>(), nullptr) << "a Plain is no Marker";
    EXPECT_EQ(go->GetComponent<Plain>(), plain);

    SpecialMarker* special = go->AddComponent<SpecialMarker>();
    EXPECT_EQ(go->GetComponent<Marker>(), special) << "added: found by its base after the base missed";
    EXPECT_EQ(go->GetComponent<SpecialMarker>(), special);
    EXPECT_EQ(go->GetComponent<OtherMarker>(), nullptr);

    GameObject::Destroy(special);
    // Removal is completed at the end of a frame, so the lookups are checked after a step.
    Engine::Step(0.1f);
    EXPECT_EQ(go->GetComponent<Marker>(), nullptr) << "removed";
    EXPECT_EQ(go->GetComponent<SpecialMarker>(), nullptr);

    OtherMarker* other = go->AddComponent<OtherMarker>();
    EXPECT_EQ(go->GetComponent<Marker>(), other) << "replaced by another class";
    EXPECT_EQ(go->GetComponent<SpecialMarker>(), nullptr) << "the class it replaced is not answered";
    EXPECT_EQ(go->GetComponent<OtherMarker>(), other);
    EXPECT_EQ(go->GetComponents<Marker>(), (std::vector<Marker*>{other}));

    GameObject::Destroy(plain);
    Engine::Step(0.1f);
    // The object now holds an OtherMarker and a new SpecialMarker: the base lookup counts both,
    // while each exact class counts one.
    go->AddComponent<SpecialMarker>();
    EXPECT_EQ(go->GetComponent<Plain>(), nullptr);
    EXPECT_EQ(go->GetComponents<Marker>().size(), 2u) << "two classes under one base";
    EXPECT_EQ(go->GetComponents<SpecialMarker>().size(), 1u);
    EXPECT_EQ(go->GetComponents<OtherMarker>(), (std::vector<OtherMarker*>{other}));
}
}  // namespace
