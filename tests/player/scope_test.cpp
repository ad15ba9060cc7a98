// The scope overlay: the ladders' worked layouts, a weapon without range or zoom, the stage challenge's
// three cases on the first stage, and the shot going through the aim mark.
#include <gtest/gtest.h>

#include <set>

#include "engine/config/Settings.h"
#include "engine/object/Resources.h"
#include "engine/time/Clock.h"
#include "engine/time/Streams.h"
#include "engine/ui/Text.h"
#include "player/PlayerShootController.h"
#include "player/PlayerZoomControoller.h"
#include "player/Scope.h"
#include "tests/player/StageFixture.h"

namespace {

// Returns the texts of the active items in the order of the list. Items that a layout leaves
// unused stay in the list but are switched off, so they are skipped here.
std::vector<std::string> Labels(const std::vector<engine::Ref<ScopeAim_GuideItem>>& items) {
    std::vector<std::string> out;
    for (const auto& i : items)
        if (i->GetGameObject()->ActiveSelf()) out.push_back(i->guide->GetText());
    return out;
}
// Gives the local positions of the same items in the same order as Labels, so the two lists can be
// read side by side. The axis is 0 for x, used by the wind ladder, and 1 for y, used by the
// distance ladder.
std::vector<float> Places(const std::vector<engine::Ref<ScopeAim_GuideItem>>& items, int axis) {
    std::vector<float> out;
    for (const auto& i : items)
        if (i->GetGameObject()->ActiveSelf()) out.push_back(i->GetTransform().LocalPosition()[axis]);
    return out;
}

// Tests the two ladders on a bare overlay, with no stage and no rig. Range and zoom therefore have
// to be set by hand in each test.
class ScopeLadderTest : public BootFixture {
  protected:
    void SetUp() override {
        // Set before the base set-up runs, which is when the fixture starts.
        withServer = false;
        BootFixture::SetUp();
        root = engine::Resources::Instantiate("InGame/ScopeAim");
        ASSERT_NE(root, nullptr);
        // The argument true includes inactive children, so the overlay is found even when the
        // prefab has it switched off.
        overlay = root->GetComponentInChildren<ScopeAim>(true);
        ASSERT_NE(overlay, nullptr);
        distance = overlay->scopeAim_DistanceUI.Get();
        wind = overlay->scopeAim_WindUI.Get();
        ASSERT_TRUE(distance && wind);
    }
    engine::GameObject* root = nullptr;
    ScopeAim* overlay = nullptr;
    ScopeAim_DistanceUI* distance = nullptr;
    ScopeAim_WindUI* wind = nullptr;
};

TEST_F(ScopeLadderTest, DistanceLadderOfARange500Zoom10Weapon) {
    distance->Init();
    // Range and zoom are set after Init, because Init takes them from the selected weapon and
    // would leave them at 0 here.
    distance->weaponRangeMax = 500.0f;
    distance->weaponZoomMax = 10.0f;
    EXPECT_EQ(distance->scopeAim.Get(), overlay);
    ASSERT_EQ(distance->Items.size(), 5u);

    // At the greatest zoom the five marks share the range of 500, so each stands for 100 m and
    // they are 40 units apart. A target at 300 m lies at 300 / 500 of the 200 units, which is
    // -120.
    distance->SetGuide(10.0f);
    EXPECT_EQ(Labels(distance->Items), (std::vector<std::string>{"100m", "200m", "300m", "400m", "500m"}));
    EXPECT_EQ(Places(distance->Items, 1), (std::vector<float>{-40, -80, -120, -160, -200}));
    EXPECT_FLOAT_EQ(distance->GetPosY(300.0f, 10.0f), -120.0f);

    // Half the zoom doubles the distance the ladder covers: the places stay the same while the
    // labels run to 1000 m. A target at 300 m now lies at 300 / 1000 of 200, which is -60.
    distance->SetGuide(5.0f);
    EXPECT_EQ(Labels(distance->Items), (std::vector<std::string>{"200m", "400m", "600m", "800m", "1000m"}));
    EXPECT_EQ(Places(distance->Items, 1), (std::vector<float>{-40, -80, -120, -160, -200}));
    EXPECT_FLOAT_EQ(distance->GetPosY(300.0f, 5.0f), -60.0f);

    // The same zoom again, and zoom 1, lay nothing out.
    engine::EventLog::Clear();
    distance->SetGuide(5.0f);
    distance->SetGuide(1.0f);
    EXPECT_TRUE(engine::EventLog::Find("scope_ladder").empty());
    // The marks of the last layout stay visible; zoom 1 does not clear them.
    EXPECT_EQ(Labels(distance->Items).size(), 5u);
}

TEST_F(ScopeLadderTest, WindLadderOfAZoom10Weapon) {
    wind->Init(10.0f);
    // As with the distance ladder, the zoom is set after Init, whose argument is the wind that the
    // readout shows with one decimal.
    wind->weaponZoomMax = 10.0f;
    EXPECT_EQ(wind->Text_Wind->GetText(), "10.0");
    // Eight items exist but the layout uses six, three for each side, so two stay switched off and
    // do not appear in Labels.
    ASSERT_EQ(wind->Items.size(), 8u);
    wind->SetGuide(10.0f);
    EXPECT_EQ(Labels(wind->Items), (std::vector<std::string>{"25", "50", "75", "-25", "-50", "-75"}));
    // One unit of wind is 2.5 units of place at this zoom: 25 lies at 62.5, and the current wind
    // of 10 at 25.
    EXPECT_EQ(Places(wind->Items, 0), (std::vector<float>{62.5f, 125.0f, 187.5f, -62.5f, -125.0f, -187.5f}));
    EXPECT_FLOAT_EQ(wind->GetPosX(10.0f), 25.0f);
    const auto events = engine::EventLog::Find("scope_ladder");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().fields["ladder"], "wind");
    EXPECT_EQ(events.back().fields["labels"].size(), 6u);
}

