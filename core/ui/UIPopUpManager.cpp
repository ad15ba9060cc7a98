/*
 * Keeps the map from screen names to open objects and takes each screen through opening and
 * closing. Show gets an instance from PopUpPools, places it under the canvas, raises its shown
 * event, hands it to the back key and emits a log event; the closing methods give the instance
 * back, drop the map entry and emit the matching event. Stacking is held by nothing but the
 * sibling order under Main_UI_Canvas, so the top screen is found there and not in the map. Entries
 * are weak: one can stay listed after its object was destroyed, and OpenScreen then answers null.
 * Awake has to run before the first Show, as it looks up the pool.
 */
#include "core/ui/UIPopUpManager.h"

#include <algorithm>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/ui/BackKeyManager.h"
#include "core/ui/PopUpPools.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Layers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIView.h"
#include "lobby/UI_TopMenu.h"

namespace {

// Zero offsets make the rectangle coincide with its anchors; an object without a RectTransform is
// left as it is.
void ResetOffsets(engine::GameObject* go) {
    if (auto* rect = engine::RectTransform::Of(go)) {
        rect->SetOffsetMin({0.0f, 0.0f});
        rect->SetOffsetMax({0.0f, 0.0f});
    }
}

// Readable("shown", "UI_Shop", "Shop") gives: screen shown: UI_Shop "Shop". An empty text drops
// the quoted part.
std::string Readable(const char* what, const std::string& name, const std::string& mainText) {
    std::string line = std::string("screen ") + what + ": " + name;
    if (!mainText.empty()) line += " \"" + mainText + "\"";
    return line;
}

// What a screen shows as it opens or closes: its first text (the event's `text`, which checks read) and the
// title the line names it by.
struct Label {
    std::string text;
    std::string title;
};

Label LabelOf(const engine::GameObject* go, bool evenIfHidden) {
    // The top bar repeats the player's name and level on every lobby screen; it names none of them.
    const auto topBar = [](const engine::GameObject* o) { return o->GetComponent<UI_TopMenu>() != nullptr; };
    // The top bar filter applies to the title only. Closing callers pass evenIfHidden as true,
    // because the screen or one of its parents may already be inactive by then.
    return {engine::UIView::MainText(go, evenIfHidden), engine::UIView::TitleText(go, evenIfHidden, topBar)};
}

void EmitScreen(const char* what, const std::string& name, const Label& label) {
    // Text and title are added only when there is one, so a reader of the event must expect either
    // field to be absent.
    nlohmann::json fields = {{"name", name}};
    if (!label.text.empty()) fields["text"] = label.text;
    if (!label.title.empty()) fields["title"] = label.title;
    engine::EventLog::Emit(std::string("screen_") + what, fields, Readable(what, name, label.title));
}

void EmitShown(const std::string& name, const engine::GameObject* go) { EmitScreen("shown", name, LabelOf(go, false)); }

// The label is taken as the screen goes, so the line and the event name the same title.
void EmitHidden(const std::string& name, const Label& label) { EmitScreen("hidden", name, label); }

}  // namespace

UIPopUpManager::~UIPopUpManager() = default;

void UIPopUpManager::Describe(engine::FieldSet<UIPopUpManager>& f) {
    f.Field("location", &UIPopUpManager::location)
        .Field("layerName", &UIPopUpManager::layerName)
        .Field("Main_UI_Canvas", &UIPopUpManager::Main_UI_Canvas)
        .Field("busyOverlays", &UIPopUpManager::busyOverlays);
}

void UIPopUpManager::Awake() {
    popUpBufferList.clear();
    // The pool must sit on the same object. Without it Show logs an error and opens nothing new,
    // while screens listed through ShowInPlace still work.
    poolManager = GetComponent<PopUpPools>();
}

// A back-key manager on this object wins over the one of the core. Null is a normal answer before
// the core exists, and callers check for it.
BackKeyManager* UIPopUpManager::BackKey() const {
    if (auto* own = GetComponent<BackKeyManager>()) return own;
    MainCore* core = MainCore::Instance();
    return core ? core->backKeyManager : nullptr;
}

// Null means either that the name is not listed or that its object is gone. The lookup uses find,
// so asking for a name does not list it.
engine::GameObject* UIPopUpManager::OpenScreen(const std::string& name) const {
    auto it = popUpBufferList.find(name);
    return it == popUpBufferList.end() ? nullptr : it->second.Get();
}

// A null object or a missing pool answers false, so callers may pass an unresolved Ref straight
// in.
bool UIPopUpManager::IsPooled(engine::GameObject* go) const {
    return go && poolManager && poolManager->IsSpawned(&go->GetTransform());
}

