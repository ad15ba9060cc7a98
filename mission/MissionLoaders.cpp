/*
 * Connects each object placed in a mission scene to the code that uses it. When a placement
 * completes, its hook takes the placed object, stretches it if it is a screen or the HUD, picks
 * the component wanted and stores that pointer in Mission_X. The objects the start flow needs are
 * also published as its graph variables. Screens are announced last, after the mission root holds
 * them. StartCamera_Loader works on the MissionFlow_Start object instead of the mission root.
 */
#include "mission/MissionLoaders.h"

#include "engine/graph/SceneGraph.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "mission/ControlUI.h"
#include "mission/Mission_X.h"
#include "screens/MissionScreens.h"

ENGINE_REGISTER_COMPONENT(UI_MissionInfoMenu_Loader)
ENGINE_REGISTER_COMPONENT(UI_MissionPauseMenu_Loader)
ENGINE_REGISTER_COMPONENT(UI_MissionResultFailMenu_Loader)
ENGINE_REGISTER_COMPONENT(UI_MissionResultSuccessMenu_1_Loader)
ENGINE_REGISTER_COMPONENT(UI_MissionResultSuccessMenu_2_Loader)
ENGINE_REGISTER_COMPONENT(UI_MissionTargetReport_Loader)
ENGINE_REGISTER_COMPONENT(ControlUI_Loader)
ENGINE_REGISTER_COMPONENT(StartCamera_Loader)
ENGINE_REGISTER_COMPONENT(GamePoolManager_Loader)

namespace {

// Finds the root by its tag rather than through Mission_X::Instance. A missing root is logged, and
// the hooks then skip only the registration: the screen is still published and announced.
Mission_X* MissionRoot() {
    engine::GameObject* go = engine::GameObject::FindWithTag("Mission_X");
    Mission_X* m = go ? go->GetComponent<Mission_X>() : nullptr;
    if (!m) engine::Log::Error("mission load hook: no object tagged Mission_X");
    return m;
}

// The story missions take the base screens, every other type their mode variants.
bool UsesModeVariant() {
    // Without a mission instance the type counts as Normal, so the base screens are chosen.
    Mission_X* m = Mission_X::Instance();
    const GameDefine::MissionType t = m ? m->missionType : GameDefine::MissionType::Normal;
    return t != GameDefine::MissionType::Normal && t != GameDefine::MissionType::Special;
}

// The exact class wanted, not a derived one: both variants may sit on one screen object.
template <class T>
T* Exactly(engine::GameObject* go) {
    // Comparing typeid keeps a mode variant from being taken for its base class, which a
    // dynamic_cast would allow. The result is a plain pointer; the game object keeps ownership of
    // the component.
    if (!go) return nullptr;
    for (const auto& c : go->Components())
        if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
    return nullptr;
}

template <class Base, class Mode>
Base* ScreenOf(engine::GameObject* placed) {
    // The cast gives both branches the type Base*, so callers need not know which variant was
    // chosen. It is null when the object lacks the exact class.
    return UsesModeVariant() ? static_cast<Base*>(Exactly<Mode>(placed)) : Exactly<Base>(placed);
}

void Announce(MissionScreen* screen) {
    if (screen) screen->Announce();
}

}  // namespace

void UI_MissionInfoMenu_Loader::OnLoadItemCompleted() {
    engine::GameObject* placed = PlacedObject();
    Stretch(placed);
    Mission_X* m = MissionRoot();
    UI_MissionInfoMenu* screen = ScreenOf<UI_MissionInfoMenu, UI_MissionInfoMenu_Mode>(placed);
    // Null is stored too when the placed object has no matching screen, so the field never keeps
    // an earlier screen.
    if (m) m->ui_MissionInfoMenu = screen;
    // The graph receives the whole game object, not the screen component, because its SetActive
    // operation works on game objects.
    SetFlowVariable("UI_MissionInfoMenu", placed);
    if (screen) {
        screen->ShowCallback();
        Announce(screen);
    }
}

void UI_MissionPauseMenu_Loader::OnLoadItemCompleted() {
    engine::GameObject* placed = PlacedObject();
    Stretch(placed);
    UI_MissionPauseMenu* screen = ScreenOf<UI_MissionPauseMenu, UI_MissionPauseMenu_Mode>(placed);
    if (Mission_X* m = MissionRoot()) m->ui_MissionPauseMenu = screen;
    Announce(screen);
}

void UI_MissionResultFailMenu_Loader::OnLoadItemCompleted() {
    engine::GameObject* placed = PlacedObject();
    Stretch(placed);
    UI_MissionResultFailMenu* screen = ScreenOf<UI_MissionResultFailMenu, UI_MissionResultFailMenu_Mode>(placed);
    if (Mission_X* m = MissionRoot()) m->ui_MissionResultFailMenu = screen;
    Announce(screen);
}

void UI_MissionResultSuccessMenu_1_Loader::OnLoadItemCompleted() {
    engine::GameObject* placed = PlacedObject();
    Stretch(placed);
    UI_MissionResultSuccessMenu_1* screen =
        ScreenOf<UI_MissionResultSuccessMenu_1, UI_MissionResultSuccessMenu_Mode>(placed);
    if (Mission_X* m = MissionRoot()) m->ui_MissionResultSuccessMenu_1 = screen;
    Announce(screen);
}

void UI_MissionResultSuccessMenu_2_Loader::OnLoadItemCompleted() {
    engine::GameObject* placed = PlacedObject();
    Stretch(placed);
    // This screen has one class for every mission type, so no variant is chosen.
    UI_MissionResultSuccessMenu_2* screen = Exactly<UI_MissionResultSuccessMenu_2>(placed);
    if (Mission_X* m = MissionRoot()) m->ui_MissionResultSuccessMenu_2 = screen;
    Announce(screen);
}

void UI_MissionTargetReport_Loader::OnLoadItemCompleted() {
    engine::GameObject* placed = PlacedObject();
    Stretch(placed);
    UI_MissionTargetReport* screen = Exactly<UI_MissionTargetReport>(placed);
    if (Mission_X* m = MissionRoot()) m->ui_MissionTargetReport = screen;
    SetFlowVariable("UI_MissionTargetReport", placed);
    Announce(screen);
}

void ControlUI_Loader::OnLoadItemCompleted() {
    engine::GameObject* placed = PlacedObject();
    Stretch(placed);
    ControlUI* hud = placed ? placed->GetComponent<ControlUI>() : nullptr;
    if (Mission_X* m = MissionRoot()) m->controlUI = hud;
    SetFlowVariable("ControlUI", placed);
    // Init comes last, when the mission root and the flow graph already hold the HUD.
    if (hud) hud->Init();
}

void StartCamera_Loader::OnLoadItemCompleted() {
    engine::GameObject* placed = PlacedObject();
    engine::GameObject* flow = engine::GameObject::Find("MissionFlow_Start");
    if (!flow) {
        engine::Log::Error("StartCamera_Loader: no MissionFlow_Start object");
        return;
    }
    SetFlowVariable("StartCamera", placed);
    // The start flow gets the camera twice: as a graph variable for its graph and as a transform
    // for its component. If nothing was placed, the transform is set to null.
    if (auto* start = flow->GetComponent<MissionFlow_Start>())
        start->StartCamera = placed ? &placed->GetTransform() : nullptr;
}
