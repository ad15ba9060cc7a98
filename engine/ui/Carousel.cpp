/*
 * Scrolls a row of pages by one number, position_, which Layout turns into the x of each page.
 * Dragging changes it directly, while GoToPage either sets it at once or starts a move that Update
 * finishes over the following frames. A release ends in GoToPage too, so swipes and calls from
 * code select and report a page the same way.
 */
#include "engine/ui/Carousel.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr float kSwipeFraction = 0.2f;  // of a page: a release past it turns the page
}

Carousel::~Carousel() = default;

void Carousel::Describe(FieldSet<Carousel>& f) {
    f.Field("content", &Carousel::content).Field("pageWidth", &Carousel::pageWidth).Field("snapSeconds", &Carousel::snapSeconds);
}

Transform& Carousel::Content() const { return content ? content->GetTransform() : GetTransform(); }

int Carousel::PageCount() const { return Content().ChildCount(); }

GameObject* Carousel::Page(int index) const {
    Transform* t = index >= 0 && index < PageCount() ? Content().GetChild(index) : nullptr;
    return t ? t->GetGameObject() : nullptr;
}

float Carousel::PageWidth() const {
    if (pageWidth > 0.0f) return pageWidth;
    const RectTransform* rect = RectTransform::Of(GetGameObject());
    // The fallback of 1 keeps the width above zero, since OnEndDrag divides by it.
    return rect && rect->RectSize().x > 0.0f ? rect->RectSize().x : 1.0f;
}

bool Carousel::GoToPage(int index, bool animate) {
    if (PageCount() == 0) {
        Log::Warn("Carousel " + GetGameObject()->Name() + ": no pages to go to; nothing selected");
        return false;
    }
    selected_ = std::clamp(index, 0, PageCount() - 1);
    // Ends a drag in progress: its remaining OnDrag and OnEndDrag calls are ignored until a new
    // OnBeginDrag.
    dragging_ = false;
    // A snapSeconds of 0 jumps instead, as Update divides by it.
    if (animate && snapSeconds > 0.0f) {
        from_ = position_;
        elapsed_ = 0.0f;
        moving_ = true;
    } else {
        moving_ = false;
        position_ = selected_ * PageWidth();
    }
    Layout();
    // Raised last, when the selection and layout are already set, so a listener reads the new
    // state.
    onSelectionChange.Invoke(Page(selected_));
    return true;
}

void Carousel::Update() {
    if (!moving_) return;
    elapsed_ += Time::UnscaledDeltaTime();
    const float t = std::min(1.0f, elapsed_ / snapSeconds);
    // Worked out anew each frame, so a move still lands on the page if the width changes on the
    // way.
    const float target = selected_ * PageWidth();
    position_ = from_ + (target - from_) * Evaluate(Ease::OutQuad, t);
    if (t >= 1.0f) moving_ = false;
    Layout();
}

void Carousel::OnBeginDrag(const PointerEventData&) {
    moving_ = false;
    dragging_ = true;
    dragStart_ = position_;
}

void Carousel::OnDrag(const PointerEventData& data) {
    if (!dragging_) return;
    // The row follows the finger: moving it left shows later pages.
    const float last = std::max(0, PageCount() - 1) * PageWidth();
    position_ = std::clamp(position_ - data.delta.x, 0.0f, last);
    Layout();
}

void Carousel::OnEndDrag(const PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    const float width = PageWidth();
    int page = static_cast<int>(std::lround(position_ / width));
    const float moved = position_ - dragStart_;
    const int startPage = static_cast<int>(std::lround(dragStart_ / width));
    // Applies only when rounding leads back to the starting page. With width 100, a drag from 100
    // to 130 rounds to page 1 again, but 30 is past 20, so page 2 is chosen.
    if (page == startPage && std::fabs(moved) > kSwipeFraction * width) page += moved > 0 ? 1 : -1;
    GoToPage(page, true);
}

void Carousel::Layout() {
    const float width = PageWidth();
    const int n = PageCount();
    for (int i = 0; i < n; ++i)
        if (RectTransform* rect = RectTransform::Of(Page(i))) rect->anchoredPosition.x = i * width - position_;
}

ENGINE_REGISTER_COMPONENT(Carousel)

}  // namespace engine
