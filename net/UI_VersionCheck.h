#pragma once
// The server check's verdict screens: an update panel of the title scene (forced or recommended) and the
// ban screen, which has no way on.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
template <class T>
class FieldSet;
class Text;
}  // namespace engine

class UI_VersionCheck : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_VersionCheck>& f);
    // The store page; configuration (setting "title.storeLink" overrides it).
    std::string storeLink;

    void Awake() override;
    void Show();
    void Hide();
    void Click_Close();
    void Click_MoveStore();
    void Click_Exit();
};

class UI_PopUp_AccountHalt : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_AccountHalt>& f);
    // Localized text whose "{0}" receives the server's comment.
    engine::Ref<engine::Text> commentText;

    void Awake() override;
    void SetComments(const std::string& text);
    // Closing the ban screen quits the game.
    void Hide();

private:
    std::string format_;
};
