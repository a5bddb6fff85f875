/*
 * Translates the keyed texts below an object when it is enabled, and again at each language change
 * until it is disabled. m_bSubscribed pairs each subscription with one removal by its token.
 */
#include "ui/ui_localizer.h"

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/platform/localization.h"
#include "engine/ui/text.h"

namespace sc {

void UILocalizer::OnEnable() {
    Retranslate();
    if (m_bSubscribed) return;
    Handle<UILocalizer> self(this);
    m_languageToken = Localization::LanguageChanged().Subscribe([self](const std::string&) {
        // The callback holds a handle, so a call that comes after this object is gone does
        // nothing.
        UILocalizer* localizer = self.Get();
        if (!localizer) return;
        localizer->Retranslate();
        // Sent after Retranslate, so receivers find the keyed texts already in the new language.
        localizer->GetGameObject().BroadcastMessage(kRetranslatedMessage, {},
                                                    SendOptions::DontRequireReceiver);
    });
    m_bSubscribed = true;
}

void UILocalizer::OnDisable() {
    if (!m_bSubscribed) return;
    Localization::LanguageChanged().Unsubscribe(m_languageToken);
    m_bSubscribed = false;
}

int UILocalizer::Retranslate() {
    int count = 0;
    for (Text* text : GetGameObject().GetComponentsInChildren<Text>(true)) {
        if (text->localizationKey.empty()) continue;
        text->text = Localization::Translate(text->localizationKey);
        ++count;
    }
    return count;
}

}  // namespace sc
