#pragma once
// The vocabulary of a player-controlling bot for behaviour graphs: its enumerations, six condition tasks
// (registered with the flow graphs under their own names, with editor texts and gizmo passes), the spatial
// helpers they use, and a game-mode interface with an empty mode. No flow of the game uses them; a graph
// shipped with a scene can. Distances are compared squared. Main thread.
#include <optional>
#include <vector>

#include "engine/object/Component.h"

namespace engine {
class Transform;
template <class T>
class FieldSet;
}  // namespace engine

class PlayerAIDefine {
public:
    enum class PlayerAIMainState { None = 0, Combat = 1, RunAway = 2, CollectItems = 3 };
    enum class MoveState { None = 0, Move = 1 };
    enum class RotateState { None = 0, Rotate = 1 };
    enum class TargetType { None = 0, Player = 1, Item = 2, Cloud = 3, AgainstPlayer = 4 };
    enum class CheckObstaclesFrontResultType {
        None = 0, Left = 1, Middle = 2, Right = 3, LeftMiddle = 4, MiddleRight = 5, LeftMiddleRight = 6
    };
    PlayerAIDefine() = default;
};

namespace Selvik {

class PlayerAIExtensions {
public:
    using List = std::vector<engine::Transform*>;
    // The nearest active entry strictly inside the threshold (the earlier of two at one distance), or null.
    static engine::Transform* NearestTransform(const engine::Transform* self, const List* others, float sqrDistanceThreshold);
    // The active entries strictly inside the threshold, in order; none when self or others is none.
    static std::optional<List> AroundTransforms(const engine::Transform* self, const List* others, float sqrDistanceThreshold);
    // The active direct children, in child order.
    static List GetChildren(const engine::Transform* self);
};

class IGameMode {
public:
    virtual ~IGameMode() = default;
    virtual void Init() = 0;
    virtual void StartGameRule_Master() = 0;
};

class GameMode_BundlePlay : public engine::Component, public IGameMode {
public:
    static void Describe(engine::FieldSet<GameMode_BundlePlay>&) {}
    void Init() override;
    void StartGameRule_Master() override;
};

}  // namespace Selvik
