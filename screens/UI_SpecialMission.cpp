/*
 * Shows the path of Special stages and moves it on from the stage just cleared. ShowCallback takes
 * chapter, level and type from the lobby's selection or else from the running mission, fills the
 * picture, cards and texts from them, and then starts the move. The move is a chain of a one-frame
 * wait, a 1.5 s wait and a 1 s tween, whose handles are held in pending_ and move_ so that a new
 * showing or a disable can drop them. Each card loads its own picture in a routine that checks the
 * request once a frame.
 */
#include "screens/UI_SpecialMission.h"

#include <algorithm>
#include <cstdio>

#include "core/GameSceneManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/MainMenu.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/data/Format.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/PictureRequest.h"
#include "engine/object/Transform.h"
#include "engine/time/Timers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "mission/MissionLoadManager.h"
#include "mission/MissionTexts.h"
#include "mission/Mission_X.h"

ENGINE_REGISTER_COMPONENT(UI_SpecialMission_DetailItem)
ENGINE_REGISTER_COMPONENT(UI_SpecialMission)

namespace {
MainCore* Core() { return MainCore::Instance(); }

void SetLoadingView(bool on) {
    if (Core() && Core()->gameSceneManager) Core()->gameSceneManager->SetLoadingView(on);
}

// Chapter 0, type 1, level 3 and "Name" give C0_M1_S3_Name.
std::string StageKey(int chapter, int type, int level, const char* suffix) {
    return "C" + std::to_string(chapter) + "_M" + std::to_string(type) + "_S" + std::to_string(level) + "_" + suffix;
}

void SetActive(const engine::Ref<engine::GameObject>& ref, bool on) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(on);
}
}  // namespace

// ---- one card ----

void UI_SpecialMission_DetailItem::Describe(engine::FieldSet<UI_SpecialMission_DetailItem>& f) {
    f.Field("nextMission", &UI_SpecialMission_DetailItem::nextMission)
        .Field("clearMission", &UI_SpecialMission_DetailItem::clearMission)
        .Field("currentMission", &UI_SpecialMission_DetailItem::currentMission)
        .Field("missionText", &UI_SpecialMission_DetailItem::missionText);
}

void UI_SpecialMission_DetailItem::SetMission(int chapter, int level) {
    UserSecureDataManager* progress = Core() ? Core()->userSecureDataManager : nullptr;
    // Levels count from 0, so the fallback of -1 marks no card as cleared. A highest stage of 2
    // marks cards 0, 1 and 2.
    const int reached = progress ? progress->GetUserMaxStage(GameDefine::MissionType::Special, chapter) : -1;
    SetActive(clearMission, reached >= level);
    SetActive(nextMission, false);
    MissionTexts::SetLocalized(missionText.Get(), StageKey(chapter, 1, level, "Name"));
    char file[64];
    // The level is padded to three digits: chapter 0, level 7 gives Chapter0_Mode1_FileImage_007.
    std::snprintf(file, sizeof file, "Chapter%d_Mode1_FileImage_%03d", chapter, level);
    StartRoutine(LoadAsyncTransformCoroutine(file));
}

void UI_SpecialMission_DetailItem::SetPrev() {
    SetActive(nextMission, false);
    SetActive(clearMission, true);
}

// Leaves the cleared mark as SetMission set it, so a stage cleared on an earlier run shows both
// marks.
void UI_SpecialMission_DetailItem::SetCurrent() { SetActive(nextMission, true); }

void UI_SpecialMission_DetailItem::SetMissionImage(const std::string& picture) {
    if (engine::Image* image = currentMission.Get()) image->sprite = picture;
}