TEST_F(ScopeLadderTest, AWeaponWithoutRangeOrZoomLaysOutNoMarksAndKeepsTheCentreLine) {
    distance->Init();  // no selected weapon here: range and zoom stay 0
    // A negative wind keeps its sign in the readout.
    wind->Init(-12.0f);
    wind->weaponZoomMax = 0.0f;
    EXPECT_EQ(wind->Text_Wind->GetText(), "-12.0");
    distance->SetGuide(4.0f);
    wind->SetGuide(4.0f);
    EXPECT_TRUE(Labels(distance->Items).empty());
    EXPECT_TRUE(Labels(wind->Items).empty());
    // With range and zoom at 0 the position has to be a plain 0. A division by them would give a
    // value that is not a number or is infinite, and the comparison would fail.
    EXPECT_EQ(distance->GetPosY(300.0f, 4.0f), 0.0f);
    EXPECT_EQ(wind->GetPosX(4.0f), 0.0f);
}

// ---- on the first stage ----

class ScopeStageTest : public StageFixture {
  protected:
    // Builds mission data that holds nothing but the given rows. An empty list stands for a
    // mission that lies past the end of the table.
    static DataMission WithCircumstances(std::vector<std::vector<std::string>> rows) {
        DataMission data;
        data.Circumstances = std::move(rows);
        return data;
    }
    // The overlay is reached through the rig's zoom controller, so it is available once
    // StartMission has bound the two.
    ScopeAim* Overlay(Player* rig) const {
        return rig->playerZoomControoller->ScopeAim->GetComponent<ScopeAim>();
    }
    // The view on the boss's chest, so the centre ray meets something to measure.
    static void AimAt(Player* rig) {
        engine::GameObject* boss = engine::GameObject::Find("Actors/Target_Boss");
        ASSERT_NE(boss, nullptr);
        // The direction runs from the rig to a point 1.2 units above the boss's position.
        AimAlong(rig, boss->GetTransform().Position() + glm::vec3(0, 1.2f, 0) - rig->GetTransform().Position());
    }

