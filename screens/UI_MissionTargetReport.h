#pragma once
// The Wanted target card: the photograph the scene's capture camera takes of the drawn target, the
// target's name and location texts and the mission's number. Filled once, when the card first becomes
// active (the texts at once, the photograph two frame ends later); showing it again only reactivates it.
// Graph operations: Show, Hide.
#include "screens/MissionScreens.h"

namespace engine {
class RawImage;
}
class TargetCaptureCamera;

class UI_MissionTargetReport : public MissionScreen {
public:
    static void Describe(engine::FieldSet<UI_MissionTargetReport>& f);
    std::string ScreenName() const override { return "UI_MissionTargetReport"; }

    engine::Ref<engine::RawImage> missionTargetImage;
    // Found by object name when the photograph is asked for.
    engine::Ref<TargetCaptureCamera> camera;
    engine::Ref<engine::Text> targetName;
    engine::Ref<engine::Text> targetLocation;
    engine::Ref<engine::Text> missionNumber;

    void Start() override;
    void Show();
    void Hide();
    void GetImage();
    void SetText();
    void GetImageCallback();
    void ShowCallback() {}
    void HideCallback() {}

    // Hides the running mission's card, when it has one that is shown.
    static void HideCurrent();
};
