/*
 * Opens the in-game panel on stage 1 and checks that each stage label found in its object tree
 * reads "1".
 */
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/master_fixture.h"
#include "ui/ui_stage.h"

namespace sc::test {

namespace {

class UIStageTest : public MasterFixture {
  protected:
    // Visits the parent before its children and adds matches to whatever out already holds.
    void StageLabels(Transform& t, std::vector<UIStage*>& out) {
        if (auto* stage = t.GetGameObject().GetComponent<UIStage>()) out.push_back(stage);
        for (Transform* child : t.Children()) StageLabels(*child, out);
    }
};

TEST_F(UIStageTest, StageOneShowsTheLabelOne) {
    Game().SetStage(1);
    ui->ChangePanel(MASTER_UI_PANEL::IN_GAME);
    Step(1.5f);
    std::vector<UIStage*> labels;
    StageLabels(PanelObject(MASTER_UI_PANEL::IN_GAME).GetTransform(), labels);
    for (UIStage* stage : labels) {
        ASSERT_NE(stage->m_textStage, nullptr);
        EXPECT_EQ(stage->m_textStage->text, "1");
    }
    // Keeps the loop from passing with no labels.
    EXPECT_FALSE(labels.empty());
}

}  // namespace

}  // namespace sc::test
