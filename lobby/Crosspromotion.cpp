#include "lobby/Crosspromotion.h"

#include <nlohmann/json.hpp>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "engine/core/Application.h"
#include "engine/data/Json.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/platform/SignIn.h"
#include "engine/ui/Button.h"
#include "lobby/CommunityButtons.h"
#include "net/AppSwitch.h"
#include "net/Protocols.h"

ENGINE_REGISTER_COMPONENT(Crosspromotion)

void Crosspromotion::Describe(engine::FieldSet<Crosspromotion>& f) {
    f.Field("videoPlayer", &Crosspromotion::videoPlayer)
        .Field("videoImage", &Crosspromotion::videoImage)
        .Field("viewBox", &Crosspromotion::viewBox)
        .Field("gameTitle", &Crosspromotion::gameTitle);
}

namespace {
// The application ids of a list; none when the text is not a JSON array of integers.
std::optional<std::vector<int64_t>> GameIds(const std::string& text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_array()) return std::nullopt;
    std::vector<int64_t> ids;
    for (const auto& v : doc) {
        if (!v.is_number_integer()) return std::nullopt;
        ids.push_back(v.get<int64_t>());
    }
    return ids;
}
bool Contains(const std::vector<int64_t>& ids, int64_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void SimpleLog(const char* key) { Protocol_SimpleLog::Request(nullptr, key, 1); }
}  // namespace

void Crosspromotion::Awake() {
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->GetGameObject()->SetActive(false);
    if (engine::GameObject* box = viewBox.Get()) box->SetActive(false);
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { Click_Button(); });
}

void Crosspromotion::OnEnable() {
    if (engine::VideoPlayer* player = videoPlayer.Get())
        player->prepareCompleted.AddListener(
            [self = engine::Ref<Crosspromotion>(this)](engine::VideoPlayer* p) { if (self) self->PrepareCompleted(p); });
    ShowCrosspromotion();
    SimpleLog("Crosspromotion_View");
}

void Crosspromotion::OnDisable() {
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->prepareCompleted.RemoveAllListeners();
}

void Crosspromotion::ShowCrosspromotion() {
    if (isLoading) return;
    Protocol_Crosspromotion::Request(
        [self = engine::Ref<Crosspromotion>(this)](DefineType::ResponseCode code, const std::string& reply) {
            if (self) self->Protocol_Crosspromotion_Complete(code, reply);
        });
}

void Crosspromotion::PrepareCompleted(engine::VideoPlayer*) {
    if (engine::GameObject* box = viewBox.Get()) box->SetActive(true);
}

void Crosspromotion::SetCrosspromotionData(const AdminCrosspromotion_v5& item) {
    storeURL = item.StoreURL.value_or("");
    if (engine::Text* t = gameTitle.Get()) t->SetText(item.Title.value_or(""));
    engine::VideoPlayer* player = videoPlayer.Get();
    if (!player) return;
    player->url = item.URL.value_or("");
    // A player already shown prepares the new address; a hidden one does when it is shown.
    if (player->GetGameObject()->ActiveSelf()) player->Prepare();
    ShowPlayer();
}

void Crosspromotion::ShowPlayer() {
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->GetGameObject()->SetActive(true);
}

void Crosspromotion::Click_Button() {
    SimpleLog("Crosspromotion_Click");
    engine::Links::Open(storeURL);
}

bool Crosspromotion::CheckPlatform(const AdminCrosspromotion_v5& item) const {
    return item.Platform.value_or("") == engine::Application::Platform();
}

bool Crosspromotion::CheckGameID(const AdminCrosspromotion_v5& item) const {
    MainCore* core = MainCore::Instance();
    const int64_t appId = core && core->appSwitch ? core->appSwitch->AppID : 0;
    if (item.BlackListGames) {
        const auto black = GameIds(*item.BlackListGames);
        if (!black || Contains(*black, appId)) return false;
    }
    if (!item.WhiteListGames) return true;
    const auto white = GameIds(*item.WhiteListGames);
    return white && Contains(*white, appId);
}

bool Crosspromotion::IsKoreanLanguage() const { return ::IsKoreanLanguage(); }

bool Crosspromotion::CheckLocalization(const AdminCrosspromotion_v5& item) const {
    return !IsKoreanLanguage() || item.Localization.value_or("") == "Korean";
}

void Crosspromotion::Protocol_Crosspromotion_Complete(DefineType::ResponseCode code, const std::string& reply) {
    RES_Crosspromotion list;
    std::string error;
    const bool read = !reply.empty() && engine::json::Read(reply, list, &error);
    if (code != DefineType::ResponseCode::Success) return;
    isLoading = true;
    if (!read) GameUtils::Log("Crosspromotion / " + error);
    for (const auto& item : list.datas) {
        if (CheckPlatform(item) && CheckGameID(item) && CheckLocalization(item)) {
            SetCrosspromotionData(item);
            break;
        }
    }
    ShowPlayer();
}
