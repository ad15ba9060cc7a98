/*
 * Builds the targets of a schedule and keeps them moving. GetSpawnData reads the balance rows into
 * a schedule, StartSpawn extends it and has Spawn place the entries, and FixedUpdate then passes
 * the server clock to the built targets. The marks list ties this together: its order gives the
 * indexes that hit calls use, so it must match on both clients, and so must the number and order
 * of the shared draws. sharedRange and scoring have to be set before the start.
 */
#include "range/ShootingMarkManager.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "core/GameUtils.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "engine/physics/DevDraw.h"
#include "engine/pool/Pool.h"
#include "mission/Mission_X.h"

ENGINE_REGISTER_COMPONENT(ShootingMarkManager)

void ShootingMarkManager::Describe(engine::FieldSet<ShootingMarkManager>& f) {
    f.Field("spawnPosX", &ShootingMarkManager::spawnPosX)
        .Field("spawnPosY", &ShootingMarkManager::spawnPosY)
        .Field("spawnPosTopZ", &ShootingMarkManager::spawnPosTopZ)
        .Field("spawnPosBottomZ", &ShootingMarkManager::spawnPosBottomZ)
        .Field("spawnPosSideZ", &ShootingMarkManager::spawnPosSideZ);
}

namespace {
bool At(const std::vector<float>& list, int index, float& out) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return false;
    out = list[static_cast<size_t>(index)];
    return true;
}
}  // namespace

// An empty list uses up no shared draw; otherwise exactly one is taken, with the list size as
// excluded upper bound.
bool ShootingMarkManager::Draw(const std::vector<float>& list, float& out) {
    if (list.empty() || !sharedRange) return false;
    return At(list, sharedRange(0, static_cast<int>(list.size())), out);
}

// Places are worked out before the pool is asked, so an entry refused for its place takes no
// model. An entry with direction 0 or 2 draws the row it appears in, one with 1 or 3 the row it
// slides to: one shared draw either way.
ShootingMark* ShootingMarkManager::Spawn(const ShootingMarkSpawnDataset::Data& entry, int i, std::string* error) {
    auto refuse = [&](const std::string& what) -> ShootingMark* {
        const std::string why = "ShootingMarkManager: target " + std::to_string(i) + " (" + entry.TargetPrefab +
                                ") " + what + "; it is not built";
        GameUtils::Log(why);
        if (error) *error = why;
        return nullptr;
    };
    ShootingMarkSpawnDataset::Data d = entry;
    float y = 0, z = 0, x = 0;
    if ((d.TargetType == 2 && !At(spawnPosY, 0, y)) || (d.TargetType == 1 && !At(spawnPosY, 1, y)))
        return refuse("needs a height the range lacks");
    bool ok = true;
    switch (d.AppearDirection) {
        case 0: ok = Draw(spawnPosTopZ, z); break;
        case 1: ok = At(spawnPosSideZ, 1, z); break;
        case 2: ok = Draw(spawnPosBottomZ, z); break;
        case 3: ok = At(spawnPosSideZ, 0, z); break;
        default: break;
    }
    if (!ok) return refuse("enters from a side the range lacks");
    d.AppearPosZ = z;
    if (!At(spawnPosX, d.AppearDistance, x)) return refuse("stands at a distance the range lacks");
    x -= 0.1f * static_cast<float>(i % 6);  // neighbours in the list stand apart
    if (d.AppearDirection == 0 || d.AppearDirection == 2)
        d.AppearDestPosZ = z;
    else if ((d.AppearDirection == 1 || d.AppearDirection == 3) && !Draw(spawnPosBottomZ, d.AppearDestPosZ))
        return refuse("slides to a row the range lacks");
    if ((d.EscapeDirection == 1 && !At(spawnPosSideZ, 1, d.EscapeDestPosZ)) ||
        (d.EscapeDirection == 3 && !At(spawnPosSideZ, 0, d.EscapeDestPosZ)))
        return refuse("leaves by a side the range lacks");

    engine::SpawnPool* pool = engine::PoolManager::Get(kPoolName);
    engine::GameObject* model = pool ? pool->Spawn(d.TargetPrefab) : nullptr;
    ShootingMark* mark = model ? model->GetComponent<ShootingMark>() : nullptr;
    if (!mark) {
        // Hands the unusable model back, so it does not stay taken from the pool.
        if (model) pool->Despawn(model);
        return refuse("has no model with a target in the pool");
    }
    model->SetName("RangeTarget_" + std::to_string(i));  // one name per target: scripts aim at it by name
    model->GetTransform().SetParent(&GetGameObject()->GetTransform());
    model->GetTransform().SetLocalRotation(glm::quat(glm::radians(glm::vec3(0, 90, 0))));
    model->GetTransform().SetPosition({x, y, z});
    // Slide lengths count from this object's own z, not from AppearPosZ: at z 0, a destination of
    // 4 at speed 2 takes 2000 ms. Initialize copies d, so this has to come first.
    d.SetCompletionTimes(GetGameObject()->GetTransform().Position().z);
    mark->Initialize(scoring, d);
    // StartSpawn stops at the first refusal, so with an empty list at the start the index here
    // equals i.
    marks.emplace_back(mark);
    return mark;
}

