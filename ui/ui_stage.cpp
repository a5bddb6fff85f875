/*
 * Writes a stage label in one of two modes: the current stage number with its caption, or, while
 * the map tool scene is loaded, a single caption naming the edited level. RefreshStage picks the
 * mode on every enable and on each "RefreshStage" message, and ShowStageLine keeps the two sets of
 * texts from showing together. The preview caption is also rebuilt after a retranslation, then
 * shortened until it fits its box.
 */
#include "ui/ui_stage.h"

#include <string>

#include "common/game_mgr.h"
#include "common/scene_names.h"
#include "common/tolvek_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/localization.h"
#include "engine/ui/text.h"
#include "levels/level_data_mgr.h"
#include "ui/ui_localizer.h"

namespace sc {

namespace {

void SetShown(Text* text, bool bShown) {
    if (text) text->GetGameObject().SetActive(bShown);
}

// The last whole UTF-8 character off the end of `value`.
void DropLastCharacter(std::string& value) {
    // Continuation bytes have the form 10xxxxxx, so they go first and the lead byte after them:
    // for "é" (C3 A9) the loop drops A9 and the last pop drops C3.
    while (!value.empty() && (static_cast<unsigned char>(value.back()) & 0xC0) == 0x80)
        value.pop_back();
    if (!value.empty()) value.pop_back();
}

std::string PreviewCaption(const std::string& name) {
    return name.empty() ? Localization::Translate("UIPreview")
                        : Localization::Fill("UIPreviewOf", {name});
}

}  // namespace

void UIStage::Awake() {
    RegisterMessage("RefreshStage", [this](const MessageArg&) { RefreshStage(); });
    // The preview's caption holds the level's name, so the localizer cannot word it again.
    RegisterMessage(UILocalizer::kRetranslatedMessage, [this](const MessageArg&) {
        if (InEditorPreview()) ShowPreviewCaption();
    });
}

void UIStage::OnEnable() {
    RefreshStage();
}

bool UIStage::InEditorPreview() {
    return TolvekUtils::IsSceneLoaded(SceneNames::kMapTool);
}

void UIStage::RefreshStage() {
    if (InEditorPreview()) {
        ShowPreviewCaption();
        return;
    }
    // Switched before the check below, so the preview caption is hidden even when there is no
    // number to write.
    ShowStageLine(true);
    GameMgr* game = GameMgr::getInstance();
    if (!m_textStage || !game) {
        Log::Warn("UIStage on '{}': no label or no progress to show", Name());
        return;
    }
    m_textStage->text = std::to_string(game->CurrentStage());
}

void UIStage::ShowPreviewCaption() {
    ShowStageLine(false);
    if (!m_textPreview) return;
    const LevelDataMgr* store = LevelDataMgr::getInstance();
    const std::string name = store ? store->EditedLevelName() : std::string();
    m_textPreview->localizationKey.clear();
    m_textPreview->text = PreviewCaption(name);
    // A name too long for the caption's box even at its smallest size ends in an ellipsis.
    const float smallest = m_textPreview->resizeTextMinSize;
    // `cut` stays free of the ellipsis, so each round drops a letter of the name: "abc", "ab…",
    // "a…", "…".
    for (std::string cut = name; !m_textPreview->FitsAt(smallest) && !cut.empty();) {
        DropLastCharacter(cut);
        m_textPreview->text = PreviewCaption(cut + "…");
    }
}

void UIStage::ShowStageLine(bool bShown) {
    SetShown(m_textStage, bShown);
    SetShown(m_textCaption, bShown);
    SetShown(m_textPreview, !bShown);
}

}  // namespace sc
