#include "range/UI_GlobalRanking.h"

#include "engine/object/ComponentRegistry.h"

UI_GlobalRanking::~UI_GlobalRanking() = default;

void UI_GlobalRanking::Describe(engine::FieldSet<UI_GlobalRanking>& f) {
    f.Field("UI_PopUp_Waiting", &UI_GlobalRanking::UI_PopUp_Waiting);
}

ENGINE_REGISTER_COMPONENT(UI_GlobalRanking)
