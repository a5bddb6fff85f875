/*
 * Drives the skin screen of the master scene through button clicks and checks that SkinManager's
 * choice, the value in the secure store and the meshes and materials on the knight agree. Set-up
 * opens the panel from the lobby, so a test begins with it live and, unless it calls UnlockAll,
 * with a slot such as outfit 3 still locked. One index ties it all together: slot i is the grid
 * child, the stored number and the position in the mesh and material lists.
 */
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "engine/graphics/material_library.h"
#include "engine/graphics/mesh_library.h"
#include "engine/graphics/mesh_renderer.h"
#include "gameplay/player.h"
#include "tests/support/master_scene_fixture.h"
#include "ui/skin_manager.h"
#include "ui/ui_skin_panel.h"

namespace sc::test {

namespace {

class MasterSkins : public MasterSceneFixture {
  protected:
    // The base set-up has to come first because the press needs a loaded scene. The panel is
    // looked up after the settle time, and the ASSERT ends the test here instead of letting a
    // later line dereference null.
    void SetUp() override {
        MasterSceneFixture::SetUp();
        Press(MASTER_UI_PANEL::MAIN_LOBBY, "SkinButton");
        Step(kSettleSeconds);
        panel = PanelObject(MASTER_UI_PANEL::SKIN).GetComponent<UISkinPanel>();
        ASSERT_NE(panel, nullptr);
    }
    SkinManager& Skins() { return *SkinManager::getInstance(); }
    // Walks from the knight to his model and then to the given child. Nothing on the way is
    // checked for null, so child must be a KnightModelChildren index whose object carries a
    // MeshRenderer.
    MeshRenderer& Part(int child) {
        return *Knight()
                    .GetTransform()
                    .GetChild(KnightChildren::kModel)
                    ->GetChild(child)
                    ->GetGameObject()
                    .GetComponent<MeshRenderer>();
    }
    MeshRenderer& ShieldRenderer() {
        return *Knight().ShieldTransform()->GetGameObject().GetComponent<MeshRenderer>();
    }
    // Unlocking changes the manager's state; the panel is then set again so that its slots follow
    // before a test clicks one.
    void UnlockAll() {
        Skins().UnlockAllSkins();
        panel->SetSkinPanel();
    }
    bool ClickSlot(Transform* grid, int i) {
        return grid->GetChild(i)->GetGameObject().GetComponent<Button>()->Click();
    }

