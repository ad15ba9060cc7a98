#pragma once
// The mail box "UI_PopUp_Post" and its item screen "UI_PopUp_Post_Item": posts are fetched one at a time;
// a post's reward is credited the moment its item screen is filled.
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/ProtocolRecords.h"

namespace engine {
template <class T>
class FieldSet;
}

class Icon_Post;

class UI_PopUp_Post : public engine::Component {
public:
    engine::Ref<Icon_Post> icon_post;

    void Awake() override;
    void Initialize(Icon_Post* icon);
    void ShowNext();
    void ShowNextCallback(const RES_Post& post);
};

class UI_PopUp_Post_Item : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_Post_Item>& f);

    engine::Ref<engine::GameObject> coin, diamond, battleCoin, weapon;
    engine::Ref<engine::Text> coin_Text, diamond_Text, battleCoin_Text, weapon_Text;
    engine::Ref<engine::Image> weapon_Image;
    engine::Ref<engine::GameObject> getPostText;
    engine::Ref<engine::Text> alreadyOwnedWeapon;
    engine::Ref<UI_PopUp_Post> parent;

    void Awake() override;
    void Initialize(UI_PopUp_Post* parentScreen, const RES_Post& post);
    void ConfirmButtonClicked();
    void Click_Hide();

private:
    // False (nothing shown or credited) for a key without a balance row.
    bool ShowWeapon(const std::string& key);
};