// An open screen skips the pool and runs through the rest again, which is how a second Show raises
// it. A first opening lists the screen before its shown event, so handlers already find it by
// name.
void UIPopUpManager::Show(const std::string& popUpName) {
    GameUtils::Log("UIPopUpManager / Show () " + popUpName);
    engine::GameObject* go = OpenScreen(popUpName);
    if (!go) {
        // Open but destroyed meanwhile counts as closed.
        popUpBufferList.erase(popUpName);
        if (!poolManager) {
            engine::Log::Error("UIPopUpManager: no PopUpPools beside the registry; cannot show " + popUpName);
            return;
        }
        engine::Transform* t = poolManager->Spawn(popUpName);
        if (!t) {
            engine::Log::Warn("UIPopUpManager: could not open '" + popUpName + "'");
            return;
        }
        go = t->GetGameObject();
        popUpBufferList[popUpName] = go;
    }

    if (!layerName.empty()) {
        const int layer = engine::Layers::NameToLayer(layerName);
        // A negative index means that the layer name is unknown; the screen then keeps its own
        // layers and is shown all the same.
        if (layer >= 0) go->SetLayerRecursively(layer);
        else engine::Log::Warn("UIPopUpManager: unknown layer '" + layerName + "'");
    }

    engine::Transform& t = go->GetTransform();
    if (engine::Transform* canvas = Main_UI_Canvas.Get()) {
        // Parent first, pose after, since position, scale and offsets count relative to the
        // parent. The index is worked out with the screen already among the children: of five
        // children it goes to index 3 and the overlay stays at 4; as the only child it gets 0
        // instead of -1.
        t.SetParent(canvas, false);
        t.SetLocalPosition(glm::vec3(0.0f));
        t.SetLocalScale(glm::vec3(1.0f));
        ResetOffsets(go);
        // Directly beneath the canvas's last child, above every other screen.
        t.SetSiblingIndex(std::max(0, canvas->ChildCount() - 2));
    } else {
        engine::Log::Error("UIPopUpManager: no Main_UI_Canvas; " + popUpName + " is shown outside the canvas");
    }

    // A guide the shown event opens lies above this screen, so its back-key entry must lie above too: the
    // key then meets the screen the player sees on top.
    BackKeyManager* backKey = BackKey();
    // Read before the shown event runs. With two entries this is 2, and it stays 2 for AddList
    // even when a handler opens a guide that adds an entry of its own.
    const size_t entry = backKey ? backKey->popupList.size() : 0;
    if (auto* visible = go->GetComponent<UIPopUpVisible>()) visible->Show();
    else go->SetActive(true);

    if (backKey) backKey->AddList(location, popUpName, go, entry);
    EmitShown(popUpName, go);
}

// Replaces whatever was listed under the name. The object is neither activated nor moved here.
void UIPopUpManager::ShowInPlace(const std::string& popUpName, engine::GameObject* go) {
    if (!go) return;
    popUpBufferList[popUpName] = go;
    EmitShown(popUpName, go);
}

void UIPopUpManager::HideInPlace(const std::string& popUpName) {
    engine::GameObject* go = OpenScreen(popUpName);
    popUpBufferList.erase(popUpName);
    // The event is emitted only for an object outside the pool. The object's active state is left
    // to whoever placed it.
    if (go && !IsPooled(go)) EmitHidden(popUpName, LabelOf(go, true));
}

// Looks the screen up again after Show, because opening may have failed or a shown handler may
// have closed the screen; both give null.
engine::Transform* UIPopUpManager::ShowAndReturn(const std::string& popUpName) {
    Show(popUpName);
    engine::GameObject* go = OpenScreen(popUpName);
    return go ? &go->GetTransform() : nullptr;
}

// Needs a live object. The label is read first, while the contents are intact, and the map entry
// goes before the hidden event, so a handler sees the screen as closed. The name must be a copy
// and not the map's own key, because it is still used after the erase.
void UIPopUpManager::Close(const std::string& name, engine::GameObject* go, bool raiseHidden) {
    const Label label = LabelOf(go, true);
    if (IsPooled(go)) poolManager->Despawn(&go->GetTransform());
    popUpBufferList.erase(name);
    if (raiseHidden) {
        if (auto* visible = go->GetComponent<UIPopUpVisible>()) visible->Hide();
        else go->SetActive(false);
    }
    EmitHidden(name, label);
}

void UIPopUpManager::Hide() {
    if (IsBusyOverlayVisible()) return;
    GameUtils::Log("UIPopUpManager / Hide () " + std::to_string(popUpBufferList.size()));
    engine::Transform* canvas = Main_UI_Canvas.Get();
    if (!canvas) return;
    // Inactive children go to the bottom so the child beneath the last one is the top screen. Taken
    // first and moved after: moving while walking the list would skip the child after a moved one.
    std::vector<engine::Transform*> inactive;
    // Starts one below the last child, which therefore never moves.
    for (int i = canvas->ChildCount() - 2; i >= 0; --i) {
        engine::Transform* child = canvas->GetChild(i);
        if (child && !child->GetGameObject()->ActiveSelf()) inactive.push_back(child);
    }
    // The list runs from top to bottom and each child goes to index 0, so the inactive ones keep
    // their order. With A and C inactive, A B C D Last becomes C A B D Last and then A C B D Last.
    for (engine::Transform* child : inactive) child->SetSiblingIndex(0);
    if (popUpBufferList.empty()) return;
    engine::Transform* top = canvas->GetChild(canvas->ChildCount() - 2);
    if (!top) return;
    std::string name;
    // Finds the name from the object. A top child that is not a listed screen ends the call with
    // nothing closed.
    for (const auto& [n, ref] : popUpBufferList)
        if (ref.Get() == top->GetGameObject()) {
            name = n;
            break;
        }
    if (name.empty()) return;
    engine::GameObject* go = top->GetGameObject();
    // Same order as in Close: label, pool, map entry, hidden event.
    const Label label = LabelOf(go, true);
    if (IsPooled(go)) poolManager->Despawn(top);
    ResetOffsets(go);
    top->SetSiblingIndex(0);
    popUpBufferList.erase(name);
    if (auto* visible = go->GetComponent<UIPopUpVisible>()) visible->Hide();
    else go->SetActive(false);
    EmitHidden(name, label);
}

