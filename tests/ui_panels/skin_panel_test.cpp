/*
 * Drives the skin panel through its two select calls and reads the outcome from the slots' mark
 * and lock children, the SkinManager singleton and the secure preferences. The fixture builds and
 * shows the panel before each test, so a test begins with the state of a fresh store. A refused
 * slot must write no key, while an accepted one has to outlive a reopened store.
 */
#include <gtest/gtest.h>

#include "panels_fixture.h"
#include "ui/ui_skin_panel.h"

namespace sc::test {

namespace {

class SkinPanelTest : public PanelsFixture<> {
  protected:
    void SetUp() override {
        PanelsFixture<>::SetUp();
        panel = &PanelBuilders::BuildSkinPanel(PanelTransform(MASTER_UI_PANEL::SKIN));
        Show(MASTER_UI_PANEL::SKIN);
    }
    Transform* Outfit(int i) { return panel->m_transform_skins->GetChild(i); }
    Transform* Shield(int i) { return panel->m_transform_shields->GetChild(i); }
    static bool Marked(Transform* slot) {
        return slot->GetChild(UISkinPanel::kMarkChild)->GetGameObject().ActiveSelf();
    }
    static bool Locked(Transform* slot) {
        return slot->GetChild(UISkinPanel::kLockChild)->GetGameObject().ActiveSelf();
    }

    UISkinPanel* panel = nullptr;
};

TEST_F(SkinPanelTest, AFreshInstallUnlocksTheFirstTwoItemsAndMarksOutfitAndShieldZero) {
    // This array follows the unlock order across outfits and shields, so its index is not a slot
    // number of either kind.
    for (int i = 0; i < SkinManager::kSkinCount; ++i)
        EXPECT_EQ(Locked(panel->m_transform_skinOrder[i]), i >= 2) << "item " << i + 1;
    EXPECT_TRUE(Marked(Outfit(0)));
    EXPECT_TRUE(Marked(Shield(0)));
    EXPECT_FALSE(Marked(Outfit(1)));
}

TEST_F(SkinPanelTest, ALockedSlotChangesNothingAndStoresNothing) {
    // Outfit 1 is item 3, still locked while two items are open.
    panel->SelectSkin(1);
    panel->SelectShieldSkin(3);
    EXPECT_FALSE(Prefs::Secure().HasKey("SelectedSkin"));
    EXPECT_FALSE(Prefs::Secure().HasKey("SelectedShieldSkin"));
    EXPECT_TRUE(Marked(Outfit(0)));
    EXPECT_FALSE(Marked(Outfit(1)));
    EXPECT_EQ(SkinManager::getInstance()->SelectedSkin(), 0);
}

TEST_F(SkinPanelTest, ASlotThatDoesNotExistIsRefused) {
    panel->SelectSkin(40);
    panel->SelectShieldSkin(-1);
    EXPECT_FALSE(Prefs::Secure().HasKey("SelectedSkin"));
    EXPECT_FALSE(Prefs::Secure().HasKey("SelectedShieldSkin"));
}

TEST_F(SkinPanelTest, AnUnlockedSelectionMovesTheMarksAndSurvivesARestart) {
    SkinManager& skins = *SkinManager::getInstance();
    skins.UnlockNewSkin();  // item 3: outfit 1
    skins.UnlockNewSkin();  // item 4: shield 1
    // The unlocks went straight to the manager, so the panel is set again before its locks are
    // read.
    panel->SetSkinPanel();
    EXPECT_FALSE(Locked(Outfit(1)));
    panel->SelectSkin(1);
    panel->SelectShieldSkin(1);
    EXPECT_TRUE(Marked(Outfit(1)));
    EXPECT_FALSE(Marked(Outfit(0)));
    EXPECT_TRUE(Marked(Shield(1)));

    Prefs::Close();
    Prefs::Open(dataDir);
    // The manager is the same object as before the reopening, so it must take its state from the
    // store again. The 4 is the two items open at first plus two unlocks.
    skins.SetSkinInfo();
    EXPECT_EQ(skins.UnlockedSkin(), 4);
    EXPECT_EQ(skins.SelectedSkin(), 1);
    EXPECT_EQ(skins.SelectedShieldSkin(), 1);
    EXPECT_EQ(Prefs::Secure().GetInt("SelectedSkin", 0), 1);
    EXPECT_EQ(Prefs::Secure().GetInt("SelectedShieldSkin", 0), 1);
}

}  // namespace

}  // namespace sc::test