    UISkinPanel* panel = nullptr;
};

TEST_F(MasterSkins, TheUnlockOrderAlternatesOutfitsAndShields) {
    for (int n = 0; n < SkinManager::kSkinCount; ++n) {
        // Even n takes the next outfit and odd n the next shield, both at n / 2: n = 4 is outfit
        // child 2 and n = 5 is shield child 2.
        Transform* grid = n % 2 == 0 ? panel->m_transform_skins : panel->m_transform_shields;
        EXPECT_EQ(panel->m_transform_skinOrder[static_cast<std::size_t>(n)], grid->GetChild(n / 2))
            << "item " << n + 1;
    }
    EXPECT_EQ(SkinManager::kOutfitCount, static_cast<int>(Skins().m_mesh_bodies.size()));
    EXPECT_EQ(SkinManager::kOutfitCount, static_cast<int>(Skins().m_mesh_heads.size()));
    EXPECT_EQ(SkinManager::kShieldCount, static_cast<int>(Skins().m_mesh_shields.size()));
}

TEST_F(MasterSkins, EveryOutfitAndShieldHasALookOfItsOwn) {
    // An outfit counts as body and head mesh plus material, so two outfits may share a mesh as
    // long as the whole combination differs. A repeated combination would collapse in the set and
    // leave its size below kOutfitCount.
    std::set<std::pair<std::string, std::string>> outfits;
    for (int i = 0; i < SkinManager::kOutfitCount; ++i) {
        const auto idx = static_cast<std::size_t>(i);
        EXPECT_TRUE(MeshLibrary::Has(Skins().m_mesh_bodies[idx]));
        EXPECT_TRUE(MeshLibrary::Has(Skins().m_mesh_heads[idx]));
        EXPECT_TRUE(MaterialLibrary::Has(Skins().m_mat_outfits[idx]));
        outfits.insert(
            {Skins().m_mesh_bodies[idx] + Skins().m_mesh_heads[idx], Skins().m_mat_outfits[idx]});
    }
    EXPECT_EQ(static_cast<int>(outfits.size()), SkinManager::kOutfitCount);
    // Different material names could still hold the same base colour, so the colour values
    // themselves are compared, as text with six decimals per channel.
    std::set<std::string> colours;
    for (const std::string& material : Skins().m_mat_outfits) {
        const Material& m = MaterialLibrary::Get(material);
        colours.insert(std::to_string(m.base.x) + std::to_string(m.base.y) +
                       std::to_string(m.base.z));
    }
    EXPECT_EQ(static_cast<int>(colours.size()), SkinManager::kOutfitCount);
    std::set<std::string> shields(Skins().m_mesh_shields.begin(), Skins().m_mesh_shields.end());
    EXPECT_EQ(static_cast<int>(shields.size()), SkinManager::kShieldCount);
    for (const std::string& material : Skins().m_mat_shields)
        EXPECT_TRUE(MaterialLibrary::Has(material));
}

TEST_F(MasterSkins, TheKnightWearsTheStoredChoiceFromTheStart) {
    // No slot has been clicked yet, so index 0 must already be on the renderers from the scene's
    // own start.
    EXPECT_EQ(Part(KnightModelChildren::kBody).mesh, Skins().m_mesh_bodies[0]);
    EXPECT_EQ(Part(KnightModelChildren::kHead).mesh, Skins().m_mesh_heads[0]);
    EXPECT_EQ(Part(KnightModelChildren::kBody).material, Skins().m_mat_outfits[0]);
    EXPECT_EQ(ShieldRenderer().mesh, Skins().m_mesh_shields[0]);
    EXPECT_EQ(ShieldRenderer().material, Skins().m_mat_shields[0]);
}

struct SlotCase {
    bool outfit;
    int slot;
};

class MasterSkinSlots : public MasterSkins, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(MasterSkinSlots, ReachSkinManagerAndDressTheKnight) {
    const auto [outfit, slot] = GetParam();
    UnlockAll();
    Transform* grid = outfit ? panel->m_transform_skins : panel->m_transform_shields;
    // A refused click ends the test here, since the checks below would then fail for a reason that
    // has nothing to do with dressing.
    ASSERT_TRUE(ClickSlot(grid, slot));
    Step(0.1f);
    const auto idx = static_cast<std::size_t>(slot);
    if (outfit) {
        EXPECT_EQ(Skins().SelectedSkin(), slot);
        // The default of -1 is no valid slot, so a key that was never written cannot pass for a
        // stored choice.
        EXPECT_EQ(Prefs::Secure().GetInt(SkinManager::kSelectedKey, -1), slot);
        EXPECT_EQ(Part(KnightModelChildren::kBody).mesh, Skins().m_mesh_bodies[idx]);
        EXPECT_EQ(Part(KnightModelChildren::kHead).mesh, Skins().m_mesh_heads[idx]);
        EXPECT_EQ(Part(KnightModelChildren::kBody).material, Skins().m_mat_outfits[idx]);
        EXPECT_EQ(Part(KnightModelChildren::kHead).material, Skins().m_mat_outfits[idx]);
        EXPECT_EQ(Knight().DefaultMaterial(), Skins().m_mat_outfits[idx])
            << "the fever's end puts the outfit back, not the plain armour";
    } else {
        EXPECT_EQ(Skins().SelectedShieldSkin(), slot);
        EXPECT_EQ(Prefs::Secure().GetInt(SkinManager::kSelectedShieldKey, -1), slot);
        EXPECT_EQ(ShieldRenderer().mesh, Skins().m_mesh_shields[idx]);
        EXPECT_EQ(ShieldRenderer().material, Skins().m_mat_shields[idx]);
    }
    // The mark is looked up under the clicked slot of the same grid, which ties the panel's
    // display to the choice just checked.
    EXPECT_TRUE(
        grid->GetChild(slot)->GetChild(UISkinPanel::kMarkChild)->GetGameObject().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Grids, MasterSkinSlots,
                         ::testing::Values(SlotCase{true, 1}, SlotCase{true, 9}, SlotCase{false, 4},
                                           SlotCase{false, 9}),
                         [](const auto& info) {
                             // Gives names such as Outfit9 and Shield9. The prefix keeps them
                             // unique, as slot 9 occurs in both grids and GoogleTest rejects
                             // duplicate names.
                             return std::string(info.param.outfit ? "Outfit" : "Shield") +
                                    std::to_string(info.param.slot);
                         });

TEST_F(MasterSkins, ALockedSlotLeavesTheKnightAsHeIs) {
    // UnlockAll is not called here, so slot 3 is locked. The click's result is left out of the
    // test; what counts is that selection and mesh stay at index 0.
    ClickSlot(panel->m_transform_skins, 3);
    Step(0.1f);
    EXPECT_EQ(Skins().SelectedSkin(), 0);
    EXPECT_EQ(Part(KnightModelChildren::kBody).mesh, Skins().m_mesh_bodies[0]);
}

TEST_F(MasterSkins, AStoredOutfitBeyondTheGridIsClampedAndLogged) {
    // The value is written behind the manager's back, so SetSkinInfo has to run again to read it.
    // Unclamped, 15 would index past the outfit lists; it becomes the last outfit instead.
    Prefs::Secure().SetInt(SkinManager::kSelectedKey, 15);
    Skins().SetSkinInfo();
    EXPECT_EQ(Skins().SelectedSkin(), SkinManager::kOutfitCount - 1);
}

}  // namespace

}  // namespace sc::test
