#pragma once
// The wardrobe screen: a category list and an item list, exactly one of them shown while it is open.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {
template <class T>
class FieldSet;
}

class UI_Costum : public engine::Component {
public:
    ~UI_Costum() override;
    static void Describe(engine::FieldSet<UI_Costum>& f);

    // Back from the item list to the category list.
    void ShowCategorys();

    engine::Ref<engine::GameObject> scrollViewCostumCategory;
    engine::Ref<engine::GameObject> scrollViewCostumItem;
};
