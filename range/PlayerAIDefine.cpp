/*
 * Supplies the bots' flow graphs with conditions about their surroundings. The helpers gather
 * active children of group objects and compare squared distances; RegisterAll wraps them in named
 * conditions during static initialisation. Conditions talk through graph parameters: the
 * CheckAround ones for clouds, items and players store the found target and its type, and
 * CheckCloseDistanceToTarget reads both back, so a find has to succeed before it. Distance
 * parameters hold squares, and the debug spheres take the root to draw the real radius.
 */
#include "range/PlayerAIDefine.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "core/GameUtils.h"
#include "engine/graph/FlowGraph.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/DevDraw.h"

namespace Selvik {

namespace {
bool Active(const engine::Transform* t) { return t && t->GetGameObject()->ActiveSelf(); }
// Leaving out the square root is enough for comparing, but thresholds must be squared as well: a
// reach of 5 units is passed as 25.
float SqrDistance(const engine::Transform* a, const engine::Transform* b) {
    const glm::vec3 d = a->Position() - b->Position();
    return glm::dot(d, d);
}
}  // namespace

engine::Transform* PlayerAIExtensions::NearestTransform(const engine::Transform* self, const List* others,
                                                        float sqrDistanceThreshold) {
    if (!self || !others || others->empty()) return nullptr;
    engine::Transform* best = nullptr;
    float threshold = sqrDistanceThreshold;
    for (engine::Transform* t : *others) {
        if (!Active(t)) continue;
        const float d = SqrDistance(self, t);
        // The limit shrinks to the best distance so far, and the strict test keeps the earlier of
        // two equals: with a limit of 25 and squares 16, 9, 9 the second entry wins. One at
        // exactly 25 is out of reach, and with none in reach the result is null.
        if (d < threshold) {
            best = t;
            threshold = d;
        }
    }
    return best;
}

std::optional<PlayerAIExtensions::List> PlayerAIExtensions::AroundTransforms(const engine::Transform* self,
                                                                             const List* others,
                                                                             float sqrDistanceThreshold) {
    // No value means that an input was missing, while an empty list means that nothing was near
    // enough.
    if (!self || !others) return std::nullopt;
    List out;
    for (engine::Transform* t : *others)
        if (Active(t) && SqrDistance(self, t) < sqrDistanceThreshold) out.push_back(t);
    return out;
}

PlayerAIExtensions::List PlayerAIExtensions::GetChildren(const engine::Transform* self) {
    List out;
    // A null parent gives an empty list, so callers can pass a group parameter that holds no
    // object without testing it.
    if (!self) return out;
    for (engine::Transform* c : self->Children())
        if (Active(c)) out.push_back(c);
    return out;
}

void GameMode_BundlePlay::Init() { GameUtils::Log("GameMode_BundlePlay / Init()"); }
void GameMode_BundlePlay::StartGameRule_Master() { GameUtils::Log("GameMode_BundlePlay / StartGameRule_Master()"); }

}  // namespace Selvik

ENGINE_REGISTER_COMPONENT(Selvik::GameMode_BundlePlay)

