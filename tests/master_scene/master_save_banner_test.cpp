/*
 * Checks the banner that tells the player when progress cannot be saved. The fixture places a
 * fault layer under the save database and can refuse writable opens or make writes fail, so both a
 * read-only folder and a full disk can be played through in the real scene. The tests then compare
 * the banner's key and wording, and confirm that the game keeps its coins and stage.
 */
#include <gtest/gtest.h>

#include "engine/platform/localization.h"
#include "engine/ui/text.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/master_scene_fixture.h"
#include "ui/ui_save_banner.h"

namespace sc::test {
namespace {

class MasterSaveBannerTest : public MasterSceneFixture {
  protected:
    // The order matters. The coins are stored while writing still works, the database is closed,
    // and the refusal is set before it is opened again, since it acts on opening. Set earlier, it
    // could keep the 250 coins from being stored.
    void BeforeMasterLoads() override {
        FaultVfs::Install();
        FaultVfs::Reset();
        MasterSceneFixture::BeforeMasterLoads();
        Prefs::Secure().SetInt("Coin", 250);
        // Opened again so that the database goes through the fault layer.
        Prefs::Close();
        FaultVfs::RefuseWritableOpens(readOnlyFolder);
        Prefs::Open(dataDir);
    }
    // Clears the faults once the scene is down, so that they do not carry over into the next test.
    void TearDown() override {
        MasterSceneFixture::TearDown();
        FaultVfs::Reset();
    }
    UISaveBanner& Banner() {
        GameObject* root = GameObject::Find("SaveBanner");
        // A fatal ASSERT cannot be used here, because it returns without a value and this method
        // returns a reference.
        EXPECT_NE(root, nullptr) << "the master scene builds the save banner";
        return *root->GetComponent<UISaveBanner>();
    }
    bool readOnlyFolder = false;
};

TEST_F(MasterSaveBannerTest, AFullDiskDuringPlayBringsUpTheBannerAtOnce) {
    Step(0.2f);
    EXPECT_FALSE(Banner().IsShown());
    // The database was opened normally, so it is the write caused by AddCoin that fails. The coins
    // in memory still rise from 250 to 260.
    FaultVfs::FailWrites(true);
    GameMgr::getInstance()->AddCoin(10);
    Step(0.1f);
    ASSERT_TRUE(Banner().IsShown());
    EXPECT_EQ(Banner().m_label->localizationKey, "UISaveWriteFailed");
    EXPECT_EQ(Banner().m_label->text, Localization::Translate("UISaveWriteFailed"));
    EXPECT_EQ(GameMgr::getInstance()->CurrentCoin(), 260) << "play goes on with the coins";
}

class MasterReadOnlyBannerTest : public MasterSaveBannerTest {
  protected:
    void SetUp() override {
        // Must come before the base's SetUp, which leads to BeforeMasterLoads, where the flag is
        // read.
        readOnlyFolder = true;
        MasterSaveBannerTest::SetUp();
    }
};

TEST_F(MasterReadOnlyBannerTest, AFolderThatCannotBeWrittenShowsTheSavedProgressAndTheBanner) {
    Step(0.2f);
    ASSERT_TRUE(Banner().IsShown());
    EXPECT_EQ(Banner().m_label->localizationKey, "UISaveCannotWrite");
    EXPECT_EQ(GameMgr::getInstance()->CurrentStage(), stage) << "the stored stage, not stage 1";
    EXPECT_EQ(GameMgr::getInstance()->CurrentCoin(), 250);
    Localization::SetCurrentLanguage("Japanese");
    Step(0.1f);
    EXPECT_EQ(Banner().m_label->text, Localization::Translate("UISaveCannotWrite"));
    // The comparison above would also hold if Translate handed back the key itself, so this one
    // makes sure that a real wording exists.
    EXPECT_NE(Banner().m_label->text, "UISaveCannotWrite") << "the table has the line";
}

// The line stays one line inside the strip in every language, for every reason.
TEST_F(MasterSaveBannerTest, EveryLineFitsTheStripInEveryLanguage) {
    Step(0.1f);
    Text& label = *Banner().m_label;
    for (const std::string& language : Localization::Languages()) {
        Localization::SetCurrentLanguage(language);
        for (const char* key : {"UISaveOtherCopy", "UISaveCannotWrite", "UISaveWriteFailed"}) {
            // Writes each wording straight into the label, so the three reasons can be measured
            // without causing the fault behind each.
            label.text = Localization::Translate(key);
            ASSERT_NE(label.text, key) << language;
            EXPECT_TRUE(label.FitsAt(label.FittedFontSize())) << language << ": " << label.text;
            EXPECT_EQ(label.LineCount(), 1) << language << ": " << label.text;
        }
    }
}

}  // namespace
}  // namespace sc::test
