#pragma once
// The rating prompt's four screens ("User_Comment_Check", "User_Comment_Report", "User_Comment_GiftDiamond",
// "User_Comment_Share") and the update request (the button `UI_UserComment` and its dialog
// "UI_PopUp_UserComment"). The prompt's whole state is the progress key "ShowRatePopUp".
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T>
class FieldSet;
}

class User_Comment_Check : public engine::Component {
public:
    static void Describe(engine::FieldSet<User_Comment_Check>& f);
    std::vector<engine::Ref<engine::GameObject>> checkBox_On, checkBox_Off;
    engine::Ref<engine::GameObject> toolTip;

    void Awake() override;
    void ShowCallback();
    void Click_CheckBox(int num);
    void Click_OK();
};

class User_Comment_Report : public engine::Component {
public:
    static void Describe(engine::FieldSet<User_Comment_Report>& f);
    // Complaint boxes 0 to 4, then the mark of the free-text answer.
    std::vector<engine::Ref<engine::GameObject>> checks;
    engine::Ref<engine::InputField> inputText;
    engine::Ref<engine::Text> diamondText;
    engine::Ref<engine::GameObject> toolTip;

    void Awake() override;
    void ShowCallback();
    void onEndEdit(const std::string& text);
    void Click_CheckBox(int num);
    void Click_OK();
};

class User_Comment_GiftDiamond : public engine::Component {
public:
    static void Describe(engine::FieldSet<User_Comment_GiftDiamond>& f);
    engine::Ref<engine::Text> diamondText;
    // The 0-based star index of a high rating, 0 otherwise.
    int userScore = 0;

    void Awake() override;
    void ShowCallback();
    void Click_OK();
    void SetScore(int score) { userScore = score; }
    void SetDiamondCount(int count);
};

class User_Comment_Share : public engine::Component {
public:
    void Awake() override;
    void Click_Yes();
    void Click_No();
    void Click_Next();
};

class UI_UserComment : public engine::Component {
public:
    void Awake() override;
    void Start() override;
    void ButtonClicked();
};

class UI_PopUp_UserComment : public engine::Component {
public:
    engine::Ref<engine::GameObject> ui_UserComment;

    void Awake() override;
    void ButtonClicked();
};
