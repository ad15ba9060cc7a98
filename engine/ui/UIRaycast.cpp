/*
 * Places UI rectangles in screen pixels, finds the elements under a point and turns touches into
 * pointer events. Hit tests and point conversions go through FrameOf, which recomputes the layout
 * from the root on each call. Dispatch picks the handler objects when a touch begins, keeps them
 * in a static map by finger id and uses them until the touch ends or is cancelled. A touch that
 * begins off the UI makes no entry in that map.
 */
#include "engine/ui/UIRaycast.h"

#include <algorithm>
#include <map>

#include "engine/input/Touch.h"
#include "engine/object/GameObject.h"
#include "engine/time/FrameHooks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIView.h"

namespace engine {

namespace {

// A function-local static is built on first use, so static initialisers elsewhere may call this in
// any order.
glm::vec2& Screen() {
    static glm::vec2 size{1920.0f, 1080.0f};
    return size;
}

// A rectangle placed on the screen: its pivot in pixels, pixels per unit, and its size in units.
struct Frame {
    glm::vec2 pivot{0.0f};
    // May be negative when a local scale mirrors the element.
    glm::vec2 scale{1.0f};
    glm::vec2 size{0.0f};
};

// Recurses up to the root rectangle, then composes the frames on the way down. A parent without a
// RectTransform ends the climb, and the camera matters only for a root that has no canvas with a
// scaler.
Frame FrameOf(const RectTransform* r, const Camera2D* camera) {
    const Transform* parent = r->GetTransform().Parent();
    const RectTransform* pr = parent ? RectTransform::Of(parent->GetGameObject()) : nullptr;
    if (!pr) {
        const GameObject* go = r->GetGameObject();
        const glm::vec2 screen = Screen();
        if (go->GetComponent<Canvas>()) {
            if (const auto* scaler = go->GetComponent<CanvasScaler>()) {
                float k = scaler->ScaleFactorFor(screen);
                if (!(k > 0.0f)) k = 1.0f;
                // On a 1920 by 1080 screen a factor of 1.5 gives 1280 by 720 units, which the
                // scale brings back to the full screen.
                return {r->pivot * screen, glm::vec2(k), screen / k};
            }
        }
        float k = 1.0f;
        if (camera && camera->nativeResolutionHeight > 0)
            k = screen.y / static_cast<float>(camera->nativeResolutionHeight);
        // Keeps the rectangle's centre on the screen's centre: with pivot 0, width 100 and k 2 the
        // pivot lies 100 pixels left of it.
        return {screen * 0.5f + (r->pivot - 0.5f) * r->sizeDelta * k, glm::vec2(k), r->sizeDelta};
    }
    const Frame p = FrameOf(pr, camera);
    // The anchor point, taken at the pivot's fraction between the two anchors. In a parent 400
    // wide with pivot 0.5, a child with anchors 0 to 1, pivot 0.5 and position 10 gets -200 + 200
    // + 10, so 10 units right of the parent's pivot.
    const glm::vec2 reference = r->anchorMin + (r->anchorMax - r->anchorMin) * r->pivot;
    const glm::vec2 local = -pr->pivot * p.size + p.size * reference + r->anchoredPosition;
    const glm::vec3 s = r->GetTransform().LocalScale();
    return {p.pivot + local * p.scale, p.scale * glm::vec2(s.x, s.y), p.size * (r->anchorMax - r->anchorMin) + r->sizeDelta};
}

// A graphic decides alone: when it is disabled or no raycast target, a Selectable beside it does
// not make the object a target.
bool IsTarget(const GameObject* go) {
    if (const Graphic* g = go->GetComponent<Graphic>()) return g->Enabled() && g->raycastTarget;
    const Selectable* s = go->GetComponent<Selectable>();
    return s && s->Enabled();
}

// The cast goes sideways from Component to the handler interface, and the first active match in
// component order wins.
template <class Handler>
std::pair<Component*, Handler*> HandlerOn(GameObject* go) {
    if (!go) return {nullptr, nullptr};
    for (const auto& c : go->Components())
        if (auto* h = dynamic_cast<Handler*>(c.get()); h && c->IsActiveAndEnabled()) return {c.get(), h};
    return {nullptr, nullptr};
}

// The nearest object, from `go` up, with a handler of that kind.
template <class Handler>
GameObject* HandlerObject(GameObject* go) {
    for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent())
        if (HandlerOn<Handler>(t->GetGameObject()).second) return t->GetGameObject();
    return nullptr;
}

// Buttons count without a click handler, so both kinds are tested at each level and the nearest
// object wins.
GameObject* ClickObject(GameObject* go) {
    for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent()) {
        GameObject* o = t->GetGameObject();
        if (const Button* b = o->GetComponent<Button>(); b && b->Enabled()) return o;
        if (HandlerOn<PointerClickHandler>(o).second) return o;
    }
    return nullptr;
}

