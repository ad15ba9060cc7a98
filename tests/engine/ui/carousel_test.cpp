// The snapping carousel: pages side by side, every choice of a page reported with its object, jumps with
// and without animation, and a drag that always comes to rest on a page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Drives a carousel of three pages, each 500 wide, through jumps and drags, and compares page
// positions with the names gathered from onSelectionChange. A choice is reported as soon as it is
// made, while an animated move needs Settle to step the frames before positions are read. SetUp
// resets the engine, so a test starts with fresh pages and no reports.
class CarouselTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        GameObject* root = GameObject::Create("Slide");
        root->AddComponent<RectTransform>()->sizeDelta = {500, 300};
        carousel = root->AddComponent<Carousel>();
        for (int i = 0; i < 3; ++i) GameObject::Create("Page_" + std::to_string(i), root)->AddComponent<RectTransform>();
        carousel->onSelectionChange.AddListener([this](GameObject* g) { reports.push_back(g ? g->Name() : "null"); });
    }
    // Spreads dx over several OnDrag calls without stepping a frame, so -120 arrives as five moves
    // of -24.
    void Drag(float dx, int frames = 5) {
        PointerEventData d;
        carousel->OnBeginDrag(d);
        d.delta = {dx / frames, 0};
        for (int i = 0; i < frames; ++i) carousel->OnDrag(d);
        carousel->OnEndDrag(d);
    }
    static void Settle() {
        for (int i = 0; i < 30; ++i) Engine::Step(1.0f / 30);
    }
    float PageX(int i) const { return RectTransform::Of(carousel->Page(i))->anchoredPosition.x; }

    Carousel* carousel = nullptr;
    std::vector<std::string> reports;
};

TEST_F(CarouselTest, JumpsReportThePageAtOnceAndAnimatedOnesArriveLater) {
    carousel->GoToPage(2, false);
    EXPECT_EQ(PageX(2), 0.0f);
    EXPECT_EQ(PageX(0), -1000.0f);
    carousel->GoToPage(2, false);  // the same page is reported again
    carousel->GoToPage(0, true);
    EXPECT_EQ(reports, (std::vector<std::string>{"Page_2", "Page_2", "Page_0"}));
    EXPECT_TRUE(carousel->IsMoving());
    EXPECT_EQ(PageX(0), -1000.0f);
    Settle();
    EXPECT_FALSE(carousel->IsMoving());
    EXPECT_EQ(PageX(0), 0.0f);
    carousel->GoToPage(9, false);
    EXPECT_EQ(reports.back(), "Page_2");
}

TEST_F(CarouselTest, ADragSnapsToTheNearestPageOrTurnsItPastAFifth) {
    struct Row {
        const char* name;
        float dx;
        int page;
    };
    // Each row starts where the last one ended. A fifth of a page is 100: -80 falls short and -120
    // passes it. From page 1 at 500, -700 leads to 1200, nearest to page 2 at 1000; 150 back gives
    // page 1, and 3000 is held at page 0.
    const Row rows[] = {{"a short drag springs back", -80, 0}, {"past a fifth turns the page", -120, 1},
                        {"past half lands on the nearest", -700, 2}, {"back past a fifth", 150, 1},
                        {"no page before the first", 3000, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Drag(r.dx);
        Settle();
        EXPECT_EQ(carousel->SelectedPage(), r.page);
        // Springing back to the same page is reported too; the first row depends on this, since no
        // earlier report exists.
        EXPECT_EQ(reports.back(), "Page_" + std::to_string(r.page));
        EXPECT_EQ(carousel->Position(), r.page * 500.0f);
    }
}

TEST_F(CarouselTest, WithoutPagesAJumpIsRefused) {
    GameObject* empty = GameObject::Create("Empty");
    auto* c = empty->AddComponent<Carousel>();
    EXPECT_FALSE(c->GoToPage(0, false));
    EXPECT_EQ(c->SelectedPageObject(), nullptr);
}

}  // namespace
