// The scope overlay's controller, its two ladders and their marks, and its load hook.
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/DataWeapon.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/time/Streams.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "mission/Mission_X.h"
#include "player/Player.h"
#include "player/PlayerHolders.h"
#include "player/PlayerShootController.h"
#include "player/PlayerZoomControoller.h"
#include "player/Scope.h"

ENGINE_REGISTER_COMPONENT(ScopeAim)
ENGINE_REGISTER_COMPONENT(ScopeAim_GuideItem)
ENGINE_REGISTER_COMPONENT(ScopeAim_DistanceUI)
ENGINE_REGISTER_COMPONENT(ScopeAim_WindUI)
ENGINE_REGISTER_COMPONENT(ScopeAim_Loader)

namespace {
using MT = GameDefine::MissionType;

// Reads the leading number of a weapon stat: "600m" gives 600. Empty text, text without a number,
// zero, negatives, infinity and NaN all give 0, which the ladders take as a missing stat.
float ParseStat(const std::string& text) {
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    return end != text.c_str() && std::isfinite(v) && v > 0.0f ? v : 0.0f;
}

// The selected weapon's effective record; absent outside a run with a progress store.
std::optional<DataWeapon> SelectedWeapon() {
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    if (!progress) return std::nullopt;
    return GameUtils::CalcWeaponData(progress->GetSelectedWeapon());
}

// Of the hits, the nearest whose object is not a "ThreatArea" (the first of equal distances).
const engine::RaycastHit* Nearest(const std::vector<engine::RaycastHit>& hits) {
    // The result points into the caller's list, so it holds only until that list is next filled.
    const engine::RaycastHit* best = nullptr;
    for (const auto& h : hits) {
        const engine::GameObject* go = h.GetGameObject();
        // Hits without an object are passed over as well, so the callers can use the result's
        // object.
        if (!go || go->Name() == "ThreatArea") continue;
        if (!best || h.distance < best->distance) best = &h;
    }
    return best;
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    // MarkStep comes through here at every physics step, so the state is set only when it changes.
    if (go && go->ActiveSelf() != on) go->SetActive(on);
}

// The fields both ladders share.
template <class T>
engine::FieldSet<T>& DescribeLadder(engine::FieldSet<T>& f) {
    return f.Field("LineGreen", &ScopeAim_Ladder::LineGreen)
        .Field("LineRed", &ScopeAim_Ladder::LineRed)
        .Field("tutorialTextGreen", &ScopeAim_Ladder::tutorialTextGreen)
        .Field("tutorialTextRed", &ScopeAim_Ladder::tutorialTextRed);
}

std::string Number(float v) {
    char text[32];
    // %g drops trailing zeros, so 300 prints as 300 and 2.5 as 2.5. It keeps six significant
    // digits, enough for the largest label of either table.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

void EmitLadder(const char* ladder, const std::vector<engine::Ref<ScopeAim_GuideItem>>& items) {
    nlohmann::json labels = nlohmann::json::array();
    std::string line;
    for (const auto& item : items)
        if (item && item->GetGameObject()->ActiveSelf() && item->guide) {
            labels.push_back(item->guide->GetText());
            line += (line.empty() ? "" : " ") + item->guide->GetText();
        }
    // A zoom redraws the ladder every frame; the line is printed once the zoom comes to rest.
    engine::EventLog::EmitSettled(std::string("scope_ladder ") + ladder, "scope_ladder",
                                  {{"ladder", ladder}, {"labels", labels}},
                                  std::string(ladder) + " ladder: " + line);
}
}  // namespace

// ---- ScopeAim ----

void ScopeAim::Describe(engine::FieldSet<ScopeAim>& f) {
    f.Field("canvasRect", &ScopeAim::canvasRect, engine::kSetByGame)
        .Field("scopeAim_DistanceUI", &ScopeAim::scopeAim_DistanceUI)
        .Field("scopeAim_WindUI", &ScopeAim::scopeAim_WindUI)
        .Field("scopeAim_Mark", &ScopeAim::scopeAim_Mark)
        .Field("GuideItem", &ScopeAim::GuideItem);
}

void ScopeAim::OnDestroy() { watch_.Dispose(); }

// Reads the mission's Circumstances row: column 0 switches the distance ladder on, columns 1 and 2
// bound the wind. With a challenge it sets up the ladders first, then the mark, then the hub's ray
// test, and starts the per-step update last.
void ScopeAim::Init(const DataMission& _dataMission) {
    GameUtils::Log("ScopeAim Init");
    if (!canvasRect)
        if (auto* canvas = GetComponentInParent<engine::Canvas>(true))
            canvasRect = engine::RectTransform::Of(canvas->GetGameObject());
    dataMission = _dataMission;
    const Mission_X* m = Mission_X::Instance();
    // Stays 0 for mission types not named below. Normal and Special use the mission's own level;
    // the three mode types use the index stored in the player's progress for that chapter.
    level = 0;
    if (m) {
        if (m->missionType == MT::Normal || m->missionType == MT::Special) {
            level = m->level;
        } else if (m->missionType == MT::PrisonEscape || m->missionType == MT::Wanted || m->missionType == MT::MultiKill) {
            MainCore* core = MainCore::Instance();
            if (core && core->userSecureDataManager)
                level = core->userSecureDataManager->GetModeProgressData(m->chapter, m->missionType).MissionDataIndex;
        }
    }
    // A level past the table's rows is no challenge: logged, never read past the end.
    const std::vector<std::string>* row = nullptr;
    if (dataMission->Circumstances && level >= 0 && static_cast<size_t>(level) < dataMission->Circumstances->size())
        row = &(*dataMission->Circumstances)[static_cast<size_t>(level)];
    else
        engine::Log::Warn("ScopeAim: the mission table has no Circumstances for level " + std::to_string(level));
    // Compared as text: "0" means no distance challenge and anything else means one, even "0.0".
    const bool distance = row && !row->empty() && (*row)[0] != "0";
    // Equal bounds mean no wind, whatever their value: "0" and "0", or "3" and "3". A row with
    // fewer than three columns has none either.
    const bool wind = row && row->size() >= 3 && (*row)[1] != (*row)[2];

    ScopeAim_DistanceUI* d = scopeAim_DistanceUI.Get();
    if (d) {
        d->GetGameObject()->SetActive(distance);
        if (distance) d->Init();
    }
    ScopeAim_WindUI* w = scopeAim_WindUI.Get();
    // Off first, so the ladder shows only if this mission has wind, whatever state the template
    // had.
    if (w) w->GetGameObject()->SetActive(false);
    if (wind && w) {
        const float lo = std::strtof((*row)[1].c_str(), nullptr), hi = std::strtof((*row)[2].c_str(), nullptr);
        // The bounds give the strength and a second draw the side. A row of 2 and 6 gives a wind
        // between 2 and 6, or between -6 and -2. std::min and std::max let the row list its bounds
        // in either order.
        float value = random_.Range(std::min(lo, hi), std::max(lo, hi));
        if (random_.Range(0, 2) == 1) value = -value;
        w->GetGameObject()->SetActive(true);
        w->Init(value);
    }
    // Leaves hasMark_ false, the hub's ray test as it was and no per-step update running.
    if (!distance && !wind) return;

    GameUtils::Log("ScopeAim / Init() / RaycastAll = RaycastAll_Mark");
    if (ScopeAim_Mark* mark = scopeAim_Mark.Get())
        mark->Init(this, canvasRect ? canvasRect->RectSize() : glm::vec2(0.0f));
    hasMark_ = true;
    if (PlayerShootController* shoot = shoot_.Get()) {
        // The function is stored in the hub it calls, so it holds a checked reference. If the hub
        // is gone the list is still cleared, as callers of RaycastAll expect, and no hits from an
        // earlier shot remain.
        engine::Ref<PlayerShootController> hub(shoot);
        shoot->RaycastAll = [hub](const glm::quat& q, float dist, std::vector<engine::RaycastHit>& out) {
            if (hub) hub->RaycastAll_Mark(q, dist, out);
            else out.clear();
        };
    }
    // The tutorial flags are set before the subscription starts, because MarkStep passes them to
    // the ladders.
    UICheck();
    SetRaycast();
}

void ScopeAim::UICheck() {
    const Mission_X* m = Mission_X::Instance();
    // Tutorials belong to the first level of a Normal mission: chapter 1 teaches distance, chapter
    // 2 wind.
    const bool normal = m && m->missionType == MT::Normal && m->level == 0;
    isDistanceTutorial = normal && m->chapter == 1;
    isWindTutorial = normal && m->chapter == 2;
}

void ScopeAim::SetRaycast() {
    GameUtils::Log("GunRange : " + Number(range_ ? range_->currentGunRange : 0.0f));
    // Ends an earlier subscription, so calling this again still leaves one mark step per physics
    // step.
    watch_.Dispose();
    engine::Ref<ScopeAim> self(this);
    watch_ = engine::Streams::EveryFixedUpdate().Subscribe([self] {
        if (self) self->MarkStep();
    });
}

// The centre ray measures how far away the aimed-at object is, and that distance places the mark.
// The mark's own ray decides the colour. It is cast before the mark moves, so colour and isHit
// describe the place set in the step before.
void ScopeAim::MarkStep() {
    if (!scopeAim_DistanceUI && !scopeAim_WindUI) return;
    PlayerShootController* hub = shoot_.Get();
    if (!hub) return;
    // The identity rotation (glm takes w first), so both rays go exactly along their aim, without
    // spread.
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    hub->RaycastAll_Transform(none, 1000.0f, centreHits_);
    hub->RaycastAll_Mark(none, 1000.0f, markHits_);
    const engine::RaycastHit* centre = Nearest(centreHits_);
    const engine::RaycastHit* marked = Nearest(markHits_);

    // The zoom controller's count is preferred; the overlay's own copy serves only when there is
    // no controller.
    const float z = zoom_ ? zoom_->zoomCount : zoomCount;
    ScopeAim_DistanceUI* d = scopeAim_DistanceUI.Get();
    ScopeAim_WindUI* w = scopeAim_WindUI.Get();
    const bool D = d && d->GetGameObject()->ActiveSelf();
    const bool W = w && w->GetGameObject()->ActiveSelf();
    const engine::GameObject* struck = marked ? marked->GetGameObject() : nullptr;
    // Only the nearest hit counts, so a target behind a wall leaves the mark red.
    isHit = struck && struck->Tag() == "Target";

    ScopeAim_Mark* mark = scopeAim_Mark.Get();
    const bool shown = z > 1.0f && (D || W);
    if (mark) {
        // The mark is hidden by scaling it to 0, while its position is still updated below.
        // GetViewportPos reads the local position and not the scale, so the point it gives stays
        // current at zoom 1 too.
        mark->GetTransform().SetLocalScale(glm::vec3(shown ? 1.0f : 0.0f));
        SetActive(mark->greenMark, isHit);
        SetActive(mark->redMark, !isHit);
        // With nothing under the centre ray, as when aiming at the sky, there is no distance to
        // work from and the mark stays where it was.
        if (centre) {
            // A ladder that was never set up returns 0, so a distance-only mission moves the mark
            // only down and a wind-only mission only sideways.
            const float x = w ? w->GetPosX(z) : 0.0f;
            const float y = d ? d->GetPosY(centre->distance, z) : 0.0f;
            mark->GetTransform().SetLocalPosition(glm::vec3(x, y, 0.0f));
        }
    }
    if (!shown) return;
    if (D) {
        d->SetText(centre ? centre->distance : 0.0f);
        d->SetUI(isHit, isDistanceTutorial);
    }
    // Only the colours change here: the wind is fixed for the mission, and its text was written by
    // ScopeAim_WindUI::Init.
    if (W) w->SetUI(isHit, isWindTutorial);
}

void ScopeAim::SetZoom(float zoom) {
    zoomCount = zoom;
    // An inactive ladder is skipped, so its marks are neither moved nor logged.
    if (ScopeAim_DistanceUI* d = scopeAim_DistanceUI.Get(); d && d->GetGameObject()->ActiveSelf()) d->SetGuide(zoom);
    if (ScopeAim_WindUI* w = scopeAim_WindUI.Get(); w && w->GetGameObject()->ActiveSelf()) w->SetGuide(zoom);
}

// ---- ScopeAim_GuideItem ----

void ScopeAim_GuideItem::Describe(engine::FieldSet<ScopeAim_GuideItem>& f) { f.Field("guide", &ScopeAim_GuideItem::guide); }

void ScopeAim_GuideItem::SetText_Distance(float distance) {
    if (guide) guide->SetText(Number(distance) + "m");
}

void ScopeAim_GuideItem::SetText_Wind(float speed) {
    if (guide) guide->SetText(Number(speed));
}

// ---- the ladders ----

void ScopeAim_Ladder::SetUI(bool isHit, bool isTutorial) {
    SetActive(LineGreen, isHit);
    SetActive(LineRed, !isHit);
    SetActive(tutorialTextGreen, isHit && isTutorial);
    SetActive(tutorialTextRed, isTutorial && !isHit);
}

// For a visible range of 450 and at most 5 marks, the steps 10, 25 and 50 give 45, 18 and 9 marks,
// and 100 gives 4.5, so index 3 is returned. The table has to be ascending and above zero. If even
// the last step gives too many, callers cut the number to the marks they have.
size_t ScopeAim_Ladder::GetDeltaIndex(const std::vector<float>& table, float visible, float most) {
    for (size_t i = 0; i < table.size(); ++i)
        if (visible / table[i] <= most) return i;
    return table.empty() ? 0 : table.size() - 1;
}

void ScopeAim_Ladder::MakeItems(int count, float labelX, float labelY, glm::vec2 size) {
    // The overlay's controller sits two levels up. Without it the default template name is used.
    engine::Transform* grand = GetTransform().Parent() ? GetTransform().Parent()->Parent() : nullptr;
    scopeAim = grand ? grand->GetGameObject()->GetComponent<ScopeAim>() : nullptr;
    const std::string templ = scopeAim ? scopeAim->GuideItem : std::string("InGame/ScopeAim_GuideItem");
    Items.clear();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::Resources::Instantiate(templ, &GetTransform());
        auto* item = go ? go->GetComponent<ScopeAim_GuideItem>() : nullptr;
        if (!item) {
            engine::Log::Warn("ScopeAim: the mark template " + templ + " has no ScopeAim_GuideItem; the ladder has " +
                              std::to_string(Items.size()) + " marks");
            // The marks made so far are kept; SetGuide limits itself to the size of Items, so a
            // short ladder still works.
            return;
        }
        engine::Transform& t = go->GetTransform();
        t.SetLocalPosition(glm::vec3(0.0f));
        // The quarter turn also turns the label's offset. For a label directly under the mark, (0,
        // -65) ends up 65 to the right and (-25, 0) ends up 25 below.
        t.SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 90.0f));
        t.SetLocalScale(glm::vec3(1.0f));
        // A zero size means the template's own size is kept; the distance ladder passes that.
        if (size.x > 0.0f)
            if (auto* r = engine::RectTransform::Of(go)) r->sizeDelta = size;
        if (item->guide) item->guide->GetTransform().SetLocalPosition(glm::vec3(labelX, labelY, 0.0f));
        // Marks stay hidden until SetGuide gives them a place and a label.
        go->SetActive(false);
        Items.push_back(item);
    }
}