// What one finger is bound to from press to release. The objects are held by Ref because handlers
// may destroy them in between.
struct PointerState {
    Ref<GameObject> press;  // the element touched
    Ref<GameObject> down;   // the one that took the pointer-down
    Ref<GameObject> click;
    Ref<GameObject> drag;
    glm::vec2 pressPosition{0.0f};
    bool dragging = false;
};

std::map<int, PointerState>& Pointers() {
    static std::map<int, PointerState> pointers;
    return pointers;
}

// Looks the handler up again at sending time, so one disabled since the press gets nothing.
template <class Handler, class Fn>
void Send(GameObject* go, Fn&& fn) {
    if (auto [c, h] = HandlerOn<Handler>(go); h) fn(*h);
}

void Dispatch(const std::vector<Touch>& touches) {
    auto& pointers = Pointers();
    for (const Touch& t : touches) {
        PointerEventData data;
        data.pointerId = t.fingerId;
        data.position = t.position;
        data.delta = t.deltaPosition;
        data.pressPosition = t.startPosition;
        if (t.phase == TouchPhase::Began) {
            GameObject* hit = UIRaycast::TopAt(t.position);
            if (!hit) continue;
            Touches::MarkStartedOverUi(t.fingerId);
            PointerState& p = pointers[t.fingerId];
            // Clears anything left from an earlier touch with the same finger id.
            p = PointerState{};
            p.press = hit;
            p.pressPosition = t.position;
            p.down = HandlerObject<PointerDownHandler>(hit);
            p.click = ClickObject(hit);
            // The search is for DragHandler alone, so begin-drag and end-drag reach an object only
            // if it handles drag as well.
            p.drag = HandlerObject<DragHandler>(hit);
            data.pointerPress = hit;
            Send<PointerDownHandler>(p.down.Get(), [&](PointerDownHandler& h) { h.OnPointerDown(data); });
            continue;
        }
        auto it = pointers.find(t.fingerId);
        if (it == pointers.end()) continue;
        PointerState& p = it->second;
        data.pointerPress = p.press.Get();
        data.pressPosition = p.pressPosition;
        if (t.phase == TouchPhase::Moved && p.drag) {
            GameObject* dragObj = p.drag.Get();
            // The first move starts the drag whatever its distance, and sends begin-drag and drag
            // in the same pass.
            if (!p.dragging) {
                p.dragging = true;
                data.dragging = true;
                Send<BeginDragHandler>(dragObj, [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
            }
            data.dragging = true;
            // The begin-drag handler may have destroyed or disabled it.
            Send<DragHandler>(p.drag.Get(), [&](DragHandler& h) { h.OnDrag(data); });
            continue;
        }
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) continue;
        // Copied before the erase, which invalidates p; the entry is already gone when the release
        // handlers run.
        const PointerState done = p;
        pointers.erase(it);
        data.dragging = done.dragging;
        Send<PointerUpHandler>(done.down.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        if (done.dragging) Send<EndDragHandler>(done.drag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(data); });
        if (t.phase == TouchPhase::Canceled || !done.click) continue;
        // A drag taken by another element cancels the click.
        if (done.dragging && done.drag.Get() != done.click.Get()) continue;
        GameObject* clickObj = done.click.Get();
        // The release point must lead to the same clickable object, so sliding off a button
        // cancels the click, while ending on another child of that button still counts.
        if (ClickObject(UIRaycast::TopAt(t.position)) != clickObj) continue;
        if (auto [c, h] = HandlerOn<PointerClickHandler>(clickObj); h) h->OnPointerClick(data);
        else if (Button* b = clickObj->GetComponent<Button>()) b->Click();
    }
}

// Initialising this constant installs the dispatch during static initialisation.
[[maybe_unused]] const bool kInstalled = (UIRaycast::InstallDispatch(), true);

}  // namespace