namespace {

using engine::GraphType;
using engine::TaskContext;
using engine::TaskParam;
using Ext = Selvik::PlayerAIExtensions;
using Target = PlayerAIDefine::TargetType;

engine::Transform* TransformOf(const TaskContext& c, const char* param) {
    engine::GameObject* go = c.Param(param).AsObject();
    return go ? &go->GetTransform() : nullptr;
}
engine::Transform* AgentOf(const TaskContext& c) { return c.Agent() ? &c.Agent()->GetTransform() : nullptr; }
float Number(const TaskContext& c, const char* param) { return static_cast<float>(c.Param(param).AsFloat()); }

// The nearest child of the group within the detection distance becomes the found target.
bool FindAmongChildren(TaskContext& c, const char* group, Target type) {
    const Ext::List candidates = Ext::GetChildren(TransformOf(c, group));
    engine::Transform* nearest = Ext::NearestTransform(AgentOf(c), &candidates, Number(c, "detectionDistanceSqr"));
    // The parameters are written on success alone. After a miss they still hold the previous find,
    // so a graph must go by the returned result.
    if (!nearest) return false;
    c.SetParam("findTargetType", static_cast<int>(type));
    c.SetParam("findTargetTransform", nearest->GetGameObject());
    return true;
}

// Other players, computer players, then the players, without the bot's own player object.
Ext::List OtherPlayers(const TaskContext& c) {
    // The three groups are joined in this order, which also settles ties, since NearestTransform
    // keeps the earlier of two equally near players.
    Ext::List out;
    for (const char* group : {"otherPlayersTransform", "aiPlayersTransform", "playersTransform"})
        for (engine::Transform* t : Ext::GetChildren(TransformOf(c, group))) out.push_back(t);
    const engine::Transform* self = AgentOf(c);
    // The bot's player object is the agent's parent. Left in the list, it would be measured
    // against its own child and could come out as the nearest player.
    const engine::Transform* own = self ? self->Parent() : nullptr;
    auto it = std::find(out.begin(), out.end(), own);
    if (own && it != out.end()) out.erase(it);
    return out;
}

std::function<void(TaskContext&)> Sphere(const char* threshold) {
    // The closure keeps the bare pointer, so the name must live as long as the registration; the
    // callers pass string literals. A parameter of 25 draws radius 5, and the clamp to 0 keeps a
    // negative value from giving sqrt a NaN result.
    return [threshold](TaskContext& c) {
        if (const engine::Transform* self = AgentOf(c))
            engine::DevDraw::WireSphere(self->Position(), std::sqrt(std::max(0.0f, Number(c, threshold))), "red");
    };
}

bool RegisterAll() {
    // The strings here must match those the conditions read and write through Param and SetParam;
    // the compiler does not notice a name changed on one side.
    const TaskParam type{"findTargetType", GraphType::Int};
    const TaskParam detect{"detectionDistanceSqr", GraphType::Float};
    const TaskParam found{"findTargetTransform", GraphType::Object};
    const TaskParam players{"playersTransform", GraphType::Object};
    const TaskParam others{"otherPlayersTransform", GraphType::Object};
    const TaskParam ais{"aiPlayersTransform", GraphType::Object};
    using engine::FlowTasks;
    // `&=` does not short-circuit, so one failed registration does not keep the later ones from
    // being tried.
    bool ok = true;
    ok &= FlowTasks::RegisterCondition("CheckAroundCloud", {type, detect, {"cloudsTransform", GraphType::Object}, found},
                                       "주변에 구름이 있는지?",
                                       [](TaskContext& c) { return FindAmongChildren(c, "cloudsTransform", Target::Cloud); },
                                       Sphere("detectionDistanceSqr"));
    ok &= FlowTasks::RegisterCondition("CheckAroundItem", {type, detect, {"itemsTransform", GraphType::Object}, found},
                                       "주변에 아이템이 있는지?",
                                       [](TaskContext& c) { return FindAmongChildren(c, "itemsTransform", Target::Item); },
                                       Sphere("detectionDistanceSqr"));
    ok &= FlowTasks::RegisterCondition(
        "CheckAroundOtherPlayer", {type, detect, players, others, ais, found}, "주변에 플레이어가 있는지?",
        [](TaskContext& c) {
            const Ext::List candidates = OtherPlayers(c);
            engine::Transform* nearest = Ext::NearestTransform(AgentOf(c), &candidates, Number(c, "detectionDistanceSqr"));
            if (!nearest) return false;
            c.SetParam("findTargetType", static_cast<int>(Target::Player));
            c.SetParam("findTargetTransform", nearest->GetGameObject());
            return true;
        },
        Sphere("detectionDistanceSqr"));
    ok &= FlowTasks::RegisterCondition(
        "CheckAroundOtherPlayersCount", {detect, players, others, ais, {"findOtherPlayerCount", GraphType::Int}},
        "주변에 플레이어가 있는지? \n있으면 몇 명 있는지?",
        [](TaskContext& c) {
            const Ext::List candidates = OtherPlayers(c);
            const auto around = Ext::AroundTransforms(AgentOf(c), &candidates, Number(c, "detectionDistanceSqr"));
            const int count = around ? static_cast<int>(around->size()) : 0;
            // The count is stored even when it is 0, so a number from an earlier check does not
            // linger. A missing agent also counts as 0.
            c.SetParam("findOtherPlayerCount", count);
            return count > 0;
        },
        Sphere("detectionDistanceSqr"));
    ok &= FlowTasks::RegisterCondition(
        "CheckCloseDistanceToTarget", {type, found, {"closeSqrDistanceThreshold", GraphType::Float}}, "타겟이 가까운지?",
        [](TaskContext& c) {
            const auto t = static_cast<Target>(c.Param("findTargetType").AsInt());
            // Items and players alone can be close. For a cloud the target stays null and the
            // condition is false at any distance, even though CheckAroundCloud found it.
            const engine::Transform* target = t == Target::Item || t == Target::Player ? TransformOf(c, "findTargetTransform") : nullptr;
            const engine::Transform* self = AgentOf(c);
            if (!target || !self) return false;
            const glm::vec3 d = self->Position() - target->Position();
            // Strictly less, both sides squared: with a threshold of 4, a distance of 1.9 gives
            // 3.61 and passes, while exactly 2 does not.
            return glm::dot(d, d) < Number(c, "closeSqrDistanceThreshold");
        },
        Sphere("closeSqrDistanceThreshold"));
    ok &= FlowTasks::RegisterCondition("CheckStateMove", {{"playerMoveType", GraphType::Int}}, "플레이어가 이동상태인가?",
                                       [](TaskContext& c) {
                                           return c.Param("playerMoveType").AsInt() ==
                                                  static_cast<int>(PlayerAIDefine::MoveState::Move);
                                       });
    return ok;
}

// The constant exists for its initialiser, which registers the conditions before anything here is
// called. FlowTasks must therefore be usable during static initialisation.
[[maybe_unused]] const bool kRegistered = RegisterAll();

}  // namespace