void ScopeAim_DistanceUI::Describe(engine::FieldSet<ScopeAim_DistanceUI>& f) {
    DescribeLadder(f).Field("Text_Distance", &ScopeAim_DistanceUI::Text_Distance);
}

void ScopeAim_DistanceUI::Init() {
    if (auto weapon = SelectedWeapon()) {
        weaponRangeMax = ParseStat(weapon->max_range);
        weaponZoomMax = ParseStat(weapon->max_maxZoom);
    }
    if (!(weaponRangeMax > 0.0f) || !(weaponZoomMax > 0.0f))
        engine::Log::Warn("ScopeAim_DistanceUI: the weapon has no range or zoom; the ladder shows no marks");
    // The marks are made once and reused when the ladder is set up again.
    if (Items.empty()) MakeItems(maxGuideCount, 0.0f, -65.0f, glm::vec2(0.0f));
    initialized_ = true;
    // Zoom counts are at least 1, so 0 matches none of them and the next SetGuide above 1 lays the
    // ladder out afresh.
    currentZoom = 0.0f;
}

// At full zoom the weapon's greatest range lies at -200, and less zoom fits more range into the
// same height. With range 800 and maximum zoom 8, zoom 4 spans 1600, so 400 away gives -50; at
// zoom 8 the same distance gives -100.
float ScopeAim_DistanceUI::GetPosY(float distance, float zoom) const {
    const float height = GetCurrentHeight(zoom);
    if (!initialized_ || !(height > 0.0f) || !std::isfinite(height)) return 0.0f;
    return distance * bottomPosY / height;
}

