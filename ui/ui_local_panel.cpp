/*
 * Draws the language list from the table's current language and changes that language on request.
 * SetLocal switches the table first, stores the choice only if the table accepts it, and redraws
 * either way, so the marked button follows the table and not the press.
 */
#include "ui/ui_local_panel.h"

#include "common/game_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/localization.h"
#include "engine/platform/prefs.h"
#include "engine/ui/image.h"

namespace sc {

// A picture missing from the list gives an empty name instead of a read past the end; the static
// string keeps the returned reference valid.
const std::string& UILocalPanel::ButtonSprite(bool bSelected) const {
    static const std::string none;
    const std::size_t idx = bSelected ? 1 : 0;
    return idx < m_sprite_buttons.size() ? m_sprite_buttons[idx] : none;
}

void UILocalPanel::RefreshPanel() {
    if (!m_trans_langContents) return;
    const std::string& current = Localization::CurrentLanguage();
    for (Transform* button : m_trans_langContents->Children()) {
        GameObject& object = button->GetGameObject();
        const bool bSelected = object.Name() == current;
        if (auto* image = object.GetComponent<Image>()) image->sprite = ButtonSprite(bSelected);
        // kCheckChild is an index, so a button with fewer than two children has no check mark to
        // switch.
        if (button->ChildCount() > kCheckChild)
            button->GetChild(kCheckChild)->GetGameObject().SetActive(bSelected);
    }
}

void UILocalPanel::SetLocal(const std::string& lang) {
    // A name the table does not know would be stored and then refused at every start.
    if (!Localization::SetCurrentLanguage(lang)) {
        Log::Error("UILocalPanel: \"{}\" is not a language of the localization table", lang);
        RefreshPanel();
        return;
    }
    Prefs::Secure().SetString(GameMgr::kLocalizationKey, lang);
    RefreshPanel();
}

}  // namespace sc
