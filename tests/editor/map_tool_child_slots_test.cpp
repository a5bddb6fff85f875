/*
 * Builds a table of child slots used by the map tool's fields and list entries, each with the
 * parent to look under and the name its object should carry, and passes it to one shared check.
 * Fields come from the fixture's live scene, while list entries are instantiated from the UI's
 * templates under the list contents they belong to.
 */
#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "engine/core/instantiate.h"
#include "tests/editor/map_tool_fixture.h"
#include "tests/support/child_slot_check.h"

namespace sc::test {
namespace {

// The editor's own templates, instantiated where the editor puts them.
TEST_F(MapToolFixture, TheEditorsFieldsAndListEntriesHoldWhatTheirSlotsName) {
    const Transform* height = &GameObject::Find("TowerHeightInput")->GetTransform();
    // The text area is itself reached by slot, so a wrong kTextArea would also upset the Text and
    // Placeholder rows that look inside it.
    const Transform* area = ChildAt(height, InputFieldChildren::kTextArea);
    const Transform* enemy =
        &Instantiate(ui->m_tmpl_EnemyContent, &ui->m_enemyListContent->GetTransform())
             ->GetTransform();
    const Transform* pattern =
        &Instantiate(ui->m_tmpl_PatternContent, &ui->m_FirePatternContent->GetTransform())
             ->GetTransform();
    const Transform* file =
        &Instantiate(ui->m_tmpl_LevelFileContent, &ui->m_LevelFileContent->GetTransform())
             ->GetTransform();
    ExpectChildSlots({
        {SC_SLOT(DropdownChildren::kLabel),
         &GameObject::Find("EnemyCategoryDropdown")->GetTransform(), "Label"},
        {SC_SLOT(InputFieldChildren::kTextArea), height, "TextArea"},
        {SC_SLOT(InputTextAreaChildren::kText), area, "Text"},
        {SC_SLOT(InputTextAreaChildren::kPlaceholder), area, "Placeholder"},
        {SC_SLOT(EnemyEntryChildren::kBack), enemy, "Back"},
        {SC_SLOT(EnemyEntryChildren::kLabel), enemy, "Label"},
        {SC_SLOT(PatternEntryChildren::kBack), pattern, "Back"},
        {SC_SLOT(PatternEntryChildren::kNumber), pattern, "Number"},
        {SC_SLOT(PatternEntryChildren::kInput), pattern, "Input"},
        {SC_SLOT(LevelFileEntryChildren::kName), file, "Name"},
    });
}

}  // namespace
}  // namespace sc::test
