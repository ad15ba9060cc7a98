// The profile screen and the nickname dialog, tapped as a player would, against the devserver.
#include "core/GameUtils.h"
#include "core/data/UserSecureDataManager.h"
#include "lobby/UI_TopMenu.h"
#include "screens/UI_PopUp_NickNameChange.h"
#include "tests/lobby/LobbyFixture.h"

namespace {
constexpr const char* kDialog = "UI_PopUp_NickNameChange";

class Nickname : public LobbyFixture {
protected:
    // A failed ASSERT in here returns from this helper only, so the calling test runs on and its
    // own checks fail next.
    void OpenDialog() {
        ASSERT_TRUE(Tap("UI_MainMenu", "UI_TopMenu/Button_User"));
        ASSERT_TRUE(Shown("UI_UserInfoMenu"));
        ASSERT_TRUE(Tap("UI_UserInfoMenu", "Panel/Button_SetNickName"));
        ASSERT_TRUE(Shown(kDialog));
    }
    // True means only that the dialog could be driven: the field took the text, the button was
    // tapped and Settle succeeded. A name refused for its length or by the server still gives
    // true, so callers check the outcome themselves.
    bool Confirm(const std::string& name) {
        if (!Type(kDialog, "Panel/InputField", name) || !Tap(kDialog, "Panel/Button_Yes_On")) return false;
        return Settle();
    }
    size_t NicknameRequests() { return server->ExchangesOf(devserver::Op::RegistNickName).size(); }
};

TEST_F(Nickname, OnlyNamesOfThreeToThirtyCharactersAreSent) {
    struct Row { const char* name; std::string nick; bool sent; };
    // The bounds are met from both sides. The last name is 28 letters plus one character outside
    // the basic plane: 32 bytes in UTF-8 but 30 UTF-16 units, so a limit counted in bytes would
    // wrongly refuse it.
    const Row rows[] = {
        {"2", "ab", false},
        {"31", std::string(31, 'x'), false},
        {"3", "abc", true},
        {"30 with a two-unit letter", std::string(28, 'y') + "\xF0\x9F\x98\x80", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // An accepted name in an earlier row starts the lock, and a locked dialog takes no typing,
        // so the time is cleared before the dialog opens again.
        core->userSecureDataManager->SetNicknameChangeTime(0);
        ui->Hide(kDialog);
        OpenDialog();
        // The server's list of exchanges grows over the rows, so only the difference counts.
        const size_t before = NicknameRequests();
        ASSERT_TRUE(Confirm(r.nick));
        EXPECT_EQ(NicknameRequests(), before + (r.sent ? 1 : 0));
        EXPECT_EQ(Visible(kDialog, "Panel/Text_ShortNickname"), !r.sent && Shown(kDialog));
        if (r.sent) {
            EXPECT_EQ(server->NickName(userID), r.nick);
            EXPECT_EQ(core->instantDeviceID->GetNickName(), r.nick);
            EXPECT_FALSE(Shown(kDialog));
            EXPECT_EQ(TextOf("UI_UserInfoMenu", "Panel/Text_NickName"), r.nick);
        }
    }
}

TEST_F(Nickname, ASuccessLocksTheNameForSevenDaysOfTheGameClock) {
    OpenDialog();
    const int64_t now = GameUtils::GetGameTime().Ticks();
    ASSERT_TRUE(Confirm("Falcon"));
    // The stored time is the end of the lock, not the moment of the change.
    const int64_t t = core->userSecureDataManager->GetNicknameChangeTime();
    // The reply came a moment later on the game clock, which follows the server's time.
    EXPECT_NEAR(double(t - now) / engine::DateTime::TicksPerSecond, 7 * 24 * 3600.0, 5.0);

    struct Row { const char* name; int64_t before; bool locked; const char* wait; };
    // Here "before" is the time left until the lock ends, negative once it has passed. The wait is
    // cut to whole hours, so one second left reads 0 days 0 hours and is still locked.
    const Row rows[] = {
        {"2 days 5 hours before", (2 * 24 + 5) * engine::DateTime::TicksPerHour, true, "Next change in 2 days 5 hours"},
        {"one second before", engine::DateTime::TicksPerSecond, true, "Next change in 0 days 0 hours"},
        {"one second after", -engine::DateTime::TicksPerSecond, false, ""},
    };
    // UTC is shifted by the gap between the wanted and the current game time, which keeps any
    // offset between the two clocks. If game time runs 3 seconds ahead, it still does after the
    // move and lands exactly on the target.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Move the game clock, as the server time would.
        engine::Clock::SetUtcNow(engine::DateTime::FromTicks(engine::Clock::UtcNow().Ticks() + (t - r.before) -
                                                             GameUtils::GetGameTime().Ticks()));
        ui->Show(kDialog);
        EXPECT_EQ(Visible(kDialog, "Panel/Button_Yes_On"), !r.locked);
        EXPECT_EQ(Visible(kDialog, "Panel/Button_Yes_Off"), r.locked);
        EXPECT_EQ(Visible(kDialog, "Panel/Text_NextChangeable"), r.locked);
        // Typing serves as the probe here: it fails when the field accepts no input.
        EXPECT_EQ(Type(kDialog, "Panel/InputField", "Other"), !r.locked);
        if (r.locked) {
            EXPECT_EQ(TextOf(kDialog, "Panel/Text_NextChangeable"), r.wait);
        }
        ui->Hide(kDialog);
    }
}

TEST_F(Nickname, ATakenNameShowsItsNoteAndPutsTheOldNameBack) {
    const std::string mine = core->instantDeviceID->GetNickName();
    OpenDialog();
    // "Kite" passes the length check, so the refusal comes from the server's reply.
    server->SetFault(devserver::Op::RegistNickName, {devserver::FaultKind::ReplyCode, devserver::Code::AlreadyUser, 1});
    ASSERT_TRUE(Confirm("Kite"));
    EXPECT_TRUE(Visible(kDialog, "Panel/Text_AlreadyName"));
    EXPECT_FALSE(Visible(kDialog, "Panel/Text_ShortNickname"));
    EXPECT_EQ(TextOf(kDialog, "Panel/InputField/Text_NickName"), mine);
    // A refused name must not start the seven-day lock.
    EXPECT_EQ(core->userSecureDataManager->GetNicknameChangeTime(), 0);
    EXPECT_EQ(core->instantDeviceID->GetNickName(), mine);
    EXPECT_TRUE(Shown(kDialog));
}

}  // namespace