void ScopeAim_DistanceUI::SetGuide(float zoomCount) {
    // Zoom 1 doesn't show the ladder, and it leaves currentZoom alone, so returning to the
    // previous zoom finds the marks still right.
    if (zoomCount == 1.0f || zoomCount == currentZoom) return;
    currentZoom = zoomCount;
    for (auto& item : Items)
        if (item) item->GetGameObject()->SetActive(false);
    const float visible = GetCurrentHeight(zoomCount);
    // A weapon without a range or zoom has nothing to lay out.
    if (!(visible > 0.0f) || !std::isfinite(visible)) return;
    // Continuing that example, 1600 visible picks a step of 400 and n = 4: marks at -50, -100,
    // -150 and -200, labelled 400m to 1600m.
    const float step = RangeDeltaSet[GetDeltaRangeIndex(visible)];
    const int n = std::min(static_cast<int>(visible / step), static_cast<int>(Items.size()));
    for (int i = 1; i <= n; ++i) {
        ScopeAim_GuideItem* item = Items[static_cast<size_t>(i - 1)].Get();
        if (!item) continue;
        // The same formula as GetPosY, so the aim mark for a hit at 400 takes the same height as
        // the 400m line. Change both together.
        item->GetTransform().SetLocalPosition(glm::vec3(0.0f, bottomPosY * static_cast<float>(i) * step / visible, 0.0f));
        item->SetText_Distance(static_cast<float>(i) * step);
        item->GetGameObject()->SetActive(true);
    }
    EmitLadder("distance", Items);
}

