#pragma once
// One-time guide screens, the opening's Tutorial 08 and the quit dialog. A guide records its own screen
// name in the player's seen-guide list as it is shown (before the player reads it), so the screen that
// offers it does not offer it again; the list takes a name again each time a guide is shown.
#include <string>

#include "engine/object/Component.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
}

class GuideDialog : public engine::Component {
public:
    void Awake() override;
    void ShowCallback();
    void HideCallback() {}
    // Closes its own screen by name.
    void Hide();
    virtual std::string ScreenName() const = 0;
};

#define KESTRANE_GUIDE(Name)                                                \
    class Name : public GuideDialog {                                       \
    public:                                                                 \
        static void Describe(engine::FieldSet<Name>&) {}                    \
        std::string ScreenName() const override { return #Name; }           \
    };
KESTRANE_GUIDE(UI_PopUp_Tutorial_StartPack_Guide)
KESTRANE_GUIDE(UI_PopUp_Tutorial_Wanted_Guide)
KESTRANE_GUIDE(UI_PopUp_Tutorial_SpecialOperations_Guide)
KESTRANE_GUIDE(UI_PopUp_Tutorial_PrisonBreaker_Guide)
KESTRANE_GUIDE(UI_PopUp_Tutorial_CompletedMission10_Guide)
#undef KESTRANE_GUIDE

// Gives and equips the first sniper rifle when shown; its close leads through the play hub to the
// armory's sniper-rifle list.
class UI_PopUp_Tutorial08 : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_Tutorial08>& f);
    void Awake() override;
    void OnDestroy() override;
    void ShowCallback();
    void Hide();

private:
    // The 5-frame wait for the armory screen; dropped with this screen.
    engine::Disposable armoryTimer_;
};

// "UI_PopUp_GameEnd": Cancel keeps the player in the game, Quit leaves it.
class UI_PopUp_GameEnd : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_GameEnd>& f);
    void Awake() override;
    void Hide();
    void Click_Exit();
};