    // What the rig's ray test hook answers.
    static std::vector<engine::RaycastHit> HookHits(PlayerShootController* hub, const glm::quat& rotation, float distance) {
        std::vector<engine::RaycastHit> out;
        hub->RaycastAll(rotation, distance, out);
        return out;
    }

    // The hits are not taken to be sorted, so the shortest distance is searched for. ThreatArea is
    // left out because it may lie in front of the object that is meant. The full path is returned
    // so that objects sharing a name can be told apart.
    static std::string NearestName(const std::vector<engine::RaycastHit>& hits) {
        const engine::RaycastHit* best = nullptr;
        for (const auto& h : hits)
            if (h.GetGameObject() && h.GetGameObject()->Name() != "ThreatArea" && (!best || h.distance < best->distance))
                best = &h;
        return best ? best->GetGameObject()->GetTransform().Path() : "";
    }
};

TEST_F(ScopeStageTest, TheChallengeDecidesTheLaddersAndTheMark) {
    struct Row {
        const char* name;
        std::vector<std::string> circumstances;
        bool distance, wind, mark;
    };
    // A first value of 1 turns the distance ladder on. The second and third values bound the wind:
    // 2 and 6 turn it on, while the equal pair 3 and 3 leaves it off. The mark is needed as soon
    // as either one is on.
    const Row rows[] = {{"none", {"0", "3", "3"}, false, false, false},
                        {"distance only", {"1", "3", "3"}, true, false, true},
                        {"wind only", {"0", "2", "6"}, false, true, true},
                        {"past the table", {}, false, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Player* rig = StartMission();
        ASSERT_NE(rig, nullptr);
        ScopeAim* overlay = Overlay(rig);
        AimAt(rig);
        const auto table = row.circumstances.empty() ? WithCircumstances({})
                                                     : WithCircumstances({row.circumstances});
        overlay->Init(table);
        EXPECT_EQ(overlay->scopeAim_DistanceUI->GetGameObject()->ActiveSelf(), row.distance);
        EXPECT_EQ(overlay->scopeAim_WindUI->GetGameObject()->ActiveSelf(), row.wind);
        EXPECT_EQ(overlay->HasMark(), row.mark);

        // The zoom comes after Init, and the frames that follow let the overlay place the mark for
        // this zoom.
        rig->playerZoomControoller->SetZoom(4.0f);
        engine::Engine::StepFrames(3, kStageDt);
        const glm::vec3 mark = overlay->scopeAim_Mark->GetTransform().LocalPosition();
        // The quaternion takes w first, so this is no rotation at all: the shot goes out without
        // any spread.
        const glm::quat none(1, 0, 0, 0);
        PlayerShootController* hub = rig->playerShootController;
        // Without a challenge the mark is scaled to nothing rather than switched off, and the hook
        // gives the same nearest object as the ray along the view.
        if (!row.mark) {
            EXPECT_EQ(overlay->scopeAim_Mark->GetTransform().LocalScale(), glm::vec3(0.0f));
            EXPECT_EQ(NearestName(HookHits(hub, none, 1000.0f)), NearestName(hub->RaycastAll_Transform(none, 1000.0f)));
            continue;
        }
        EXPECT_EQ(overlay->scopeAim_Mark->GetTransform().LocalScale(), glm::vec3(1.0f));
        if (row.distance) {
            EXPECT_EQ(mark.x, 0.0f);
            EXPECT_LT(mark.y, 0.0f);  // below the centre by the distance of what is under it
        } else {
            EXPECT_EQ(mark.y, 0.0f);
            const float w = overlay->scopeAim_WindUI->wind;
            // The wind may blow to either side, so its size is checked against the bounds 2 and 6
            // and not its sign.
            EXPECT_TRUE(std::fabs(w) >= 2.0f && std::fabs(w) <= 6.0f) << w;
            EXPECT_FLOAT_EQ(mark.x, overlay->scopeAim_WindUI->GetPosX(4.0f));
        }
        // The shot's ray is the mark's.
        EXPECT_EQ(NearestName(HookHits(hub, none, 1000.0f)), NearestName(hub->RaycastAll_Mark(none, 1000.0f)));
        const glm::vec3 dir = hub->MarkRayDirection(), forward = rig->GetTransform().Forward();
        // The mark's ray must really leave the view direction, otherwise the comparison above
        // would hold for a mark that had no effect.
        EXPECT_GT(glm::length(dir - forward), 1e-4f);
        if (row.distance) {
            EXPECT_LT(dir.y, forward.y);
        }
    }
}

// The wind is drawn afresh at every launch (the draw repeated 1.9393, always to one side, when the
// overlay kept a built-in seed); the setting random.seed repeats it for tests and replays.
TEST_F(ScopeStageTest, TheWindDiffersFromLaunchToLaunchUnlessTheSeedIsFixed) {
    const auto table = WithCircumstances({{"0", "2", "6"}});
    // Starts the mission anew at the given minute and returns the wind drawn for it. The clock is
    // set before the start, so the launches differ in time. A failed start returns 0, which counts
    // for neither side below.
    auto windAt = [&](int minute) {
        engine::Clock::SetUtcNow(engine::DateTime::FromYMDHMS(2026, 12, 26, 11, minute, 0));
        Player* rig = StartMission();
        if (!rig) return 0.0f;
        ScopeAim* overlay = Overlay(rig);
        overlay->Init(table);
        return overlay->scopeAim_WindUI->wind;
    };
    // The set drops repeated values, so its size is the number of different winds in eight
    // launches. More than four are required, which leaves room for a few repeats.
    std::set<float> winds;
    bool left = false, right = false;
    for (int minute = 0; minute < 8; ++minute) {
        const float w = windAt(minute);
        winds.insert(w);
        left |= w < 0;
        right |= w > 0;
    }
    EXPECT_GT(winds.size(), 4u);
    EXPECT_TRUE(left && right);

    // With the seed fixed, launches at minute 0 and minute 30 must draw the same wind although the
    // clock differs.
    engine::Settings::Set("random.seed", "1234");
    const float first = windAt(0);
    EXPECT_EQ(windAt(30), first);
    // The setting is shared, so it is removed again; left in place it would fix the draw for tests
    // that run later.
    engine::Settings::Erase("random.seed");
}

TEST_F(ScopeStageTest, TheMarkStepShowsTheDistanceAndTheHitColour) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    ScopeAim* overlay = Overlay(rig);
    AimAt(rig);
    // The first value turns the distance on and the zeros leave the wind off, so the mark moves by
    // distance alone.
    overlay->Init(WithCircumstances({{"1", "0", "0"}}));
    rig->playerZoomControoller->SetZoom(3.0f);
    engine::Engine::StepFrames(2, kStageDt);
    ScopeAim_DistanceUI* d = overlay->scopeAim_DistanceUI.Get();
    const std::string readout = d->Text_Distance->GetText();
    // A readout other than 0 m shows that the ray met something, which is why the view was put on
    // the boss first.
    EXPECT_NE(readout, "0 m");
    EXPECT_EQ(readout.substr(readout.size() - 2), " m");
    // The green and red lines exclude each other and follow isHit, and the mark's green part goes
    // with them. The test accepts either result, as long as all three agree.
    EXPECT_EQ(d->LineGreen->ActiveSelf(), overlay->isHit);
    EXPECT_EQ(d->LineRed->ActiveSelf(), !overlay->isHit);
    EXPECT_EQ(overlay->scopeAim_Mark->greenMark->ActiveSelf(), overlay->isHit);

    // Zoom 1 hides the mark and leaves the readout; the step keeps running for unscoped shots.
    rig->playerZoomControoller->SetZoom(1.0f);
    engine::Engine::StepFrames(2, kStageDt);
    EXPECT_EQ(overlay->scopeAim_Mark->GetTransform().LocalScale(), glm::vec3(0.0f));
    // The view has not moved, so the step that goes on running measures the same distance as
    // before.
    EXPECT_EQ(d->Text_Distance->GetText(), readout);
}

}  // namespace