// When the core, the balance manager or the rows are missing, the parse fails and an empty
// schedule comes back with a warning. The draws come from random_ and leave the shared sequence
// untouched.
ShootingMarkSpawnDataset ShootingMarkManager::GetSpawnData(const std::string& key, int timeLimit) {
    MainCore* core = MainCore::Instance();
    BalanceDataManager_v2* balance = core ? core->balanceDataManager_v2 : nullptr;
    const std::optional<std::string> rows = balance ? balance->GetData(key) : std::nullopt;
    GameUtils::Log(key + ": " + rows.value_or("null") + " (" + std::to_string(timeLimit) + " s)");
    ShootingMarkSpawnDataset out;
    std::string error;
    if (!ShootingMarkSpawnDataset::InitializeFromJson(rows.value_or(""), GameUtils::GetServerTimeMs(), random_, out, &error))
        engine::Log::Warn("ShootingMarkManager: the target rows under \"" + key + "\": " + error);
    return out;
}

void ShootingMarkManager::DrawGizmos() const {
    for (float x : spawnPosX) {
        if (!spawnPosY.empty())
            for (float z : spawnPosBottomZ) engine::DevDraw::WireSphere({x, spawnPosY[0], z}, 0.1f, "cyan");
        if (spawnPosY.size() > 1)
            for (float z : spawnPosTopZ) engine::DevDraw::WireSphere({x, spawnPosY[1], z}, 0.1f, "green");
        for (float y : spawnPosY)
            for (float z : spawnPosSideZ) engine::DevDraw::WireSphere({x, y, z}, 0.1f, "magenta");
    }
}

bool ShootingMarkManager::StartSpawn(ShootingMarkSpawnDataset& dataset, int timeLimitSeconds, std::string* error) {
    // Comes first, so that the repeats get targets too; the caller's dataset grows with them.
    dataset.ExtendToMatchEnd(timeLimitSeconds);
    for (size_t i = 0; i < dataset.spawnDataset.size(); ++i)
        if (!Spawn(dataset.spawnDataset[i], static_cast<int>(i), error)) return false;
    return true;
}

// A null mark gives -1 even when the list holds an emptied entry, which would otherwise compare
// equal.
int ShootingMarkManager::GetShootingMarkIndex(const ShootingMark* mark) const {
    for (size_t i = 0; i < marks.size(); ++i)
        if (mark && marks[i].Get() == mark) return static_cast<int>(i);
    return -1;
}

ShootingMark* ShootingMarkManager::GetShootingMark(int index) const {
    return index >= 0 && static_cast<size_t>(index) < marks.size() ? marks[static_cast<size_t>(index)].Get() : nullptr;
}

// Takes random_, since a shared draw made on one client alone would put the two sequences out of
// step.
ShootingMark* ShootingMarkManager::GetRandomShootingMark() {
    std::vector<ShootingMark*> up;
    for (const auto& m : marks)
        if (m && m->isAlive && m->isSpawned) up.push_back(m.Get());
    if (up.empty()) return nullptr;
    return up[static_cast<size_t>(random_.Range(0, static_cast<int>(up.size())))];
}

// Targets still sliding in count too. At 6000 ms, targets waiting until 5000, 7000 and 9000 give
// the last one; on a tie the earlier in the list stays.
const ShootingMark* ShootingMarkManager::LongestWaitingTarget(int64_t nowMs) const {
    const ShootingMark* best = nullptr;
    for (const auto& m : marks) {
        if (!m || !m->isAlive || !m->isSpawned || nowMs >= m->data.WaitingCompleteTimestamp) continue;
        if (!best || m->data.WaitingCompleteTimestamp > best->data.WaitingCompleteTimestamp) best = m.Get();
    }
    return best;
}

void ShootingMarkManager::UpdateTargets(int64_t nowMs) {
    for (const auto& m : marks)
        if (m) m->UpdateState(nowMs);
}

void ShootingMarkManager::FixedUpdate() {
    // Once the match is won the targets stay where they are under the result panel.
    Mission_X* mission = Mission_X::Instance();
    // Without a mission instance the targets still move.
    if (mission && mission->currentGamePlayState == GameDefine::GamePlayState::Success) return;
    UpdateTargets(GameUtils::GetServerTimeMs());
}
