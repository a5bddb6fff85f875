/*
 * GameMgr holds the actual on/off state; the switch draws it and writes a copy to the preferences.
 */
#include "ui/ui_toggle.h"

#include "common/game_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "engine/ui/image.h"

namespace sc {

bool UIToggle::Flag() const {
    GameMgr* game = GameMgr::getInstance();
    // Without a GameMgr the switch reads as on.
    if (!game) return true;
    return m_switchCategory == SWITCH_CATEGORY::SOUND ? game->SoundOn() : game->VibrateOn();
}

void UIToggle::SetFlag(bool bOn) const {
    GameMgr* game = GameMgr::getInstance();
    if (!game) return;
    if (m_switchCategory == SWITCH_CATEGORY::SOUND)
        game->SetSoundOn(bOn);
    else
        game->SetVibrateOn(bOn);
}

void UIToggle::Start() {
    m_bStarted = true;
    SetSwitch();
}

void UIToggle::OnEnable() {
    // Before Start has run this does nothing; Start then draws and stores the state itself.
    if (m_bStarted) ShowState(Flag());
}

void UIToggle::ShowState(bool bOn) {
    if (m_sprite) m_sprite->sprite = bOn ? m_sprite_on : m_sprite_off;
}

void UIToggle::SetSwitch() {
    const bool bOn = Flag();
    ShowState(bOn);
    const std::string key = kKeyPrefix + GetGameObject().Name();
    // A failed write is only logged: the picture and GameMgr's flag still change.
    if (!Prefs::Plain().SetInt(key, bOn ? 1 : 0))
        Log::Error("UIToggle: could not store \"{}\"", key);
    SetFlag(bOn);
}

void UIToggle::Toggle() {
    // The flag must flip first, since SetSwitch reads it back to draw and store it.
    SetFlag(!Flag());
    SetSwitch();
}

}  // namespace sc
