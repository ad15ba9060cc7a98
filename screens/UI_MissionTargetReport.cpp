/*
 * Fills the Wanted card from two sources: a photograph requested from the scene's capture camera
 * and texts looked up from the saved mode record. Start runs both; the texts are set immediately,
 * while GetImage leaves a callback that later puts the camera's picture into the image. SetText
 * takes chapter and type from the running Mission_X, so the record for that pair must be stored
 * before the card starts.
 */
#include "screens/UI_MissionTargetReport.h"

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/graph/GraphOperations.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "mission/MissionTexts.h"
#include "mission/Mission_X.h"
#include "screens/TargetCaptureCamera.h"

ENGINE_REGISTER_COMPONENT(UI_MissionTargetReport)

ENGINE_GRAPH_OPERATION(UI_MissionTargetReport, "Show", &UI_MissionTargetReport::Show)
ENGINE_GRAPH_OPERATION(UI_MissionTargetReport, "Hide", &UI_MissionTargetReport::Hide)

void UI_MissionTargetReport::Describe(engine::FieldSet<UI_MissionTargetReport>& f) {
    f.Field("missionTargetImage", &UI_MissionTargetReport::missionTargetImage)
        .Field("targetName", &UI_MissionTargetReport::targetName)
        .Field("targetLocation", &UI_MissionTargetReport::targetLocation)
        .Field("missionNumber", &UI_MissionTargetReport::missionNumber);
}

void UI_MissionTargetReport::Start() {
    GetImage();
    SetText();
}

void UI_MissionTargetReport::Show() { GetGameObject()->SetActive(true); }
void UI_MissionTargetReport::Hide() { GetGameObject()->SetActive(false); }

void UI_MissionTargetReport::HideCurrent() {
    Mission_X* m = Mission_X::Instance();
    if (UI_MissionTargetReport* card = m ? m->ui_MissionTargetReport.Get() : nullptr)
        if (card->GetGameObject()->ActiveSelf()) card->Hide();
}

void UI_MissionTargetReport::GetImage() {
    engine::RawImage* image = missionTargetImage.Get();
    // Once the image has a texture, a repeated call takes no second picture.
    if (!image || image->texture) return;
    engine::GameObject* go = engine::GameObject::Find("TargetCaptureCamera");
    camera = go ? go->GetComponent<TargetCaptureCamera>() : nullptr;
    if (TargetCaptureCamera* capture = camera.Get()) {
        // The picture arrives frames later, when the card may be gone, so the callback holds a
        // reference it can test instead of a bare this.
        engine::Ref<UI_MissionTargetReport> self(this);
        capture->SetCaptureTexture([self] {
            if (self) self->GetImageCallback();
        });
    } else {
        engine::Log::Warn("UI_MissionTargetReport: the scene has no TargetCaptureCamera; the card shows no photograph");
    }
    GameUtils::Log("UI_MissionTargetReport / GetImage()");
}

void UI_MissionTargetReport::GetImageCallback() {
    // Both ends are checked again, as either object may have gone since the request.
    if (engine::RawImage* image = missionTargetImage.Get(); image && camera) image->texture = camera->picture;
    GameUtils::Log("UI_MissionTargetReport / GetImageCallback()");
}

void UI_MissionTargetReport::SetText() {
    const Mission_X* m = Mission_X::Instance();
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    // Without a mission or a store the texts keep what the template holds.
    if (!m || !progress) return;
    const DataModeProgress record = progress->GetModeProgressData(m->chapter, m->missionType);
    // Key prefix from chapter and numeric type: chapter 2, type value 3 and name index 4 look up
    // C2_M3_Random_TargetName4.
    const std::string stem = "C" + std::to_string(m->chapter) + "_M" + std::to_string(GameDefine::ToInt(m->missionType));
    if (engine::Text* name = targetName.Get())
        name->SetText(MissionTexts::Localized(stem + "_Random_TargetName" + std::to_string(record.TargetNameLocalizationIndex)));
    if (engine::Text* location = targetLocation.Get())
        location->SetText(
            MissionTexts::Localized(stem + "_Random_TargetLocation" + std::to_string(record.TargetLocationLocalizationIndex)));
    // The index counts from 0 and the card from 1, so data index 0 reads 1.
    if (engine::Text* number = missionNumber.Get()) number->SetText(std::to_string(record.MissionDataIndex + 1));
}
