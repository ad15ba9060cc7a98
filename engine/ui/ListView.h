#pragma once
// A recycling list view: a long list of rows drawn with only as many cell objects as fit in the viewport.
// A data source answers the row count, each row's length along the scroll axis and the cell for a row;
// it takes the cell from GetCellView(template), which hands back a recycled cell of that template or makes
// one. Cells that scroll out are deactivated and kept for reuse, so the number of cells made never grows
// past what one viewport shows (plus one per template).
//
// Use: ForceInitialize() before the first reload when the view's object may not have woken yet, then
// ReloadData(); RefreshActiveCellViews() redraws the visible cells for the same rows. Scrolling (by
// SetScrollPosition, a drag, or a reload) is reported through onScrolled with the new position.
// The data source is shared: the view keeps it alive; a source that points back at a component should
// hold it by engine::Ref. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace engine {

template <class T>
class FieldSet;
class ListView;

// The component on a cell template's root that the view recycles. Game cells derive from it.
class ListCellView : public Component {
public:
    ~ListCellView() override;
    static void Describe(FieldSet<ListCellView>& f);

    // Cells of one identifier share a recycle pool; empty means the template object's name.
    std::string cellIdentifier;
    // The row the cell shows and its position among the cells made for it; set by the view.
    int dataIndex = -1;
    int cellIndex = -1;

    // Redraws the cell for its current row (RefreshActiveCellViews).
    virtual void RefreshCellView() {}
};

class ListViewDataSource {
public:
    virtual ~ListViewDataSource() = default;
    virtual int GetNumberOfCells(ListView& view) = 0;
    // Length of a row along the scroll axis, in UI units.
    virtual float GetCellViewSize(ListView& view, int dataIndex) = 0;
    // The cell that shows the row, taken from view.GetCellView(template) and filled. Null leaves the row empty.
    virtual ListCellView* GetCellView(ListView& view, int dataIndex, int cellIndex) = 0;
};

class ListView : public Component, public DragHandler {
public:
    enum class Direction { Vertical = 0, Horizontal = 1 };

    ~ListView() override;
    static void Describe(FieldSet<ListView>& f);

    Direction scrollDirection = Direction::Vertical;
    float spacing = 0.0f;
    // Before the first row and after the last.
    float padding = 0.0f;
    // Length of the visible window along the axis; 0 takes it from the object's rectangle.
    float viewportLength = 0.0f;
    // The parent of the cells; the view's own object when unset.
    Ref<GameObject> container;

    // Reported after every change of the scroll position, with the new position.
    UIEvent<float> onScrolled;

    void SetDataSource(std::shared_ptr<ListViewDataSource> source) { source_ = std::move(source); }
    ListViewDataSource* DataSource() const { return source_.get(); }

    void Awake() override;
    // Sets the view up even while its object has never been active. Repeat calls do nothing.
    void ForceInitialize();
    bool IsInitialized() const { return initialized_; }

    // Asks the source again for every row; the scroll position goes to `scrollPositionFactor` of the
    // scrollable length (0 = the start). Refused (false, logged) before initialisation or without a source.
    bool ReloadData(float scrollPositionFactor = 0.0f);
    // Each visible cell redraws for its row, without asking the source for cells.
    void RefreshActiveCellViews();

    // A recycled cell made from `cellTemplate` (reactivated, last in its parent) or a new copy of it;
    // null (logged) when the template has no ListCellView.
    ListCellView* GetCellView(GameObject* cellTemplate);

    // Units scrolled from the start; clamped to [0, ScrollSize()].
    float ScrollPosition() const { return scrollPosition_; }
    void SetScrollPosition(float position);
    // How far the content can scroll: its length beyond the viewport, 0 when it fits.
    float ScrollSize() const;
    float ContentLength() const { return contentLength_; }
    float ViewportLength() const;
    // Scrolls so the row starts at the top (or left) of the viewport, as far as the content allows.
    void JumpToDataIndex(int dataIndex);

    // A finger dragged over the list scrolls it the other way (content follows the finger).
    void OnDrag(const PointerEventData& data) override;

    int NumberOfCells() const { return static_cast<int>(sizes_.size()); }
    // Where a row starts along the axis, from the content's start.
    float CellOffset(int dataIndex) const;
    // Visible cells in row order.
    std::vector<ListCellView*> ActiveCellViews() const;
    ListCellView* ActiveCellView(int dataIndex) const;
    // Cells made so far and cells waiting in the recycle pools.
    int CreatedCellCount() const { return created_; }
    int RecycledCellCount() const;

private:
    struct Active {
        int dataIndex;
        Ref<ListCellView> cell;
    };
    void Layout();
    void Recycle(ListCellView* cell);
    void Place(ListCellView* cell, int dataIndex);
    Transform& CellParent();
    std::string IdentifierOf(const ListCellView& cell) const;

    std::shared_ptr<ListViewDataSource> source_;
    bool initialized_ = false;
    std::vector<float> sizes_;
    std::vector<float> offsets_;
    float contentLength_ = 0.0f;
    float scrollPosition_ = 0.0f;
    std::vector<Active> active_;
    std::map<std::string, std::vector<Ref<ListCellView>>> recycled_;
    int created_ = 0;
    int nextCellIndex_ = 0;
};

}  // namespace engine
