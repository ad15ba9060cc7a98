#include "armory/UI_Costum.h"

#include "engine/graph/FlowGraph.h"
#include "engine/object/ComponentRegistry.h"

UI_Costum::~UI_Costum() = default;

void UI_Costum::Describe(engine::FieldSet<UI_Costum>& f) {
    f.Field("scrollViewCostumCategory", &UI_Costum::scrollViewCostumCategory)
        .Field("scrollViewCostumItem", &UI_Costum::scrollViewCostumItem);
}

void UI_Costum::ShowCategorys() {
    if (engine::GameObject* category = scrollViewCostumCategory.Get()) category->SetActive(true);
    if (engine::GameObject* item = scrollViewCostumItem.Get()) item->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(UI_Costum)
