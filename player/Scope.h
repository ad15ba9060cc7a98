#pragma once
// A weapon's scope (where its lens view goes), the lens view placed on it, and the scope overlay the
// zoom talks to, with its distance and wind ladders and its aim mark.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/data/DataMission.h"
#include "engine/object/Component.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"
#include "mission/MissionLoadHook.h"

namespace engine {
class RectTransform;
class Text;
template <class T>
class FieldSet;
}  // namespace engine
class ScopeAim_Mark;
class Player;
class PlayerGunRangeController;
class PlayerShootController;
class PlayerZoomControoller;

class Scope : public engine::Component {
  public:
    static void Describe(engine::FieldSet<Scope>& f);

    // Its first child is the eyepiece the zoom brings to the eye.
    engine::Ref<engine::Transform> ScopeRoot;
    glm::vec3 ScopeView_Pos{0.0f}, ScopeView_Rot{0.0f}, ScopeView_Scale{1.0f};
    glm::vec3 RearLens_Pos{0.0f}, RearLens_Rot{0.0f}, RearLens_Scale{1.0f};
    glm::vec3 ScopeCamera_Pos{0.0f}, ScopeCamera_Rot{0.0f}, ScopeCamera_Scale{1.0f};
    glm::vec3 FPSCameraPos_ScopeRootPos_WorldDistance{0.0f};

    // A tuning aid: the rig's first-person camera's world position less the eyepiece's.
    void DebugZoomPos();

  private:
    // The rig's first-person camera, handed over by the weapon mount when it places the lens view.
    friend class PlayerGunSelectController;
    engine::Ref<engine::GameObject> fpsCamera_;
};

class ScopeView : public engine::Component {
  public:
    static void Describe(engine::FieldSet<ScopeView>& f);
    engine::Ref<engine::Transform> RearLens;
    engine::Ref<engine::Transform> ScopeCamera;
};

class ScopeAim_DistanceUI;
class ScopeAim_WindUI;

// The scope overlay shown while zoomed. In a mission with a distance or wind challenge it lays out the
// ladders for each zoom count, moves the aim mark at every physics step, and turns the shot hub's ray
// test to the mark's; without either it stays a plain scope picture and shots keep the centre.
class ScopeAim : public engine::Component {
  public:
    static void Describe(engine::FieldSet<ScopeAim>& f);
    float zoomCount = 1.0f;
    // The rig whose rays the mark step casts; set with the controllers below by Player::WireHud.
    engine::Ref<Player> player;
    engine::Ref<engine::RectTransform> canvasRect;
    engine::Ref<ScopeAim_DistanceUI> scopeAim_DistanceUI;
    engine::Ref<ScopeAim_WindUI> scopeAim_WindUI;
    engine::Ref<ScopeAim_Mark> scopeAim_Mark;
    std::optional<DataMission> dataMission;
    int level = 0;
    bool isHit = false;
    // The template of one ladder mark.
    std::string GuideItem = "InGame/ScopeAim_GuideItem";
    bool isDistanceTutorial = false;
    bool isWindTutorial = false;

    void OnDestroy() override;

    // Sets the overlay up for the mission; the briefing's start runs it once.
    void Init(const DataMission& _dataMission);
    void SetZoom(float zoom);
    void UICheck();
    void SetRaycast();
    // One mark step: the centre and mark rays, the mark's place, colour and readouts.
    void MarkStep();
    // Whether the set-up gave the mission a mark (and so turned the shots to it).
    bool HasMark() const { return hasMark_; }

  private:
    friend class Player;
    engine::Ref<PlayerShootController> shoot_;
    engine::Ref<PlayerZoomControoller> zoom_;
    engine::Ref<PlayerGunRangeController> range_;
    engine::Random random_{engine::LaunchSeed(0x5C09E5ull)};
    engine::Disposable watch_;
    bool hasMark_ = false;
    // Kept between steps so a step allocates nothing once they have grown.
    std::vector<engine::RaycastHit> centreHits_, markHits_;
};

// One mark of a ladder: its label.
class ScopeAim_GuideItem : public engine::Component {
  public:
    static void Describe(engine::FieldSet<ScopeAim_GuideItem>& f);
    engine::Ref<engine::Text> guide;
    // "{0}m", as in 300m.
    void SetText_Distance(float distance);
    // "{0}", as in -25.
    void SetText_Wind(float speed);
};

