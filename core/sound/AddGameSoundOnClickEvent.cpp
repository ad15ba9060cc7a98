#include "core/sound/AddGameSoundOnClickEvent.h"

#include "core/MainCore.h"
#include "core/sound/GameSoundManager.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Button.h"

ENGINE_REGISTER_COMPONENT(AddGameSoundOnClickEvent)

void AddGameSoundOnClickEvent::Describe(engine::FieldSet<AddGameSoundOnClickEvent>& f) {
    f.Field("gameSoundName", &AddGameSoundOnClickEvent::gameSoundName);
}

void AddGameSoundOnClickEvent::OnEnable() {
    // Registered once however often the object is switched on and off.
    if (registered_) return;
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) return;
    registered_ = true;
    engine::Ref<AddGameSoundOnClickEvent> self(this);
    button->onClick.AddListener([self] {
        AddGameSoundOnClickEvent* me = self.Get();
        MainCore* core = MainCore::Instance();
        if (me && core && core->gameSoundManager) core->gameSoundManager->Play_ES(me->gameSoundName);
    });
}
