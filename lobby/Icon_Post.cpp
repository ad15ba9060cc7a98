/*
 * Keeps a count of waiting posts in step with the server replies and gives the mail box its posts
 * one at a time. Start sends a list request and GetNext a request for one post; both replies go
 * through Count, which sets postCount and redraws the badges. A press opens the mail box and hands
 * it this icon. A count of zero blocks the press and makes GetNext close the box.
 */
#include "lobby/Icon_Post.h"

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/data/Json.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "lobby/UI_PopUp_Post.h"
#include "net/Protocols.h"

ENGINE_REGISTER_COMPONENT(Icon_Post)

void Icon_Post::Describe(engine::FieldSet<Icon_Post>& f) {
    f.Field("receivedNotice1", &Icon_Post::receivedNotice1)
        .Field("receivedNotice2", &Icon_Post::receivedNotice2)
        .Field("receivedCount", &Icon_Post::receivedCount);
}

void Icon_Post::Awake() {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { IconClicked(); });
    UpdateReceivedNotice();
}

// A failed code leaves postCount as it was, while Success with an empty or unreadable reply, or
// one without a list, sets it to 0. The parsed post is handed back on Success alone.
std::optional<RES_Post> Icon_Post::Count(DefineType::ResponseCode code, const std::string& reply) {
    std::optional<RES_Post> post;
    if (!reply.empty()) {
        RES_Post read;
        std::string error;
        if (engine::json::Read(reply, read, &error)) post = read;
        GameUtils::Log("Icon_Post / " + reply);
    }
    if (code == DefineType::ResponseCode::Success) {
        const auto& left = post ? post->leftOverPostData : std::nullopt;
        postCount = left && left->postItems ? static_cast<int32_t>(left->postItems->size()) : 0;
    }
    UpdateReceivedNotice();
    return code == DefineType::ResponseCode::Success ? post : std::nullopt;
}

void Icon_Post::UpdateReceivedPostCount() {
    GameUtils::Log("Icon_Post / UpdateReceivedPostCount()");
    // The lambda holds a Ref and tests it, so a reply that finds the icon gone is dropped.
    Protocol_Post::Request(
        [self = engine::Ref<Icon_Post>(this)](DefineType::ResponseCode code, const std::string& reply) {
            if (self) self->Count(code, reply);
        },
        PostType::GetList);
}

void Icon_Post::UpdateReceivedNotice() {
    const bool any = postCount != 0;
    if (engine::GameObject* b = receivedNotice1.Get()) b->SetActive(any);
    if (engine::GameObject* b = receivedNotice2.Get()) b->SetActive(any);
    if (engine::Text* t = receivedCount.Get()) t->SetText(std::to_string(postCount));
}

void Icon_Post::IconClicked() {
    GameUtils::Log("Icon_Post / IconClicked()");
    if (postCount == 0) return;
    MainCore* core = MainCore::Instance();
    UI_PopUp_Post* box = core && core->uiPopUpManager ? core->uiPopUpManager->ShowAndGet<UI_PopUp_Post>("UI_PopUp_Post") : nullptr;
    if (box) box->Initialize(this);
}

void Icon_Post::GetNext(GetPostDataItemCallback callback) {
    if (postCount == 0) {
        // The mail box is the top screen here, but a post skipped inside its reply asks while the wait
        // overlay is still up, which refuses closing the top screen: close the box by its name.
        MainCore* core = MainCore::Instance();
        if (core && core->uiPopUpManager) core->uiPopUpManager->Hide("UI_PopUp_Post");
        return;
    }
    Protocol_Post::Request(
        [self = engine::Ref<Icon_Post>(this), callback](DefineType::ResponseCode code, const std::string& reply) {
            if (!self) return;
            // Count has already stored the new number when the callback runs, so a callback that
            // asks for the next post at once meets the fresh count.
            if (auto post = self->Count(code, reply); post && callback) callback(*post);
        },
        PostType::GetOnce);
}
