// The recycling list view as screens use it: a data source, cell templates chosen per row, scrolling by
// position and by drag, and a cell pool that stays at one viewport's worth however far the list scrolls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

class RowCell : public ListCellView {
public:
    static void Describe(FieldSet<RowCell>& f) { f.Base<ListCellView>(); }
    int shownRow = -1;
    int redraws = 0;
    void RefreshCellView() override { ++redraws; }
};

// Rows of 50 units; odd rows use the second template when there is one.
class Rows : public ListViewDataSource {
public:
    int count = 100;
    GameObject* even = nullptr;
    GameObject* odd = nullptr;
    std::vector<int> asked;
    int GetNumberOfCells(ListView&) override { return count; }
    float GetCellViewSize(ListView&, int) override { return 50.0f; }
    ListCellView* GetCellView(ListView& view, int dataIndex, int) override {
        asked.push_back(dataIndex);
        auto* cell = static_cast<RowCell*>(view.GetCellView(odd && dataIndex % 2 ? odd : even));
        cell->shownRow = dataIndex;
        return cell;
    }
};

GameObject* MakeTemplate(const std::string& name, GameObject* parent) {
    GameObject* t = GameObject::Create(name, parent);
    t->AddComponent<RectTransform>();
    t->AddComponent<RowCell>();
    t->SetActive(false);
    return t;
}

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        root = GameObject::Create("List");
        view = root->AddComponent<ListView>();
        view->viewportLength = 200.0f;
        rows = std::make_shared<Rows>();
        rows->even = MakeTemplate("Cell_Even", root);
        view->SetDataSource(rows);
        view->onScrolled.AddListener([this](float p) { reported.push_back(p); });
    }
    void TearDown() override { Engine::Reset(); }
    std::vector<int> ShownRows() const {
        std::vector<int> out;
        for (ListCellView* c : view->ActiveCellViews()) {
            EXPECT_EQ(static_cast<RowCell*>(c)->shownRow, c->dataIndex);
            out.push_back(c->dataIndex);
        }
        return out;
    }

    GameObject* root = nullptr;
    ListView* view = nullptr;
    std::shared_ptr<Rows> rows;
    std::vector<float> reported;
};

}  // namespace

ENGINE_REGISTER_COMPONENT(RowCell)

TEST_F(ListViewTest, ShowsOnlyTheRowsInTheViewportAndReusesTheirCellsWhileScrolling) {
    ASSERT_TRUE(view->ReloadData());
    EXPECT_EQ(ShownRows(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(view->ContentLength(), 5000.0f);
    EXPECT_FLOAT_EQ(view->ScrollSize(), 4800.0f);

    view->SetScrollPosition(1025.0f);  // half a row in: rows 20 to 24 touch the window
    EXPECT_EQ(ShownRows(), (std::vector<int>{20, 21, 22, 23, 24}));
    auto* first = RectTransform::Of(view->ActiveCellView(20)->GetGameObject());
    EXPECT_FLOAT_EQ(first->anchoredPosition.y, 25.0f);

    // However far it goes, no more cells are made than one window plus the half rows at its ends.
    for (float p = 0.0f; p <= 5000.0f; p += 7.0f) view->SetScrollPosition(p);
    for (int i = 0; i < 1000; ++i) view->SetScrollPosition(static_cast<float>((i * 37) % 4800));
    EXPECT_LE(view->CreatedCellCount(), 5);
    EXPECT_EQ(view->CreatedCellCount(), static_cast<int>(view->ActiveCellViews().size()) + view->RecycledCellCount());

    // Past the end it stops at the last row; every change was reported.
    view->SetScrollPosition(99999.0f);
    EXPECT_EQ(ShownRows(), (std::vector<int>{96, 97, 98, 99}));
    EXPECT_FLOAT_EQ(reported.back(), 4800.0f);
}

TEST_F(ListViewTest, RowsPickTheirTemplateAndEachTemplateKeepsItsOwnPool) {
    rows->odd = MakeTemplate("Cell_Odd", root);
    ASSERT_TRUE(view->ReloadData());
    for (ListCellView* c : view->ActiveCellViews())
        EXPECT_EQ(c->GetGameObject()->Name(), c->dataIndex % 2 ? "Cell_Odd" : "Cell_Even") << c->dataIndex;

    for (int i = 0; i < 200; ++i) view->SetScrollPosition(static_cast<float>(i * 25));
    for (ListCellView* c : view->ActiveCellViews())
        EXPECT_EQ(c->GetGameObject()->Name(), c->dataIndex % 2 ? "Cell_Odd" : "Cell_Even") << c->dataIndex;
    EXPECT_LE(view->CreatedCellCount(), 6);  // three a template at most
}

TEST_F(ListViewTest, ReloadRefreshAndDrag) {
    ASSERT_TRUE(view->ReloadData(1.0f));  // to the end
    EXPECT_EQ(ShownRows().front(), 96);

    rows->count = 3;
    rows->asked.clear();
    ASSERT_TRUE(view->ReloadData());
    EXPECT_EQ(ShownRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(rows->asked, (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(view->ScrollSize(), 0.0f);
    EXPECT_EQ(view->CreatedCellCount(), 4);  // the cells of the long list serve the short one

    // A redraw asks the source for nothing and reaches every visible cell once.
    rows->asked.clear();
    view->RefreshActiveCellViews();
    EXPECT_TRUE(rows->asked.empty());
    for (ListCellView* c : view->ActiveCellViews()) EXPECT_EQ(static_cast<RowCell*>(c)->redraws, 1);

    // A finger moving up scrolls a vertical list on; the content cannot be dragged past its start.
    rows->count = 100;
    ASSERT_TRUE(view->ReloadData());
    PointerEventData drag;
    drag.delta = {0.0f, 120.0f};
    view->OnDrag(drag);
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 120.0f);
    drag.delta = {0.0f, -500.0f};
    view->OnDrag(drag);
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 0.0f);

    // An empty list shows nothing and still reloads.
    rows->count = 0;
    ASSERT_TRUE(view->ReloadData());
    EXPECT_TRUE(view->ActiveCellViews().empty());
}

TEST_F(ListViewTest, AViewThatNeverWokeNeedsForcedInitialisation) {
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    GameObject* go = GameObject::Create("Late", hidden);
    auto* late = go->AddComponent<ListView>();
    late->viewportLength = 100.0f;
    late->SetDataSource(rows);
    EXPECT_FALSE(late->ReloadData());
    late->ForceInitialize();
    EXPECT_TRUE(late->ReloadData());
    EXPECT_EQ(late->ActiveCellViews().size(), 2u);

    auto* bare = GameObject::Create("Bare")->AddComponent<ListView>();
    EXPECT_FALSE(bare->ReloadData());  // no source
    EXPECT_EQ(bare->GetCellView(GameObject::Create("NotACell")), nullptr);
}
