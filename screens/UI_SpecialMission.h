#pragma once
// The special-operation path screen "UI_SpecialMission", opened by the success screen's Next after a
// Special stage: the chapter's picture, one card per Special stage with its cleared mark, and a short move
// along the row from the stage just cleared to the next one (1.5 s after the first frame, then 1 s); the
// start button, hidden until the move ends, returns to the lobby. Showing the screen again, or hiding it,
// drops a move still pending, so nothing of an earlier showing runs on.
#include <functional>
#include <string>
#include <vector>

#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/time/Disposable.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
template <class T>
class FieldSet;
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

class UI_SpecialMission_DetailItem : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_SpecialMission_DetailItem>& f);

    engine::Ref<engine::GameObject> nextMission;
    engine::Ref<engine::GameObject> clearMission;
    engine::Ref<engine::Image> currentMission;
    engine::Ref<engine::Text> missionText;
    // Armed while the stage picture loads.
    std::function<void(const std::string& picture)> LoadImageAction;

    void SetMission(int chapter, int level);
    void SetPrev();
    void SetCurrent();
    void SetMissionImage(const std::string& picture);
    engine::Routine LoadAsyncTransformCoroutine(std::string fileName);
};

class UI_SpecialMission : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_SpecialMission>& f);

    engine::Ref<engine::Image> chapterImage;
    std::string chapter_0, chapter_1, chapter_2;
    engine::Ref<engine::GameObject> missionInfo;
    engine::Ref<engine::Text> missionText, missionHint;
    std::vector<engine::Ref<UI_SpecialMission_DetailItem>> detailItems;
    engine::Ref<engine::Transform> layoutRect;
    engine::Ref<engine::Button> startButton;
    int chapter = 0;
    int level = 0;
    GameDefine::MissionType missionType = GameDefine::MissionType::Special;

    void Awake() override;
    void OnDisable() override;
    void ShowCallback();
    void HideCallback() {}
    void SetChapterImage();
    void SetDetailItems();
    void SetMissionInfo();
    void StartAnimation();
    // The row's offset that brings card `level` (clamped to the cards) to the place of card 0.
    float GetContentPosX(int level) const;
    void Click_MissionStart();

private:
    void DropPending();
    engine::CompositeDisposable pending_;
    engine::Tween move_;
};