void UIPopUpManager::Hide(const std::string& popUpName) {
    GameUtils::Log("UIPopUpManager / Hide () " + popUpName);
    engine::GameObject* go = OpenScreen(popUpName);
    // Listed but destroyed meanwhile: only the entry goes, with no event, as there is no object
    // left to describe.
    if (!go) {
        popUpBufferList.erase(popUpName);
        return;
    }
    Close(popUpName, go, true);
}

void UIPopUpManager::HideOthers(const std::string& name) {
    GameUtils::Log("UIPopUpManager / HideOthers () " + name);
    // Collected first, since Close erases from the map that is being walked. The names are copied
    // for the same reason.
    std::vector<std::pair<std::string, engine::GameObject*>> closing;
    for (const auto& [n, ref] : popUpBufferList)
        if (n != name && IsPooled(ref.Get())) closing.emplace_back(n, ref.Get());
    for (const auto& [n, go] : closing) Close(n, go, false);
}

void UIPopUpManager::HideAll() {
    GameUtils::Log("UIPopUpManager / HideAll () ");
    HideOthers(std::string());
}

void UIPopUpManager::Dispose(const std::string& name) {
    GameUtils::Log("UIPopUpManager / Dispose() / target: " + name);
    // The label has to be read before the pool destroys the instance. The pool is asked even for a
    // closed screen, because it keeps closed instances too.
    if (engine::GameObject* go = OpenScreen(name)) {
        popUpBufferList.erase(name);
        EmitHidden(name, LabelOf(go, true));
    } else {
        popUpBufferList.erase(name);
    }
    if (poolManager) poolManager->Dispose(name);
}

bool UIPopUpManager::CheckIsView(const std::string& name) const {
    GameUtils::Log("UIPopUpManager / CheckIsView() : " + name);
    for (const auto& [n, ref] : popUpBufferList) GameUtils::Log("UIPopUpManager PopUpName : " + n);
    // Screens listed by ShowInPlace answer false here, as they are not from the pool.
    return IsPooled(OpenScreen(name));
}

bool UIPopUpManager::CheckHideOthers(const std::string& name) const {
    for (const auto& [n, ref] : popUpBufferList)
        if (n != name && IsPooled(ref.Get())) return false;
    return true;
}

void UIPopUpManager::AddBusyOverlay(engine::GameObject* overlay) {
    if (!overlay) return;
    // Registering the same object twice keeps one entry.
    for (const auto& r : busyOverlays)
        if (r.Get() == overlay) return;
    busyOverlays.emplace_back(overlay);
}

bool UIPopUpManager::IsBusyOverlayVisible() const {
    for (const auto& r : busyOverlays)
        if (const engine::GameObject* go = r.Get(); go && go->ActiveInHierarchy()) return true;
    return false;
}

std::vector<std::string> UIPopUpManager::ShownScreens() const {
    std::vector<std::pair<int, std::string>> order;
    for (const auto& [n, ref] : popUpBufferList) {
        const engine::GameObject* go = ref.Get();
        if (!go || !go->ActiveInHierarchy()) continue;
        const engine::Transform* t = &go->GetTransform();
        // A screen that does not hang directly under the canvas gets -1 and so comes after those
        // that do. With indices 3, -1 and 1 the order is 3, 1, -1.
        order.emplace_back(t->Parent() == Main_UI_Canvas.Get() ? t->GetSiblingIndex() : -1, n);
    }
    // Stable, so screens with equal indices stay in the name order of the map.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> names;
    for (auto& [i, n] : order) names.push_back(std::move(n));
    return names;
}

std::vector<std::string> UIPopUpManager::DescribeShown() const {
    std::vector<std::string> lines;
    for (const std::string& name : ShownScreens())
        for (const std::string& line : engine::UIView::Describe(OpenScreen(name))) lines.push_back(name + ": " + line);
    return lines;
}

engine::Button* UIPopUpManager::FindButton(const std::string& screenName, const std::string& buttonNameOrPath) const {
    const engine::GameObject* go = OpenScreen(screenName);
    // A listed screen that is inactive, itself or through a parent, offers no buttons.
    return go && go->ActiveInHierarchy() ? engine::UIView::FindButton(go, buttonNameOrPath) : nullptr;
}

ENGINE_REGISTER_COMPONENT(UIPopUpManager)