void ScopeAim_DistanceUI::SetText(float distance) {
    if (!Text_Distance) return;
    // Rounds down and never goes below zero: 123.9 reads "123 m". The text is replaced only when
    // it differs, since this runs at every physics step.
    const std::string text = std::to_string(static_cast<long long>(std::floor(std::max(distance, 0.0f)))) + " m";
    if (Text_Distance->GetText() != text) Text_Distance->SetText(text);
}

void ScopeAim_WindUI::Describe(engine::FieldSet<ScopeAim_WindUI>& f) {
    DescribeLadder(f).Field("Text_Wind", &ScopeAim_WindUI::Text_Wind);
}

void ScopeAim_WindUI::Init(float _wind) {
    initialized = true;
    wind = _wind;
    SetText(wind);
    // Without a weapon record the default maximum zoom stays; a record whose zoom can't be read
    // sets 0, and the ladder then shows no marks.
    if (auto weapon = SelectedWeapon()) weaponZoomMax = ParseStat(weapon->max_maxZoom);
    if (!(weaponZoomMax > 0.0f))
        engine::Log::Warn("ScopeAim_WindUI: the weapon has no zoom; the ladder shows no marks");
    // Twice the count, because each step is marked on both sides of the centre.
    if (Items.empty()) MakeItems(maxGuideCount * 2, -25.0f, 0.0f, glm::vec2(20.0f, 2.0f));
    currentZoom = 0.0f;
}

