/*
 * Shows a long list with cells only for the rows in view. ReloadData asks the source for the row
 * count and sizes, and turns them into offsets_ and sizes_; Layout then compares these with the
 * scroll position, recycles cells that left the view and asks the source for those that entered
 * it. The source can get its cells from GetCellView, which reuses a recycled one before it copies
 * the template. The list must be initialised and have a source before ReloadData works.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Resources.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ListCellView::~ListCellView() = default;
void ListCellView::Describe(FieldSet<ListCellView>& f) { f.Field("cellIdentifier", &ListCellView::cellIdentifier); }

ListView::~ListView() = default;
void ListView::Describe(FieldSet<ListView>& f) {
    f.Field("scrollDirection", &ListView::scrollDirection)
        .Field("spacing", &ListView::spacing)
        .Field("padding", &ListView::padding)
        .Field("viewportLength", &ListView::viewportLength)
        .Field("container", &ListView::container, engine::kOptional);
}

void ListView::Awake() { ForceInitialize(); }

// Needed when a reload comes before Awake has run.
void ListView::ForceInitialize() { initialized_ = true; }

float ListView::ViewportLength() const {
    if (viewportLength > 0.0f) return viewportLength;
    const RectTransform* rect = GetGameObject() ? RectTransform::Of(GetGameObject()) : nullptr;
    if (!rect) return 0.0f;
    const glm::vec2 size = rect->RectSize();
    return scrollDirection == Direction::Vertical ? size.y : size.x;
}

// Content shorter than the viewport gives 0, which pins the scroll position to the start.
float ListView::ScrollSize() const { return std::max(0.0f, contentLength_ - ViewportLength()); }

float ListView::CellOffset(int dataIndex) const {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(offsets_.size())) return 0.0f;
    return offsets_[dataIndex];
}

Transform& ListView::CellParent() {
    if (GameObject* c = container.Get()) return c->GetTransform();
    return GetTransform();
}

// This is the key of the recycling pool. Cells with neither their own identifier nor a distinct
// object name share a pool.
std::string ListView::IdentifierOf(const ListCellView& cell) const {
    if (!cell.cellIdentifier.empty()) return cell.cellIdentifier;
    return cell.GetGameObject() ? cell.GetGameObject()->Name() : std::string();
}

bool ListView::ReloadData(float scrollPositionFactor) {
    const std::string name = GetGameObject() ? GetGameObject()->Name() : "?";
    if (!initialized_) {
        Log::Warn("ListView " + name + ": reload before initialisation; call ForceInitialize first. Nothing is shown.");
        return false;
    }
    if (!source_) {
        Log::Warn("ListView " + name + ": reload without a data source; nothing is shown.");
        return false;
    }
    // Even rows that stay in view give up their cells, so Layout asks the source for them again
    // and changed data reaches the screen.
    for (Active& a : active_)
        if (ListCellView* cell = a.cell.Get()) Recycle(cell);
    active_.clear();

    const int count = std::max(0, source_->GetNumberOfCells(*this));
    sizes_.assign(count, 0.0f);
    offsets_.assign(count, 0.0f);
    float at = padding;
    // Spacing goes between rows, not after the last. With padding 10, spacing 5 and sizes 20 and
    // 30, the offsets are 10 and 35 and the content length is 75; a viewport of 50 then leaves 25
    // to scroll.
    for (int i = 0; i < count; ++i) {
        sizes_[i] = std::max(0.0f, source_->GetCellViewSize(*this, i));
        offsets_[i] = at;
        at += sizes_[i] + (i + 1 < count ? spacing : 0.0f);
    }
    contentLength_ = count > 0 ? at + padding : 0.0f;
    scrollPosition_ = std::clamp(scrollPositionFactor, 0.0f, 1.0f) * ScrollSize();
    Layout();
    // Raised after every successful reload, even if the position is the same, unlike in
    // SetScrollPosition.
    onScrolled.Invoke(scrollPosition_);
    return true;
}

void ListView::SetScrollPosition(float position) {
    const float clamped = std::clamp(position, 0.0f, ScrollSize());
    // Pushing on against either end stops here, with no layout and no event.
    if (clamped == scrollPosition_) return;
    scrollPosition_ = clamped;
    Layout();
    onScrolled.Invoke(scrollPosition_);
}

// An index out of range has offset 0, so it scrolls to the start.
void ListView::JumpToDataIndex(int dataIndex) { SetScrollPosition(CellOffset(dataIndex)); }

void ListView::OnDrag(const PointerEventData& data) {
    // Screen y grows upward while rows run downward: a finger moving up shows later rows.
    const float delta = scrollDirection == Direction::Vertical ? data.delta.y : -data.delta.x;
    SetScrollPosition(scrollPosition_ + delta);
}

void ListView::RefreshActiveCellViews() {
    // A cell may reload the list from its redraw; walk a copy.
    const std::vector<Active> snapshot = active_;
    for (const Active& a : snapshot)
        if (ListCellView* cell = a.cell.Get()) cell->RefreshCellView();
}

ListCellView* ListView::GetCellView(GameObject* cellTemplate) {
    ListCellView* proto = cellTemplate ? cellTemplate->GetComponent<ListCellView>() : nullptr;
    if (!proto) {
        Log::Warn("ListView " + (GetGameObject() ? GetGameObject()->Name() : std::string("?")) +
                  ": a cell template without a cell view; the row stays empty.");
        return nullptr;
    }
    auto& pool = recycled_[IdentifierOf(*proto)];
    // Entries whose cell no longer exists are dropped on the way to a usable one.
    while (!pool.empty()) {
        Ref<ListCellView> ref = pool.back();
        pool.pop_back();
        if (ListCellView* cell = ref.Get()) {
            cell->GetGameObject()->SetActive(true);
            cell->GetTransform().SetAsLastSibling();
            return cell;
        }
    }
    GameObject* copy = Resources::Instantiate(cellTemplate, &CellParent());
    if (!copy) return nullptr;
    // The copy takes the template's name because IdentifierOf may fall back on it.
    copy->SetName(cellTemplate->Name());
    copy->SetActive(true);
    ListCellView* cell = copy->GetComponent<ListCellView>();
    // Stores the key on the copy, so renaming its object later does not move it to another pool.
    if (cell && cell->cellIdentifier.empty()) cell->cellIdentifier = IdentifierOf(*proto);
    ++created_;
    return cell;
}

// The cell must be alive, and the caller takes it out of active_ itself. A dataIndex of -1 marks a
// cell that shows no row.
void ListView::Recycle(ListCellView* cell) {
    GameObject* go = cell->GetGameObject();
    go->SetActive(false);
    cell->dataIndex = -1;
    recycled_[IdentifierOf(*cell)].push_back(Ref<ListCellView>(cell));
}

void ListView::Place(ListCellView* cell, int dataIndex) {
    Transform& parent = CellParent();
    // The source may supply a cell that hangs elsewhere, so it is brought under the list's own
    // parent.
    if (cell->GetTransform().Parent() != &parent) cell->GetTransform().SetParent(&parent, false);
    if (RectTransform* rect = RectTransform::Of(cell->GetGameObject())) {
        if (scrollDirection == Direction::Vertical) {
            // Negated because y grows upward: offset 35 at scroll position 25 gives -10, ten units
            // down.
            rect->anchoredPosition.y = -(offsets_[dataIndex] - scrollPosition_);
            rect->sizeDelta.y = sizes_[dataIndex];
        } else {
            rect->anchoredPosition.x = offsets_[dataIndex] - scrollPosition_;
            rect->sizeDelta.x = sizes_[dataIndex];
        }
    }
}

void ListView::Layout() {
    const float from = scrollPosition_;
    const float to = scrollPosition_ + ViewportLength();
    // A row that only touches an edge is out of view: at scroll position 30, a row at offset 10
    // with size 20 ends at 30 and is recycled.
    auto visible = [&](int i) { return offsets_[i] + sizes_[i] > from && offsets_[i] < to; };

    // Recycle first, so rows coming in reuse the cells of rows going out.
    std::vector<Active> kept;
    for (Active& a : active_) {
        ListCellView* cell = a.cell.Get();
        if (!cell) continue;
        // The index is tested first, as visible reads the arrays without a range check.
        if (a.dataIndex < NumberOfCells() && visible(a.dataIndex)) kept.push_back(a);
        else Recycle(cell);
    }
    active_ = std::move(kept);

    for (int i = 0; i < NumberOfCells(); ++i) {
        if (!visible(i)) continue;
        auto it = std::find_if(active_.begin(), active_.end(), [i](const Active& a) { return a.dataIndex == i; });
        if (it != active_.end()) {
            Place(it->cell.Get(), i);
            continue;
        }
        ListCellView* cell = source_ ? source_->GetCellView(*this, i, nextCellIndex_) : nullptr;
        // A row without a cell is not recorded in active_, so the source is asked for it again at
        // the next layout.
        if (!cell) continue;
        cell->dataIndex = i;
        // Counts cells handed out, so a reused cell gets a new number each time it comes back.
        cell->cellIndex = nextCellIndex_++;
        Place(cell, i);
        active_.push_back({i, Ref<ListCellView>(cell)});
    }
    // Rows entering at the top were appended at the end; sorting restores data order for
    // ActiveCellViews.
    std::sort(active_.begin(), active_.end(), [](const Active& a, const Active& b) { return a.dataIndex < b.dataIndex; });
}

std::vector<ListCellView*> ListView::ActiveCellViews() const {
    std::vector<ListCellView*> out;
    for (const Active& a : active_)
        if (ListCellView* cell = a.cell.Get()) out.push_back(cell);
    return out;
}

// Null both for a row out of view and for one whose cell has been destroyed.
ListCellView* ListView::ActiveCellView(int dataIndex) const {
    for (const Active& a : active_)
        if (a.dataIndex == dataIndex) return a.cell.Get();
    return nullptr;
}

int ListView::RecycledCellCount() const {
    int n = 0;
    for (const auto& [id, pool] : recycled_) n += static_cast<int>(pool.size());
    return n;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::ListCellView)
ENGINE_REGISTER_COMPONENT(engine::ListView)
