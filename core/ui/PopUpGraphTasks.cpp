// The screen registry's tasks for the content's state machines and behaviour trees: show and close
// screens, swap the visible buttons, and ask whether player-versus-player play is open. Each action ends
// with success at once.
#include "core/GameDefine.h"
#include "core/MainCore.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/graph/FlowGraph.h"
#include "engine/log/Log.h"

namespace {

using engine::GraphType;
using engine::TaskContext;
using engine::TaskStatus;

// Warns when there is no registry and returns null. The actions then do nothing but still report
// success, so the graph moves on.
UIPopUpManager* Registry() {
    MainCore* core = MainCore::Instance();
    UIPopUpManager* registry = core ? core->uiPopUpManager : nullptr;
    if (!registry) engine::Log::Warn("PopUpGraphTasks: no screen registry on the core object");
    return registry;
}

TaskStatus CloseAllPopUps(TaskContext&) {
    if (UIPopUpManager* r = Registry()) r->HideAll();
    return TaskStatus::Success;
}

TaskStatus HideUIPopUpAction(TaskContext& c) {
    const std::string name = c.Param("popUpName").AsString();
    // An empty name is skipped before the registry is looked up, so it leaves no warning.
    // ShowUIPopUpAction does the same.
    if (!name.empty())
        if (UIPopUpManager* r = Registry()) r->Hide(name);
    return TaskStatus::Success;
}

TaskStatus ShowUIPopUpAction(TaskContext& c) {
    const std::string name = c.Param("popUpName").AsString();
    if (!name.empty())
        if (UIPopUpManager* r = Registry()) r->Show(name);
    return TaskStatus::Success;
}

TaskStatus ShowButtonAction(TaskContext& c) {
    // Disabling comes first, so an object that is both in the list and named as enableObject ends
    // up active.
    for (engine::GameObject* go : c.Param("disableObjects").AsObjects()) go->SetActive(false);
    if (engine::GameObject* go = c.Param("enableObject").AsObject()) go->SetActive(true);
    return TaskStatus::Success;
}

// True only when the stored user mode is PvP; a missing core or progress store counts as no.
bool CheckPVPLevelCondition(TaskContext&) {
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    return progress && progress->GetUserMode() == GameDefine::UserMode::PvP;
}

// The constant exists for its initialiser, which registers the tasks when the program's statics
// are set up. The && chain stops at the first registration that returns false, leaving the later
// ones out. Parameter names here must match the strings the functions pass to Param, and the task
// names are what content refers to, so renaming either breaks the link.
[[maybe_unused]] const bool kRegistered =
    engine::FlowTasks::RegisterAction("CloseAllPopUps", {}, "모든팝업 닫기", CloseAllPopUps) &&
    engine::FlowTasks::RegisterAction("HideUIPopUpAction", {{"popUpName", GraphType::String}}, "특정 UI팝업 닫기",
                                      HideUIPopUpAction) &&
    engine::FlowTasks::RegisterAction("ShowUIPopUpAction", {{"popUpName", GraphType::String}}, "특정 UI팝업 불러오기",
                                      ShowUIPopUpAction) &&
    engine::FlowTasks::RegisterAction("ShowButtonAction",
                                      {{"disableObjects", GraphType::Objects}, {"enableObject", GraphType::Object}},
                                      "버튼 보여주기", ShowButtonAction) &&
    engine::FlowTasks::RegisterCondition("CheckPVPLevelCondition", {}, "PVP가 가능한 레벨인가?", CheckPVPLevelCondition);

}  // namespace
