/*
 * Shows one file of the load panel's list and, when pressed, writes its level name into the
 * "LoadLevelNameInput" field. Init gives the entry its file name, which Pressed later cuts down
 * with LevelNameOf; the label keeps the full name.
 */
#include "editor/map_tool_level_file.h"

#include "common/child_slots.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace sc {

void MapToolLevelFile::Awake() {
    Transform& t = GetTransform();
    if (Transform* name = t.GetChild(LevelFileEntryChildren::kName))
        m_textMesh = name->GetGameObject().GetComponent<Text>();
    m_backImage = GetGameObject().GetComponent<Image>();
}

void MapToolLevelFile::Init(const std::string& name) {
    // An entry made under a hidden list has not woken yet.
    if (!m_textMesh) Awake();
    m_thisName = name;
    if (Text* label = m_textMesh.Get()) label->text = name;
}

std::string MapToolLevelFile::LevelNameOf(const std::string& fileName) {
    // Level names may hold dots themselves ("Stage_1.5"); only the file ending goes.
    constexpr std::string_view kEnding = ".txt";
    // "Stage_1.5.txt" gives "Stage_1.5", and a name without the ending comes back unchanged. The
    // size test keeps a file called just ".txt" from becoming an empty name.
    if (fileName.size() > kEnding.size() && fileName.ends_with(kEnding))
        return fileName.substr(0, fileName.size() - kEnding.size());
    return fileName;
}

void MapToolLevelFile::Pressed() {
    GameObject* object = GameObject::Find("LoadLevelNameInput");
    InputField* input = object ? object->GetComponent<InputField>() : nullptr;
    if (!input) {
        Log::Error("Level file entry: there is no \"LoadLevelNameInput\" to fill");
        return;
    }
    input->SetText(LevelNameOf(m_thisName));
}

}  // namespace sc
