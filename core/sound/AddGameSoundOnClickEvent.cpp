/*
 * Hooks a listener onto the button beside it when enabled and passes each click to the sound
 * manager, where the effect option applies.
 */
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
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) return;
    // Into Disposables(): switched off and on again, the button still plays its sound once a click.
    engine::Ref<AddGameSoundOnClickEvent> self(this);
    // The name is read at the click, so a later change to gameSoundName takes effect. With the
    // component, the core or the sound manager gone, this listener does nothing.
    Disposables().Add(button->onClick.AddListener([self] {
        AddGameSoundOnClickEvent* me = self.Get();
        MainCore* core = MainCore::Instance();
        if (me && core && core->gameSoundManager) core->gameSoundManager->Play_ES(me->gameSoundName);
    }));
}
