// The scope-lens effect: at each frame's end the lens's material learns how far the camera looking through
// it stands and how far off the lens axis.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/MeshRenderer.h"
#include "engine/physics/Camera.h"
#include "engine/physics/ScopeLens.h"

using namespace engine;

namespace {

// Each row starts from an empty engine, puts a camera beside a lens at the origin and steps one
// frame, after which the three floats are read back from the lens object's own MeshRenderer. The
// offsets are degrees measured against the axis line, so a camera in front at (0, 1, 1) gives 45,
// not 135.
TEST(ScopeLensTest, TheMaterialGetsTheCamerasDistanceAndOffsetAngles) {
    struct Row {
        const char* name;
        glm::vec3 lensEuler;  // degrees
        glm::vec3 camera;     // world position; the lens stands at the origin
        float distance, offsetX, offsetY;
    };
    const Row rows[] = {
        {"eye on the axis behind", {0, 0, 0}, {0, 0, -2}, 2.0f, 0.0f, 0.0f},
        {"eye to the right", {0, 0, 0}, {1, 0, -1}, std::sqrt(2.0f), 45.0f, 0.0f},
        {"camera above, in front", {0, 0, 0}, {0, 1, 1}, std::sqrt(2.0f), 0.0f, 45.0f},
        {"lens turned, eye on its axis", {0, 90, 0}, {-3, 0, 0}, 3.0f, 0.0f, 0.0f},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Engine::Reset();
        GameObject* lensObject = GameObject::Create("RearLens");
        // Row angles are in degrees and glm wants radians. A yaw of 90 turns the lens's +z to +x,
        // so a camera at (-3, 0, 0) stands straight behind it and both offsets come out zero.
        lensObject->GetTransform().SetRotation(glm::quat(glm::radians(r.lensEuler)));
        auto* mesh = lensObject->AddComponent<MeshRenderer>();
        auto* lens = lensObject->AddComponent<ScopeLens>();
        GameObject* eye = GameObject::Create("Eye");
        eye->GetTransform().SetPosition(r.camera);
        lens->viewCamera = eye->AddComponent<Camera>();
        Engine::Step(1.0f / 30.0f);
        EXPECT_NEAR(mesh->material.GetFloat("_LensDistance"), r.distance, 1e-4f);
        EXPECT_NEAR(mesh->material.GetFloat("_LensOffsetX"), r.offsetX, 1e-3f);
        EXPECT_NEAR(mesh->material.GetFloat("_LensOffsetY"), r.offsetY, 1e-3f);
    }
    Engine::Reset();
}

// No viewCamera is assigned here. The 7 is a marker set before the step, and the exact comparison
// shows that the frame's end left it untouched.
TEST(ScopeLensTest, WithoutACameraTheValuesStay) {
    Engine::Reset();
    GameObject* lensObject = GameObject::Create("RearLens");
    auto* mesh = lensObject->AddComponent<MeshRenderer>();
    lensObject->AddComponent<ScopeLens>();
    mesh->material.SetFloat("_LensDistance", 7.0f);
    Engine::Step(1.0f / 30.0f);
    EXPECT_EQ(mesh->material.GetFloat("_LensDistance"), 7.0f);
    Engine::Reset();
}

}  // namespace
