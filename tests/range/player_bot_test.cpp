// The player-bot vocabulary for behaviour graphs: the spatial helpers and the six condition tasks as a
// graph would run them on a bot, with their blackboard results and gizmo spheres.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/graph/FlowGraph.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/physics/DevDraw.h"
#include "range/PlayerAIDefine.h"

namespace {

using engine::GameObject;
using engine::Transform;
using Ext = Selvik::PlayerAIExtensions;

// Supplies a clean engine and a helper for placing objects; BotGraph builds on it for the tasks
// that need a graph and a blackboard.
class PlayerBot : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::DevDraw::Reset();
    }
    void TearDown() override { engine::Engine::Reset(); }
    // The parent is set before the position, so attaching the object cannot disturb the place it
    // was given. The returned transform belongs to the created object.
    static Transform* At(const char* name, glm::vec3 p, Transform* parent = nullptr, bool active = true) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->GetTransform().SetParent(parent);
        go->GetTransform().SetPosition(p);
        go->SetActive(active);
        return &go->GetTransform();
    }
};

TEST_F(PlayerBot, TheHelpersTakeActiveEntriesStrictlyInsideTheThreshold) {
    Transform* self = At("Self", {0, 0, 0});
    Transform* group = At("Group", {0, 0, 0});
    // Inactive, and so left out of the children although it comes first in the group.
    At("A", {1, 0, 0}, group, false);
    Transform* b = At("B", {2, 0, 0}, group);
    EXPECT_EQ(Ext::GetChildren(group), (Ext::List{b}));
    EXPECT_TRUE(Ext::GetChildren(nullptr).empty());

    // Both lie at a squared distance of 9, so list order decides between them.
    Transform* first = At("First", {0, 3, 0});
    Transform* second = At("Second", {3, 0, 0});
    // Distance 4, squared 16: just the threshold passed below. The helpers compare squared
    // distances, and equal does not count as inside.
    Transform* edge = At("Edge", {0, 0, 4});
    const Ext::List equal{first, second};
    EXPECT_EQ(Ext::NearestTransform(self, &equal, 100), first);  // the earlier of two at one distance
    const Ext::List onEdge{edge};
    EXPECT_EQ(Ext::NearestTransform(self, &onEdge, 16), nullptr);  // exactly on the threshold
    EXPECT_EQ(Ext::NearestTransform(self, nullptr, 100), nullptr);
    // An empty list and no list are different answers: a given list with nothing in range yields
    // an empty result, while a null list yields none.
    const auto around = Ext::AroundTransforms(self, &onEdge, 16);
    ASSERT_TRUE(around);
    EXPECT_TRUE(around->empty());
    EXPECT_FALSE(Ext::AroundTransforms(self, nullptr, 16));
}