// The name is taken by value so that the routine's frame owns it; the caller's string is a
// temporary built from a local buffer.
engine::Routine UI_SpecialMission_DetailItem::LoadAsyncTransformCoroutine(std::string fileName) {
    const engine::PictureRequest request = engine::PictureRequest::Load("UI/Mode1_FileImage/" + fileName);
    while (true) {
        if (request.isDone()) {
            // The cards' routines share one loading view: a card that finishes turns it off, and a
            // card still waiting turns it on again at its next pass.
            SetLoadingView(false);
            if (LoadImageAction) {
                // An empty result leaves the card's image as it was.
                if (!request.picture().empty()) LoadImageAction(request.picture());
                LoadImageAction = nullptr;
            }
            co_return;
        }
        // The Ref keeps the handler harmless if the card is destroyed while the picture loads.
        engine::Ref<UI_SpecialMission_DetailItem> self(this);
        LoadImageAction = [self](const std::string& picture) {
            if (self) self->SetMissionImage(picture);
        };
        GameUtils::Log("UI_SpecialMission_DetailItem Loading progress:" + engine::Format("{0}", request.progress()));
        SetLoadingView(true);
        co_await engine::NextFrame();
    }
}

// ---- the screen ----

void UI_SpecialMission::Describe(engine::FieldSet<UI_SpecialMission>& f) {
    f.Field("chapterImage", &UI_SpecialMission::chapterImage)
        .Field("chapter_0", &UI_SpecialMission::chapter_0)
        .Field("chapter_1", &UI_SpecialMission::chapter_1)
        .Field("chapter_2", &UI_SpecialMission::chapter_2)
        .Field("missionInfo", &UI_SpecialMission::missionInfo)
        .Field("missionText", &UI_SpecialMission::missionText)
        .Field("missionHint", &UI_SpecialMission::missionHint)
        .Field("detailItems", &UI_SpecialMission::detailItems)
        .Field("layoutRect", &UI_SpecialMission::layoutRect)
        .Field("startButton", &UI_SpecialMission::startButton);
}

void UI_SpecialMission::Awake() {
    GetGameObject()->SetName("UI_SpecialMission");
    if (auto* visible = GetComponent<UIPopUpVisible>()) {
        visible->ShowCallback.AddListener([this] { ShowCallback(); });
        visible->HideCallback.AddListener([this] { HideCallback(); });
    }
    if (engine::Button* b = startButton.Get()) b->onClick.AddListener([this] { Click_MissionStart(); });
}

void UI_SpecialMission::OnDisable() { DropPending(); }

// The timers and the tween are held apart because the tween starts inside the last timer and runs
// on after it, so both have to be stopped.
void UI_SpecialMission::DropPending() {
    pending_.Dispose();
    move_.Kill();
}

// The order matters: the fill steps read chapter, level and missionType, and StartAnimation comes
// after SetDetailItems because SetMission would otherwise reset the marks it sets. With neither a
// selection nor a running mission, the earlier values stay.
void UI_SpecialMission::ShowCallback() {
    DropPending();
    Mission_X* m = Mission_X::Instance();
    MainMenu* lobby = MainMenu::Instance();
    if (MissionLoadManager* selection = lobby ? lobby->missionLoadManager.Get() : nullptr) {
        chapter = selection->currentChapter;
        level = selection->currentLevel;
        missionType = selection->currentMissionType;
    } else if (m) {
        chapter = m->chapter;
        level = m->level;
        missionType = m->missionType;
    }
    SetChapterImage();
    SetDetailItems();
    SetMissionInfo();
    StartAnimation();
}

void UI_SpecialMission::SetChapterImage() {
    GameUtils::Log("UI_SpecialMission / SetChapterImage()");
    // Chapters other than 0 to 2 have no picture here, and the image keeps its present one.
    const std::string* picture = chapter == 0 ? &chapter_0 : chapter == 1 ? &chapter_1 : chapter == 2 ? &chapter_2 : nullptr;
    if (engine::Image* image = chapterImage.Get(); image && picture) image->sprite = *picture;
}

void UI_SpecialMission::SetDetailItems() {
    GameUtils::Log("UI_SpecialMission / SetDetailItems()");
    // A card's place in the list is its stage level, so the list must be in stage order.
    for (size_t k = 0; k < detailItems.size(); ++k)
        if (UI_SpecialMission_DetailItem* card = detailItems[k].Get()) card->SetMission(chapter, static_cast<int>(k));
}