// At full zoom a wind of 80 would sit at 200. With maximum zoom 20, zoom 10 spans 160, so a wind
// of 4 moves the mark 5 to the right and -4 moves it 5 to the left.
float ScopeAim_WindUI::GetPosX(float zoom) const {
    const float width = GetCurrentWidth(zoom);
    if (!initialized || !(width > 0.0f) || !std::isfinite(width)) return 0.0f;
    return wind * PosX / width;
}

void ScopeAim_WindUI::SetGuide(float zoomCount) {
    if (zoomCount == 1.0f || zoomCount == currentZoom) return;
    currentZoom = zoomCount;
    for (auto& item : Items)
        if (item) item->GetGameObject()->SetActive(false);
    const float visible = GetCurrentWidth(zoomCount);
    if (!(visible > 0.0f) || !std::isfinite(visible)) return;
    const float step = RangeDeltaSet[GetDeltaRangeIndex(visible)];
    // Half of Items per side, so the left side's highest index, 2n - 1, stays inside the list.
    const int n = std::min(static_cast<int>(visible / step), static_cast<int>(Items.size()) / 2);
    for (int i = 1; i <= n; ++i) {
        const float x = PosX * static_cast<float>(i) * step / visible;
        // The first n items go right with positive labels, the next n left with negative ones. For
        // 160 visible the step is 50 and n = 3: items 0 to 2 at 62.5, 125 and 187.5, items 3 to 5
        // mirrored.
        for (auto [index, sign] : {std::pair{i - 1, 1.0f}, std::pair{n + i - 1, -1.0f}}) {
            ScopeAim_GuideItem* item = Items[static_cast<size_t>(index)].Get();
            if (!item) continue;
            item->GetTransform().SetLocalPosition(glm::vec3(sign * x, 0.0f, 0.0f));
            item->SetText_Wind(sign * static_cast<float>(i) * step);
            item->GetGameObject()->SetActive(true);
        }
    }
    EmitLadder("wind", Items);
}