// The bot's graph, its blackboard bound to every parameter of the tasks.
class BotGraph : public PlayerBot {
protected:
    void SetUp() override {
        // Has to come first, because it resets the engine and would take away anything created
        // before it.
        PlayerBot::SetUp();
        // The count starts at -1 so that a 0 written by a task can be told from a value never
        // written. The object variables are declared empty and most are bound further down;
        // "found" stays empty for the tasks to fill.
        nlohmann::json vars = {{"type", {{"type", "int"}, {"value", 0}}},
                               {"count", {{"type", "int"}, {"value", -1}}},
                               {"found", {{"type", "object"}}},
                               {"clouds", {{"type", "object"}}},
                               {"players", {{"type", "object"}}},
                               {"others", {{"type", "object"}}},
                               {"ais", {{"type", "object"}}}};
        Transform* ownPlayer = At("OwnPlayer", {0, 0, 0});
        GameObject* bot = engine::Resources::InstantiateDocument(
            {{"object", {{"name", "Bot"}, {"components", {{{"type", "FlowGraphController"}, {"fields", {{"graph", {{"blackboard", vars}, {"bt", {{"sequence", nlohmann::json::array({{{"condition", "CheckAroundCloud"}, {"params", CloudParams()}}})}}}}}}}}}}}}});
        // The bot hangs under its own player, which in turn is placed among the players below. The
        // tasks must therefore recognise that entry as the bot itself and leave it out of their
        // findings and counts.
        bot->GetTransform().SetParent(ownPlayer);
        graph = bot->GetComponent<engine::FlowGraphController>();
        graph->SetEnabled(false);  // checked by hand below, not ticked
        clouds = At("Clouds", {0, 0, 0});
        players = At("Players", {0, 0, 0});
        ownPlayer->SetParent(players);
        graph->SetVariable("clouds", clouds->GetGameObject());
        graph->SetVariable("players", players->GetGameObject());
        graph->SetVariable("others", At("Others", {0, 0, 0})->GetGameObject());
        graph->SetVariable("ais", At("AIs", {0, 0, 0})->GetGameObject());
    }
    // The parameters for the six tasks together. A {"var", name} entry is read from or written to
    // the blackboard, the others are plain values. Distances are squared: 25 is a radius of 5, and
    // 4 a radius of 2.
    static nlohmann::json Bound() {
        auto v = [](const char* n) { return nlohmann::json{{"var", n}}; };
        return {{"findTargetType", v("type")},          {"detectionDistanceSqr", 25.0},   {"closeSqrDistanceThreshold", 4.0},
                {"cloudsTransform", v("clouds")},      {"findTargetTransform", v("found")}, {"playersTransform", v("players")},
                {"otherPlayersTransform", v("others")}, {"aiPlayersTransform", v("ais")},   {"findOtherPlayerCount", v("count")},
                {"playerMoveType", 1}};
    }
    static nlohmann::json CloudParams() {
        // Takes the cloud task's four entries from Bound(), so the graph's node and the direct
        // checks work with the same values.
        nlohmann::json p;
        for (const char* k : {"findTargetType", "detectionDistanceSqr", "cloudsTransform", "findTargetTransform"}) p[k] = Bound()[k];
        return p;
    }
    // Runs a task's condition directly, without ticking the graph. An unknown name returns false
    // but also fails the test, so a misspelt task cannot satisfy an EXPECT_FALSE.
    bool Check(const char* task) {
        const engine::FlowTaskInfo* info = engine::FlowTasks::Find(task);
        EXPECT_NE(info, nullptr) << task;
        if (!info) return false;
        std::map<std::string, nlohmann::json> params;
        const nlohmann::json bound = Bound();
        for (auto it = bound.begin(); it != bound.end(); ++it) params[it.key()] = it.value();
        engine::TaskContext ctx(*graph, params, info->params);
        return info->condition(ctx);
    }
    engine::FlowGraphController* graph = nullptr;
    Transform* clouds = nullptr;
    Transform* players = nullptr;
};

TEST_F(BotGraph, ConditionsFindTheNearestAndWriteTheirFindingsToTheBlackboard) {
    EXPECT_FALSE(Check("CheckAroundCloud"));
    // Squared distance 9, inside the detection limit of 25.
    Transform* cloud = At("Cloud", {3, 0, 0}, clouds);
    EXPECT_TRUE(Check("CheckAroundCloud"));
    EXPECT_EQ(graph->GetVariable("type").AsInt(), static_cast<int>(PlayerAIDefine::TargetType::Cloud));
    EXPECT_EQ(graph->GetVariable("found").AsObject(), cloud->GetGameObject());
    EXPECT_FALSE(Check("CheckCloseDistanceToTarget")) << "a cloud is never a close target";

    // Only the bot's own player is among the players: no one around, and the count says 0.
    EXPECT_FALSE(Check("CheckAroundOtherPlayersCount"));
    EXPECT_EQ(graph->GetVariable("count").AsInt(), 0);
    // Squared distance 1 + 1 = 2, which is within both the detection limit of 25 and the close
    // limit of 4.
    Transform* rival = At("Rival", {1, 0, 1}, players);
    // This must run before the close-distance check, which reads the target type and object from
    // the blackboard. Until now they still describe the cloud.
    EXPECT_TRUE(Check("CheckAroundOtherPlayer"));
    EXPECT_EQ(graph->GetVariable("found").AsObject(), rival->GetGameObject());
    EXPECT_TRUE(Check("CheckCloseDistanceToTarget"));  // 2 < 4, squared
    EXPECT_TRUE(Check("CheckAroundOtherPlayersCount"));
    EXPECT_EQ(graph->GetVariable("count").AsInt(), 1);
    EXPECT_TRUE(Check("CheckStateMove"));

    EXPECT_EQ(engine::FlowTasks::Find("CheckAroundItem")->info, "주변에 아이템이 있는지?");
    // Drawing works although the graph is disabled. The single shape below also shows that the
    // conditions run by hand have drawn nothing themselves.
    graph->DrawGizmos();
    const auto shapes = engine::DevDraw::Recorded();
    ASSERT_EQ(shapes.size(), 1u);  // the graph's one task, a red sphere of radius 5
    EXPECT_EQ(shapes[0].color, "red");
    // The square root of the node's detectionDistanceSqr of 25.
    EXPECT_FLOAT_EQ(shapes[0].radius, 5.0f);
}

}  // namespace