void UI_SpecialMission::SetMissionInfo() {
    GameUtils::Log("UI_SpecialMission / SetMissionInfo()");
    const int type = GameDefine::ToInt(missionType);
    MissionTexts::SetLocalized(missionText.Get(), StageKey(chapter, type, level, "Text"));
    if (engine::Text* hint = missionHint.Get()) {
        // The hint is a localized frame whose {0} is replaced by the stage's own localized hint.
        std::string text = MissionTexts::Localized("UI_Ingame_Text_Mission");
        MissionTexts::ReplaceAll(text, "{0}", MissionTexts::Localized(StageKey(chapter, type, level, "InGameHint")));
        hint->SetText(text);
    }
    SetActive(missionInfo, false);
}

float UI_SpecialMission::GetContentPosX(int target) const {
    // Has to come before the clamp, whose upper bound would be -1 for an empty list, below its
    // lower bound.
    if (detailItems.empty()) return 0.0f;
    const int k = std::clamp(target, 0, static_cast<int>(detailItems.size()) - 1);
    GameUtils::Log(engine::Format("GetContentPosX {0} -> {1}", target, k));
    auto x = [this](int i) {
        const UI_SpecialMission_DetailItem* card = detailItems[static_cast<size_t>(i)].Get();
        return card ? card->GetTransform().LocalPosition().x : 0.0f;
    };
    GameUtils::Log(engine::Format("GetContentPosX {0} - {1} = {2}", x(0), x(k), x(0) - x(k)));
    // With card 0 at x 100 and card 3 at x 1000 the result is -900: the row goes 900 to the left
    // and card 3 lands where card 0 stood. A missing card counts as x 0.
    return x(0) - x(k);
}

void UI_SpecialMission::StartAnimation() {
    // The stage just cleared is the running mission's.
    Mission_X* m = Mission_X::Instance();
    // Can differ from the member level, which may come from the lobby's selection. It is captured
    // by value below, so the whole chain works with the same stage.
    const int cleared = m ? m->level : level;
    if (engine::Button* b = startButton.Get()) b->GetGameObject()->SetActive(false);
    GameUtils::Log("UI_SpecialMission / StartAnimation2() / level: " + std::to_string(cleared));
    if (cleared >= 0 && static_cast<size_t>(cleared) < detailItems.size())
        if (UI_SpecialMission_DetailItem* card = detailItems[static_cast<size_t>(cleared)].Get()) card->SetPrev();
    engine::Ref<UI_SpecialMission> self(this);
    // The row is placed one frame later, with the card positions read at that time. Each later
    // step checks self again, since the screen may be gone by then.
    pending_.Add(engine::Timers::AfterFrames(1, [self, cleared] {
        if (!self) return;
        if (engine::Transform* row = self->layoutRect.Get()) row->SetLocalPosition({self->GetContentPosX(cleared), 0.0f, 0.0f});
        self->pending_.Add(engine::Timers::After(1.5, [self, cleared] {
            engine::Transform* row = self ? self->layoutRect.Get() : nullptr;
            if (!row) return;
            glm::vec3 to = row->LocalPosition();
            // After the last stage the target is clamped: with 10 cards and stage 9 cleared, card
            // 10 becomes card 9 and the row stays where it is.
            to.x = self->GetContentPosX(cleared + 1);
            self->move_ = engine::Tweens::LocalMove(*row, to, 1.0f)
                              .SetEase(engine::Ease::Linear)
                              .SetLink(self.Get())
                              .OnComplete([self, cleared] {
                                  if (!self) return;
                                  // The button returns even when no next card exists, so the
                                  // player can still leave after the last stage.
                                  if (engine::Button* b = self->startButton.Get()) b->GetGameObject()->SetActive(true);
                                  // With 10 cards and stage 9 cleared this is 10, which fails the
                                  // check below, and no card is marked as next.
                                  const size_t next = static_cast<size_t>(cleared + 1);
                                  if (next < self->detailItems.size())
                                      if (UI_SpecialMission_DetailItem* card = self->detailItems[next].Get()) card->SetCurrent();
                                  engine::EventLog::Emit("special_path", {{"chapter", self->chapter}, {"cleared", cleared}},
                                                         "special path moved on from stage " + std::to_string(cleared));
                              });
        }));
    }));
}

void UI_SpecialMission::Click_MissionStart() {
    if (Core() && Core()->gameSceneManager) Core()->gameSceneManager->LoadScene_GamePlayToMainMenu();
}