void ScopeAim_WindUI::SetText(float windSpeed) {
    if (!Text_Wind) return;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(windSpeed));
    Text_Wind->SetText(text);
}

// ---- ScopeAim_Mark, Scope ----

void ScopeAim_Mark::Start() {
    if (!rect) rect = engine::RectTransform::Of(GetGameObject());
    // Keeps the mark out of sight until it has a controller. If Init ran before Start, the scale
    // is left alone.
    if (!scopeAim) GetTransform().SetLocalScale(glm::vec3(0.0f));
}

void ScopeAim_Mark::Init(ScopeAim* controller, glm::vec2 canvasSize) {
    scopeAim = controller;
    if (!rect) rect = engine::RectTransform::Of(GetGameObject());
    // A canvas without a size is ignored and the rect keeps its own. GetViewportPos divides by
    // this size: a canvas 1200 wide gives 1000, and a mark at x = 100 then lies at (100 + 500) /
    // 1000 = 0.6 of the screen.
    if (rect && canvasSize.x > 0.0f && canvasSize.y > 0.0f) {
        rect->anchorMin = rect->anchorMax = glm::vec2(0.5f);
        rect->sizeDelta = canvasSize / 1.2f;
    }
}

void Scope::DebugZoomPos() {
    const engine::GameObject* fps = fpsCamera_.Get();
    const engine::Transform* root = ScopeRoot.Get();
    const engine::Transform* eyepiece = root && root->ChildCount() > 0 ? root->GetChild(0) : nullptr;
    // Leaves the last value in place when the camera or the eyepiece is missing.
    if (fps && eyepiece) FPSCameraPos_ScopeRootPos_WorldDistance = fps->GetTransform().Position() - eyepiece->Position();
}

// ---- ScopeAim_Loader ----

void ScopeAim_Loader::OnLoadItemCompleted() {
    GetGameObject()->SetActive(true);
    if (engine::GameObject* placed = PlacedObject()) placed->SetActive(true);
    // This enlargement is what ScopeAim_Mark::Init divides out of the canvas size. Changing one
    // without the other would shift the shots away from the drawn mark.
    GetTransform().SetLocalScale(glm::vec3(1.2f));
}
