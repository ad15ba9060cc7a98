// The input axes and the mouse as the test camera reads them, frame by frame.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"

using namespace engine;

namespace {

class AxesTest : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(AxesTest, HorizontalHoldsAndTheScrollWheelLastsOneFrame) {
    Input::SetAxis("Horizontal", 0.5f);
    Input::Scroll(1.0f);
    Input::Scroll(0.5f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);  // lands with the next frame
    Engine::StepFrames(1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 1.5f);
    Engine::StepFrames(1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    Input::SetAxis("Horizontal", 3.0f);  // a stick goes no further than full
    Engine::StepFrames(1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);  // not an axis of this game
    Engine::Reset();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(AxesTest, TheMouseButtonIsDownOnlyInTheFrameItWentDown) {
    Touches::MouseDown({100, 200});
    Engine::StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(100, 200));
    Engine::StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Touches::MouseUp();
    Engine::StepFrames(2);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(100, 200));  // where it was last
}

}  // namespace
