#pragma once
// A horizontal snapping carousel: its pages are the children of `content`, laid side by side one page
// width apart, and it always comes to rest on one of them. A finger drags the row; on release it snaps
// to the nearest page, or to the next one in the swipe's direction once the drag passed a fifth of a
// page. GoToPage moves there with or without animation (unscaled time, so a paused game still pages).
//
// Every choice of a page is reported through onSelectionChange with the page's object, at the moment
// it is chosen (a jump, a release), also when it is the page already selected: a listener that ignores
// the first report after it attaches can rely on the jump it makes itself. Main thread only.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace engine {

template <class T>
class FieldSet;

class Carousel : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    ~Carousel() override;
    static void Describe(FieldSet<Carousel>& f);

    // Parent of the pages; the carousel's own object when unset.
    Ref<GameObject> content;
    // Distance between pages in UI units; 0 takes the carousel's own rectangle width.
    float pageWidth = 0.0f;
    // Seconds an animated move takes.
    float snapSeconds = 0.25f;

    UIEvent<GameObject*> onSelectionChange;

    int PageCount() const;
    GameObject* Page(int index) const;
    int SelectedPage() const { return selected_; }
    GameObject* SelectedPageObject() const { return Page(selected_); }
    // Units scrolled from page 0 (page i rests at i * PageWidth()).
    float Position() const { return position_; }
    float PageWidth() const;
    bool IsMoving() const { return moving_; }

    // Selects the page (clamped to the pages there are) and reports it; refused (false, logged) when the
    // carousel has no pages.
    bool GoToPage(int index, bool animate);

    void Update() override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

private:
    Transform& Content() const;
    void Layout();

    int selected_ = 0;
    float position_ = 0.0f;
    float from_ = 0.0f;
    float elapsed_ = 0.0f;
    float dragStart_ = 0.0f;
    bool moving_ = false;
    bool dragging_ = false;
};

}  // namespace engine
