#include "ui/ui_stage.h"

#include <string>

#include "common/game_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"

namespace sc {

void UIStage::Awake() {
    RegisterMessage("RefreshStage", [this](const MessageArg&) { RefreshStage(); });
}

void UIStage::OnEnable() {
    RefreshStage();
}

void UIStage::RefreshStage() {
    GameMgr* game = GameMgr::getInstance();
    if (!m_textStage || !game) {
        Log::Warn("UIStage on '{}': no label or no progress to show", Name());
        return;
    }
    m_textStage->text = std::to_string(game->CurrentStage());
}

}  // namespace sc