glm::vec2 UIRaycast::ScreenSize() { return Screen(); }

// Sides below one pixel are raised to one, so the layout does not divide a zero-sized screen.
void UIRaycast::SetScreenSize(glm::vec2 size) { Screen() = glm::max(size, glm::vec2(1.0f)); }

ScreenRect UIRaycast::ScreenRectOf(const RectTransform* rect, const Camera2D* eventCamera) {
    if (!rect || !rect->GetGameObject()) return {};
    const Frame f = FrameOf(rect, eventCamera);
    const glm::vec2 a = f.pivot - rect->pivot * f.size * f.scale;
    const glm::vec2 b = a + f.size * f.scale;
    // A negative scale or size swaps the corners, and Contains needs them in order.
    return {glm::min(a, b), glm::max(a, b)};
}

bool UIRaycast::ScreenPointToLocalPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                                   const Camera2D* eventCamera, glm::vec2& localPoint) {
    if (!rect || !rect->GetGameObject()) return false;
    const Frame f = FrameOf(rect, eventCamera);
    // A zero scale cannot be inverted. Failure leaves localPoint as it was; a point outside the
    // rectangle still converts and returns true.
    if (f.scale.x == 0.0f || f.scale.y == 0.0f) return false;
    localPoint = (screenPoint - f.pivot) / f.scale;
    return true;
}

std::vector<GameObject*> UIRaycast::RaycastAll(glm::vec2 screenPoint) {
    struct Hit {
        GameObject* go;
        int order;
        int seq;
    };
    std::vector<Hit> hits;
    int seq = 0;
    for (GameObject* root : detail::LoadedRoots()) {
        root->Walk([&](GameObject* go) {
            if (!go->ActiveInHierarchy() || go->IsDestroying()) return false;
            ++seq;
            const RectTransform* rect = RectTransform::Of(go);
            // A miss still returns true, because children may reach outside their parent's
            // rectangle.
            if (!rect || !IsTarget(go) || !ScreenRectOf(rect).Contains(screenPoint)) return true;
            if (!UIView::AcceptsTouch(go, screenPoint)) return true;
            const Canvas* canvas = Canvas::Of(go);
            hits.push_back({go, canvas ? canvas->sortingOrder : 0, seq});
            return true;
        });
    }
    // Order 1 with seq 3 comes before order 0 with seq 9. Each hit has its own seq, so no two
    // compare equal and the unstable sort gives a fixed result.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.order != b.order ? a.order > b.order : a.seq > b.seq;
    });
    std::vector<GameObject*> out;
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(h.go);
    return out;
}

GameObject* UIRaycast::TopAt(glm::vec2 screenPoint) {
    const auto all = RaycastAll(screenPoint);
    return all.empty() ? nullptr : all.front();
}

// Geometry alone is used, so the element may be inactive or covered at that point.
bool UIRaycast::TapPoint(const GameObject* element, glm::vec2& screenPoint) {
    const RectTransform* rect = RectTransform::Of(element);
    if (!rect) return false;
    screenPoint = ScreenRectOf(rect).Center();
    return true;
}

void UIRaycast::InstallDispatch() {
    // The static's initialiser runs once, so repeated calls register the dispatcher and the reset
    // hook a single time.
    static const bool done = [] {
        Touches::SetUiDispatcher(Dispatch);
        FrameHooks::AddReset([] { Pointers().clear(); });
        return true;
    }();
    (void)done;
}

}  // namespace engine