// The parts both ladders share: the controller, the line and tutorial texts in two colours, the marks.
class ScopeAim_Ladder : public engine::Component {
  public:
    engine::Ref<ScopeAim> scopeAim;
    engine::Ref<engine::GameObject> LineGreen, LineRed, tutorialTextGreen, tutorialTextRed;
    std::vector<engine::Ref<ScopeAim_GuideItem>> Items;
    float currentZoom = 0.0f;

    // The colours follow whether the mark's ray meets a target.
    void SetUI(bool isHit, bool isTutorial);
    // The first step s of `table` with visible / s at most `most`, else the last entry.
    static size_t GetDeltaIndex(const std::vector<float>& table, float visible, float most);

  protected:
    // The controller on the ladder's grandparent, and `count` marks made from its template.
    void MakeItems(int count, float labelX, float labelY, glm::vec2 size);
};

class ScopeAim_DistanceUI : public ScopeAim_Ladder {
  public:
    static void Describe(engine::FieldSet<ScopeAim_DistanceUI>& f);
    static constexpr float bottomPosY = -200.0f;
    static constexpr int maxGuideCount = 5;
    engine::Ref<engine::Text> Text_Distance;
    float weaponRangeMax = 0.0f;
    float weaponZoomMax = 0.0f;
    std::vector<float> RangeDeltaSet{10,   25,   50,   100,  150,  200,  300,  400,  500,
                                     600,  800,  1000, 1200, 1400, 1600, 1800, 2000, 2200,
                                     2400, 2600, 2800, 3000, 3500, 4000, 5000, 10000, 20000};

    void Init();
    void SetGuide(float zoomCount);
    void SetText(float distance);
    size_t GetDeltaRangeIndex(float currentRange) const { return GetDeltaIndex(RangeDeltaSet, currentRange, 5.0f); }
    float GetCurrentHeight(float zoom) const { return weaponRangeMax * weaponZoomMax / zoom; }
    // 0 until set up, and for a weapon without a range or zoom: the mark stays on the centre line.
    float GetPosY(float distance, float zoom) const;

  private:
    bool initialized_ = false;
};

class ScopeAim_WindUI : public ScopeAim_Ladder {
  public:
    static void Describe(engine::FieldSet<ScopeAim_WindUI>& f);
    static constexpr float PosX = 200.0f;
    static constexpr float initMaxValue = 80.0f;
    static constexpr int maxGuideCount = 4;
    engine::Ref<engine::Text> Text_Wind;
    float wind = 0.0f;
    float weaponZoomMax = 20.0f;
    std::vector<float> RangeDeltaSet{1, 2, 5, 10, 25, 50, 100, 150, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 2000};
    bool initialized = false;

    void Init(float wind);
    void SetGuide(float zoomCount);
    void SetText(float windSpeed);
    size_t GetDeltaRangeIndex(float currentRange) const { return GetDeltaIndex(RangeDeltaSet, currentRange, 4.0f); }
    float GetCurrentWidth(float zoom) const { return weaponZoomMax * initMaxValue / zoom; }
    float GetPosX(float zoom) const;
};

// The overlay's load hook, on the overlay's placement object.
class ScopeAim_Loader : public MissionLoadHook {
  public:
    void OnLoadItemCompleted() override;
};

// The overlay's aim mark: where on the screen the shot goes once a mission has a distance or wind
// challenge. Its place is its transform's local position, in overlay units around the centre.
class ScopeAim_Mark : public engine::Component {
  public:
    static void Describe(engine::FieldSet<ScopeAim_Mark>& f);

    engine::Ref<engine::GameObject> redMark;
    engine::Ref<engine::GameObject> greenMark;
    // Set when the overlay sets the mark up; until then the mark points nowhere.
    engine::Ref<ScopeAim> scopeAim;
    engine::Ref<engine::RectTransform> rect;

    void Start() override;
    // Takes its controller, and the canvas size / 1.2 as its own (the overlay is drawn 1.2 times larger).
    void Init(ScopeAim* controller, glm::vec2 canvasSize);
    // The screen point under the mark in viewport units (0..1 from the lower left, z 0); (0, 0, 0) while
    // the mark has no controller.
    glm::vec3 GetViewportPos() const;
};
