/*
 * Compares the castle meter with positions worked out from the level itself. SetUp shows the panel
 * on a real stage and stores the gauge, the climbable height and the gauge's length in pixels,
 * which ExpectedY uses to turn a world height into a position on the gauge. The tests then read
 * the section marks and the knight's token back through Y and compare the two within half a unit.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "panels_fixture.h"
#include "stage/castle_factory.h"
#include "ui/ui_castle_meter_gauge.h"

namespace sc::test {

namespace {

// Stage 7: three sections, so two marks below the castle top.
class CastleMeterTest : public PanelsOnStage<7> {
  protected:
    void SetUp() override {
        PanelsOnStage<7>::SetUp();
        Show(MASTER_UI_PANEL::IN_GAME);
        gauge = PanelObject(MASTER_UI_PANEL::IN_GAME).GetComponentInChildren<UICastleMeterGauge>();
        ASSERT_NE(gauge, nullptr);
        ASSERT_NE(gauge->m_knightMarker, nullptr) << "the scene gives the gauge no knight token";
        // The floor is taken off because FillFor expects the height to climb, not the world
        // position of the top.
        top = Level().TopPositionY() - CastleFactory::kFloorHeight;
        height = RectTransform::Of(gauge->m_innerGauge->GetGameObject()).SizeDelta().y;
    }
    float Y(Image* image) { return RectTransform::Of(image->GetGameObject()).AnchoredPosition().y; }
    // Gauge positions are measured from its middle, so a fill of 0 maps to -height / 2, 0.5 to 0
    // and 1 to height / 2.
    float ExpectedY(float worldHeight) {
        return (UICastleMeterGauge::FillFor(worldHeight, top) - 0.5f) * height;
    }
    // The position is set again after the first frame, since a frame of play may move the knight;
    // the second frame then starts from the wanted height. His x and z are those he had on entry.
    void PutKnightAt(float y) {
        Transform& knight = Knight().GetTransform();
        const glm::vec3 at = knight.Position();
        knight.SetPosition({at.x, y, at.z});
        engine.Tick(kFrame);
        knight.SetPosition({at.x, y, at.z});
        engine.Tick(kFrame);
    }

    UICastleMeterGauge* gauge = nullptr;
    float top = 0.0f;
    float height = 0.0f;
};

TEST_F(CastleMeterTest, EachSectionEndIsMarkedWhereTheKnightWillStandOnIt) {
    const std::vector<float>& tops = Level().SectionTopsY();
    ASSERT_EQ(Level().EnemyCount(), 3);
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_FLOAT_EQ(tops.back(), Level().TopPositionY());
    const std::vector<Image*> marks = gauge->Marks();
    // The last section top equals the castle top, so three sections give two marks, and marks[i]
    // pairs with tops[i].
    ASSERT_EQ(marks.size(), 2u) << "the castle top is the end of the gauge, not a mark";
    for (std::size_t i = 0; i < marks.size(); ++i) {
        EXPECT_NEAR(Y(marks[i]), ExpectedY(tops[i]), 0.5f) << "mark " << i;
        EXPECT_GT(Y(marks[i]), -height / 2) << "above the gauge's bottom";
        EXPECT_LT(Y(marks[i]), height / 2) << "below the gauge's top";
    }
    EXPECT_LT(Y(marks[0]), Y(marks[1]));
}

TEST_F(CastleMeterTest, TheKnightsTokenRidesAtHisHeightAndMarksTurnGoldAsEnemiesFall) {
    const std::vector<Image*> marks = gauge->Marks();
    EXPECT_EQ(marks[0]->color, gauge->m_markColor);
    // A ladder index of 1 means one section is behind him, so only mark 0 changes colour. This is
    // checked before he is moved, because standing on a foothold would change the progress too.
    Knight().SetLadderForTest(1, Knight().IsRightSide());
    engine.Tick(kFrame);
    EXPECT_EQ(marks[0]->color, gauge->m_markPassedColor);
    EXPECT_EQ(marks[1]->color, gauge->m_markColor);
    // Standing on a foothold takes it, as in play.
    const std::vector<float>& tops = Level().SectionTopsY();
    for (float y : {CastleFactory::kFloorHeight, tops[0], (tops[0] + tops[1]) / 2, tops[2]}) {
        PutKnightAt(y);
        EXPECT_NEAR(Y(gauge->m_knightMarker), ExpectedY(y), 0.5f) << "knight at " << y;
    }
    // Ten units above the top would put the fill over 1; the token must stop at the gauge's end,
    // height / 2.
    PutKnightAt(tops[2] + 10.0f);
    EXPECT_NEAR(Y(gauge->m_knightMarker), height / 2, 0.5f) << "the token stays on the gauge";
}

TEST_F(CastleMeterTest, ShowingThePanelAgainKeepsOneMarkPerSection) {
    PanelObject(MASTER_UI_PANEL::IN_GAME).SetActive(false);
    engine.Tick(kFrame);
    Show(MASTER_UI_PANEL::IN_GAME);
    EXPECT_EQ(gauge->Marks().size(), 2u);
    int shown = 0;
    // Marks() alone would not reveal old marks left visible under the gauge, so the active
    // children whose names begin with the prefix are counted as well.
    for (Transform* child : gauge->GetTransform().Children())
        if (child->GetGameObject().Name().rfind("SectionMark", 0) == 0 &&
            child->GetGameObject().ActiveSelf())
            ++shown;
    EXPECT_EQ(shown, 2);
}

}  // namespace

}  // namespace sc::test
