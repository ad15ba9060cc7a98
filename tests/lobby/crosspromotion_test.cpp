// The cross-promotion banner and the community links of the main screen, against the devserver's list.
#include <nlohmann/json.hpp>

#include "core/data/LocalizationDataManager_v2.h"
#include "engine/platform/CommunityForum.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/SignIn.h"
#include "lobby/Crosspromotion.h"
#include "tests/lobby/LobbyFixture.h"

namespace {
using nlohmann::json;

// Builds an entry with Android and English as defaults and both addresses derived from the title,
// so a test can tell from the opened address which entry was chosen. The extra fields are merged
// last and therefore replace a default of the same name, as with {"Platform", "IPhonePlayer"}.
json Entry(const char* title, json extra = json::object()) {
    json e = {{"Title", title}, {"Platform", "Android"}, {"URL", std::string("https://video.example/") + title},
              {"StoreURL", std::string("https://store.example/") + title}, {"Localization", "English"}};
    e.update(extra);
    return e;
}

class Promotion : public LobbyFixture {
protected:
    // The main screen made anew, so its banner asks for the list again.
    void Reopen() {
        // Disposing the screen first forces a new banner object; its enable is what sends the list
        // request.
        ui->Dispose("UI_MainMenu");
        ui->Show("UI_MainMenu");
        ASSERT_TRUE(Settle());
        Frames(2);
    }
    // The banner must be looked up again after each Reopen, since the earlier component belonged
    // to the disposed screen.
    Crosspromotion* Banner() {
        engine::Transform* t = Find("UI_MainMenu", "Crosspromotion");
        return t ? t->GetGameObject()->GetComponent<Crosspromotion>() : nullptr;
    }
};

// Each row puts an entry that should be refused before one that should pass, so the title shown
// tells which rule applied. In "empty white list", A allows no game and is skipped, while B's [7,
// 53] contains 53 and is shown. A null shown means that no entry may appear.
TEST_F(Promotion, TheFirstEntryThatPassesEveryTestIsShown) {
    struct Row { const char* name; json list; const char* language; const char* shown; };
    const Row rows[] = {
        {"black list wins over white", json::array({Entry("A", {{"BlackListGames", "[53]"}, {"WhiteListGames", "[53]"}}),
                                                    Entry("B")}), "English", "B"},
        {"empty white list", json::array({Entry("A", {{"WhiteListGames", "[]"}}), Entry("B", {{"WhiteListGames", "[7, 53]"}})}),
         "English", "B"},
        {"lists that are not arrays of integers", json::array({Entry("A", {{"BlackListGames", "53"}}),
                                                               Entry("B", {{"WhiteListGames", "[\"53\"]"}}), Entry("C")}),
         "English", "C"},
        {"other platform", json::array({Entry("A", {{"Platform", "IPhonePlayer"}}), Entry("B")}), "English", "B"},
        {"Korean players see Korean entries", json::array({Entry("A"), Entry("B", {{"Localization", "Korean"}})}), "Korean", "B"},
        {"English players see any", json::array({Entry("A", {{"Localization", "Korean"}}), Entry("B")}), "English", "A"},
        {"none passes", json::array({Entry("A", {{"WhiteListGames", "[]"}})}), "English", nullptr},
    };
    // The first main screen's view log is already on its way.
    ASSERT_TRUE(StepUntil([this] { return server->SimpleLogCount("Crosspromotion_View") == 1; }));
    // The rows share one server and one core, so each sets its own list and language before the
    // screen is made anew.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        server->SetCrosspromotion(r.list);
        core->localizationDataManager_v2->language = r.language;
        // The server's count runs on through all rows, so it is read before Reopen and the row
        // waits for exactly one more. Read afterwards, it could already include this row's view.
        const int64_t views = server->SimpleLogCount("Crosspromotion_View");
        Reopen();
        Crosspromotion* banner = Banner();
        ASSERT_NE(banner, nullptr);
        // isLoading stays true after a list has arrived; only a failed request leaves it false, as
        // the tap test below shows.
        EXPECT_TRUE(banner->isLoading);
        EXPECT_TRUE(StepUntil([&] { return server->SimpleLogCount("Crosspromotion_View") == views + 1; }));
        EXPECT_TRUE(Visible("UI_MainMenu", "Crosspromotion/Video"));
        EXPECT_EQ(Visible("UI_MainMenu", "Crosspromotion/ViewBox"), r.shown != nullptr);
        // With no passing entry the view box is hidden and its title is the empty string, while
        // the Video part stays visible. A view is still logged in that case.
        EXPECT_EQ(TextOf("UI_MainMenu", "Crosspromotion/ViewBox/Text_Title"), r.shown ? r.shown : "");
        if (r.shown) {
            EXPECT_EQ(banner->storeURL, std::string("https://store.example/") + r.shown);
        }
    }
    core->localizationDataManager_v2->language = "English";
}

TEST_F(Promotion, ATapOpensTheStorePageAndCountsTheClick) {
    server->SetCrosspromotion(json::array({Entry("A")}));
    Reopen();
    ASSERT_TRUE(Tap("UI_MainMenu", "Crosspromotion"));
    ASSERT_TRUE(Settle());
    // Opened() keeps every link of the run, so the last one is the link this tap opened.
    EXPECT_EQ(engine::Links::Opened().back(), "https://store.example/A");
    EXPECT_TRUE(StepUntil([this] { return server->SimpleLogCount("Crosspromotion_Click") == 1; }));
    // A failed list request is asked again at the next enable.
    server->SetFault(devserver::Op::Crosspromotion, {devserver::FaultKind::ReplyCode, devserver::Code::Fail, 1});
    // The first Reopen meets the fault and leaves isLoading false; the second one gets its answer
    // and sets it.
    Reopen();
    EXPECT_FALSE(Banner()->isLoading);
    Reopen();
    EXPECT_TRUE(Banner()->isLoading);
}

// Korean shows the forum button and other invite; English shows the Facebook button in its place.
TEST_F(Promotion, CommunityButtonsFollowTheLanguage) {
    struct Row { const char* language; bool forum; const char* invite; };
    const Row rows[] = {{"English", false, "https://chat.example.invalid/invite/kestrane"},
                        {"Korean", true, "https://chat.example.invalid/invite/kestrane-kr"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.language);
        core->localizationDataManager_v2->language = r.language;
        Reopen();
        EXPECT_EQ(Visible("UI_MainMenu", "Community/Button_Naver"), r.forum);
        EXPECT_EQ(Visible("UI_MainMenu", "Community/Button_Facebook"), !r.forum);
        ASSERT_TRUE(Tap("UI_MainMenu", "Button_Discord"));
        EXPECT_EQ(engine::Links::Opened().back(), r.invite);
        // Taken before the tap because the count carries over between rows: English must leave it
        // as it is, Korean must raise it by one.
        const int forum = engine::CommunityForum::HomeOpenCount();
        ASSERT_TRUE(Tap("UI_MainMenu", r.forum ? "Community/Button_Naver" : "Community/Button_Facebook"));
        EXPECT_EQ(engine::CommunityForum::HomeOpenCount(), forum + (r.forum ? 1 : 0));
    }
    // The last row left the language at Korean.
    core->localizationDataManager_v2->language = "English";
    ASSERT_TRUE(Tap("UI_MainMenu", "Button_Achievements"));
    EXPECT_EQ(engine::GameServices::Calls().back(), "show achievements");
    ASSERT_TRUE(Tap("UI_MainMenu", "Button_Setting"));
    EXPECT_TRUE(Shown("UI_SettingMenu"));
}

}  // namespace
