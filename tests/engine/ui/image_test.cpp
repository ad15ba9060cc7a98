// A picture sized to its own pixels: the PNG header's width and height, and bytes that are no PNG refused.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Feeds hand-built PNG headers to an Image and checks that the rect on the same object takes the
// header's size, or keeps its old one when the bytes are refused.
std::vector<uint8_t> Header(uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Most significant byte first, as PNG stores its numbers: 320 becomes 0, 0, 1, 64.
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
    return b;
}

TEST(ImageTest, TheNativeSizeComesFromThePngHeaderAndAnythingElseChangesNothing) {
    Engine::Reset();
    GameObject* go = GameObject::Create("Picture");
    auto* rect = go->AddComponent<RectTransform>();
    auto* image = go->AddComponent<Image>();
    EXPECT_TRUE(image->SetNativeSize(Header(320, 96)));
    EXPECT_EQ(rect->sizeDelta, glm::vec2(320, 96));

    // Leaves 23 bytes, one short of the 24 that hold both sizes.
    std::vector<uint8_t> truncated = Header(10, 10);
    truncated.pop_back();
    std::vector<uint8_t> notPng = Header(10, 10);
    notPng[1] = 'X';
    // A width of 0 is refused as well, although that header is otherwise well formed.
    for (const auto& bad : {truncated, notPng, Header(0, 5), std::vector<uint8_t>{}}) {
        EXPECT_FALSE(image->SetNativeSize(bad));
        EXPECT_EQ(rect->sizeDelta, glm::vec2(320, 96));
    }
}

}  // namespace
