/*
 * Passes button presses in the editor's enemy entry on to the MapToolUI found on "MapToolCanvas"
 * at Start. An id it does not know is logged and changes nothing.
 */
#include "editor/map_tool_enemy_content.h"

#include "editor/map_tool_ui.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "levels/level_data_mgr.h"

namespace sc {

void MapToolEnemyContent::Start() {
    m_lvlDataMgr = LevelDataMgr::getInstance();
    GameObject* canvas = GameObject::Find("MapToolCanvas");
    m_mapToolUI = canvas ? canvas->GetComponent<MapToolUI>() : nullptr;
    if (!m_mapToolUI) Log::Error("Enemy entry: there is no \"MapToolCanvas\" editor to serve");
}

void MapToolEnemyContent::SetEnemyContent(const std::string& buttonID) {
    // With no editor the press is dropped in silence, as Start logs a missing canvas.
    MapToolUI* editor = m_mapToolUI.Get();
    if (!editor) return;
    if (buttonID == "setPattern")
        editor->SetEnemyPattern();
    else if (buttonID == "delete")
        editor->DeleteEnemy();
    else
        Log::Warn("Enemy entry: no button \"{}\"", buttonID);
}

}  // namespace sc
