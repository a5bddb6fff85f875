/*
 * Checks that the child index constants of the map, its models and its panels still point at the
 * children they are named for. The test builds the scene, finds the parent transforms and passes
 * one table of constant, parent and expected child name to ExpectChildSlots.
 */
#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "occupy/occupy_ambient_objects.h"
#include "occupy/ui_upgrade_panel.h"
#include "occupy_scene_fixture.h"
#include "tests/support/child_slot_check.h"

namespace sc::test {
namespace {

class OccupyChildSlots : public OccupySceneFixture {};

TEST_F(OccupyChildSlots, TheMapsModelsAndPanelsHoldWhatTheirSlotsName) {
    // Has to come first, because the lookups below need the built scene.
    Prepare({1}, {1}, 0, 0);
    const Transform* castle = &Castle(0).GetTransform();
    // Found through kCastle, which the table also checks, so a wrong kCastle can make the two keep
    // entries fail as well.
    const Transform* keep = ChildAt(castle, OccupyCastleChildren::kCastle);
    // The test makes its own wagon to have one to inspect. The assertion guards the dereferences
    // in the table.
    GameObject* wagon = Named("Ambient").GetComponent<OccupyAmbientObjects>()->CreateWagon();
    ASSERT_NE(wagon, nullptr);
    const Transform* upgrade = Panels().m_UI_UpgradePanel;
    // Taken from the panel's own field and not by child index, so these entries do not depend on
    // another slot being right.
    const Transform* landPrice = &upgrade->GetGameObject()
                                      .GetComponent<UIUpgradePanel>()
                                      ->m_obj_castleLandPrice->GetTransform();
    const Transform* reach = Panels().m_UI_ReachLevelPanel;
    // The notice and its row are reached slot by slot from the panel. When several of these
    // entries fail together, look at the outermost one first.
    const Transform* notice = ChildAt(reach, ReachLevelPanelChildren::kLevelNotice);
    const Transform* row = ChildAt(notice, LevelNoticeChildren::kRow);
    // Reordering children in the scene shifts their indices, so a constant and its child have to
    // change together; a new slot constant needs its own entry here.
    ExpectChildSlots({
        {SC_SLOT(OccupyCastleChildren::kSeat), castle, "Seat"},
        {SC_SLOT(OccupyCastleChildren::kCastle), castle, "Castle"},
        {SC_SLOT(OccupyCastleChildren::kDecorations), castle, "Decorations"},
        {SC_SLOT(OccupyKeepChildren::kKeep), keep, "Keep"},
        {SC_SLOT(OccupyKeepChildren::kTop), keep, "Top"},
        {SC_SLOT(WagonChildren::kBody), &wagon->GetTransform(), "Body"},
        {SC_SLOT(WagonChildren::kRunning), &wagon->GetTransform(), "Running"},
        {SC_SLOT(CastleTaxChildren::kBubble), &Tax(0).GetTransform(), "Bubble"},
        {SC_SLOT(CastleTaxChildren::kBadge), &Tax(0).GetTransform(), "Badge"},
        {SC_SLOT(OccupyBackChildren::kLabel), &Named("Back").GetTransform(), "BackLabel"},
        {SC_SLOT(OccupyBackChildren::kClose), &Named("Back").GetTransform(), "Close"},
        {SC_SLOT(UpgradePanelChildren::kSheet), upgrade, "Sheet"},
        {SC_SLOT(LandPriceChildren::kFree), landPrice, "Free"},
        {SC_SLOT(LandPriceChildren::kVideo), landPrice, "Video"},
        {SC_SLOT(ReachLevelPanelChildren::kShade), reach, "Shade"},
        {SC_SLOT(ReachLevelPanelChildren::kLevelNotice), reach, "LevelNotice"},
        {SC_SLOT(ReachLevelPanelChildren::kComingSoon), reach, "ComingSoonNotice"},
        {SC_SLOT(LevelNoticeChildren::kRow), notice, "Row"},
        {SC_SLOT(LevelNoticeRowChildren::kCaption), row, "Caption"},
        {SC_SLOT(LevelNoticeRowChildren::kLevel), row, "Level"},
    });
}

}  // namespace
}  // namespace sc::test
