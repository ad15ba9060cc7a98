#pragma once
// Plays the computer seats of a shooting-range match on the client that started them (the master at the
// start, the remaining client after a leave). Each seat's routine picks a target, waits its delays, aims
// with a scatter disc and sends the same hit and miss calls a player's shot sends, so every client applies
// them alike. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/object/Component.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"
#include "engine/time/Routine.h"
#include "range/PhotonLauncher.h"
#include "range/ShootingRangeAIDataset.h"

class ShootingMark;
class ShootingRangeModeManager;

class ShootingRangeAIManager : public engine::Component {
public:
    enum class RPC { HitShootingMark = 0, Shoot = 1 };
    static void Describe(engine::FieldSet<ShootingRangeAIManager>& f);

    engine::Ref<ShootingRangeModeManager> ModeManager;
    std::optional<ShootingRangeAIDataset> Dataset;
    std::map<int, std::unique_ptr<PhotonAIAgent>> AgentSet;
    const std::map<RPC, std::string> RPCs{{RPC::HitShootingMark, "hsm"}, {RPC::Shoot, "sho"}};

    // Generates this match's opponent from the AI record under `key` (absent: all 0).
    void LoadData(const std::optional<std::string>& key);
    ShootingRangeAIParameter SelectAIParameter();
    const ShootingRangeAIDataset* SelectAIDataset();
    // Refused (false, logged) for an actor without a seat in the set-up, or one already started.
    bool StartAIAgent(int actorNubmer, bool takeover = false);
    void Dispose();
    void OnDestroy() override;

    // One shot of a seat at `target` (the routine's emission).
    void Shoot(ShootingMark* target, int actorNumber);
    const std::vector<float>& AccuracyDistance() const;

private:
    engine::Routine ShootIterator(std::function<void(const engine::Ref<ShootingMark>&)> emit, int actorNumber);

    engine::Random random_{engine::LaunchSeed(0xA1A1A113ull)};
};
