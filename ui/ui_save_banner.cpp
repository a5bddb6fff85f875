#include "ui/ui_save_banner.h"

#include "engine/core/game_object.h"
#include "engine/platform/localization.h"
#include "engine/platform/prefs.h"
#include "engine/ui/text.h"

namespace sc {

std::string UISaveBanner::KeyForCurrentStatus() {
    switch (Prefs::CurrentSaveStatus()) {
        case Prefs::SaveStatus::Saved:
            return {};
        case Prefs::SaveStatus::OtherCopyRunning:
            return "UISaveOtherCopy";
        case Prefs::SaveStatus::CannotWrite:
            return "UISaveCannotWrite";
        case Prefs::SaveStatus::WriteFailed:
            return "UISaveWriteFailed";
    }
    return {};
}

void UISaveBanner::Start() {
    Refresh();
}

// The status is a field read, cheap enough to look at every frame; a write can fail at any
// moment (the disk fills up) and the player should learn of it at once.
void UISaveBanner::Update() {
    Refresh();
}

void UISaveBanner::Refresh() {
    const std::string key = KeyForCurrentStatus();
    const std::string& language = Localization::CurrentLanguage();
    if (key == m_strShownKey && language == m_strShownLanguage) return;
    m_strShownKey = key;
    m_strShownLanguage = language;
    if (m_strip) m_strip->SetActive(!key.empty());
    if (m_label && !key.empty()) {
        m_label->localizationKey = key;
        m_label->text = Localization::Translate(key);
    }
}

bool UISaveBanner::IsShown() const {
    return m_strip && m_strip->ActiveInHierarchy();
}

}  // namespace sc
