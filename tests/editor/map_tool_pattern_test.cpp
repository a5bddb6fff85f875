#include <set>
#include <string>
#include <vector>

#include "common/child_slots.h"
#include "engine/core/time.h"
#include "tests/editor/map_tool_fixture.h"

namespace sc::test {

namespace {

constexpr glm::vec4 kRed{0.85f, 0.12f, 0.12f, 1.0f};
constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

class PatternRecordingTest : public MapToolFixture, public ::testing::WithParamInterface<bool> {
  protected:
    bool WithSpace() const { return GetParam(); }
    void SetUp() override {
        MapToolFixture::SetUp();
        BuildTower(5);
        AddEnemy();
        Click("SetPattern");
    }
    // A shot that lands `seconds` after the recording started: a click takes effect when the
    // button is released (its second frame), a key when it goes down (its first).
    void FireAt(float seconds) {
        const int target = static_cast<int>(seconds / kFrame + 0.5f);
        const int lead = WithSpace() ? 1 : 2;
        for (; frame_ < target - lead; ++frame_) engine.Tick(kFrame);
        if (WithSpace()) {
            Input().QueueEvent(InputEvent::KeyDown(Key::Space));
            engine.Tick(kFrame);
            Input().QueueEvent(InputEvent::KeyUp(Key::Space));
            engine.Tick(kFrame);
        } else {
            Click("FireButton");
        }
        frame_ += 2;
    }
    int frame_ = 0;  // frames since the recording started
    std::vector<std::string> ShownValues() {
        std::vector<std::string> values;
        for (Transform* entry : ui->m_FirePatternContent->GetTransform().Children())
            if (!entry->GetGameObject().IsDestroyed())
                values.push_back(
                    entry->GetGameObject().GetComponent<MapToolFirePattern>()->ValueLabel()->text);
        return values;
    }
};

}  // namespace

// Each value is the wind-up the enemy plays: the gap since the last tap (or the start) less the
// half second of the attack that follows every wind-up, so the shots keep the taps' rhythm.
TEST_P(PatternRecordingTest, TapsAtOneAndTwoAndAQuarterAndThreeRecordTheGapsLessTheAttack) {
    Click("Record");
    EXPECT_TRUE(Shown("FireButton"));
    FireAt(1.0f);
    FireAt(2.25f);
    FireAt(3.0f);
    EXPECT_FALSE(Interactable("Save")) << "no save while recording";
    Click("Record");
    EXPECT_EQ(StoredPattern(), (std::vector<float>{0.5f, 0.75f, 0.25f}));
    EXPECT_EQ(ShownValues(), (std::vector<std::string>{"0.5", "0.75", "0.25"}));
    EXPECT_EQ(GameObject::Find("PatternNote")->GetComponent<Text>()->text,
              "Wind-ups: each tap's gap less the 0.5 s attack");
    EXPECT_EQ(EnemyLabel().color, kBlack);
    EXPECT_FALSE(Shown("FireButton"));
}

INSTANTIATE_TEST_SUITE_P(FireButtonOrSpace, PatternRecordingTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Space" : "FireButton"; });

TEST_F(MapToolFixture, ARecordingWithoutTapsStoresAnEmptyPatternAndARedLabel) {
    BuildTower(5);
    AddEnemy();
    Click("SetPattern");
    Click("Record");
    Step(1.0f);
    Click("Record");
    EXPECT_TRUE(LevelDataMgr::getInstance()->GetEnemyData().has_value());
    EXPECT_TRUE(StoredPattern().empty());
    EXPECT_EQ(EnemyLabel().color, kRed);
}

TEST_F(MapToolFixture, ClosingThePanelEndsTheRecordingAndKeepsItsTaps) {
    BuildTower(5);
    AddEnemy();
    Click("SetPattern");
    Click("Record");
    Step(0.3f);
    Click("FireButton");
    Click("ClosePattern");
    EXPECT_FALSE(ui->IsNowRecordingPattern());
    EXPECT_FALSE(Shown("PatternPanel"));
    ASSERT_EQ(StoredPattern().size(), 1u);
    Click("SetPattern");
    EXPECT_EQ(ui->m_FirePatternContent->GetTransform().ChildCount(), 1);
}

TEST_F(MapToolFixture, ATypedValueReplacesItsEntryAndABadOneIsRefused) {
    BuildTower(5);
    AddEnemy();
    Click("SetPattern");
    Click("Record");
    for (int i = 0; i < 2; ++i) {
        Step(0.4f);
        Click("FireButton");
    }
    Click("Record");
    Transform* second = ui->m_FirePatternContent->GetTransform().GetChild(1);
    InputField* input =
        second->GetChild(PatternEntryChildren::kInput)->GetGameObject().GetComponent<InputField>();
    LogCapture log;
    for (const char* typed : {"-1", "2.5"}) {
        ClickAt(RectTransform::Of(input->GetGameObject()).ScreenRect().Center());
        input->OnTextInput(typed);
        input->Submit();
        engine.Tick(kFrame);
    }
    EXPECT_TRUE(log.Contains("\"-1\" is not a positive number of seconds"));
    EXPECT_FLOAT_EQ(StoredPattern().at(1), 2.5f);
    EXPECT_EQ(second->GetGameObject().GetComponent<MapToolFirePattern>()->ValueLabel()->text,
              "2.5");
}

}  // namespace sc::test

namespace sc::test {

TEST_F(MapToolFixture, TwoShotsInOneFrameStoreTheShortestWindUpAFileCanHold) {
    BuildTower(5);
    AddEnemy();
    Click("SetPattern");
    Click("Record");
    Step(0.5f);
    // The button's release and a tap of Space land in the same frame.
    const glm::vec2 fire = CentreOf("FireButton");
    Input().QueueEvent(InputEvent::PointerMove(fire));
    Input().QueueEvent(InputEvent::PointerDown(kLeft, fire));
    engine.Tick(kFrame);
    Input().QueueEvent(InputEvent::PointerUp(kLeft, fire));
    Input().QueueEvent(InputEvent::KeyDown(Key::Space));
    engine.Tick(kFrame);
    Click("Record");
    const std::vector<float> pattern = StoredPattern();
    ASSERT_EQ(pattern.size(), 2u);
    EXPECT_FLOAT_EQ(pattern[1], 0.01f);
    EXPECT_EQ(Status().Message(),
              "Shots come at least 0.51 s apart: that tap is played 0.51 s after the one before");
}

// The rhythm tapped is the rhythm played: in the preview the archer's shots leave as far apart
// as the taps were (the run's first shot comes after the game's own random wait).
TEST_F(MapToolFixture, ThePreviewPlaysTheShotsAsFarApartAsTheTaps) {
    BuildTower(8);
    AddEnemy();
    Click("SetPattern");
    Click("Record");
    for (float gap : {1.0f, 1.0f, 0.75f}) {
        Step(gap - 2.0f * kFrame);
        Click("FireButton");
    }
    Click("Record");
    Click("ClosePattern");
    Click("PreviewPlay");
    StepUntil([&] { return ui->IsLoadDone(); }, 5.0f);
    Step(0.6f);
    Click("StartButton");
    std::vector<double> launches;
    std::set<const GameObject*> flying;
    for (float t = 0.0f; t < 12.0f && launches.size() < 5; t += kFrame) {
        engine.Tick(kFrame);
        std::set<const GameObject*> now;
        for (Transform* shot : GameObject::Find("Flying")->GetTransform().Children())
            if (shot->GetGameObject().ActiveInHierarchy()) now.insert(&shot->GetGameObject());
        for (const GameObject* shot : now)
            if (!flying.count(shot)) launches.push_back(Time::Seconds());
        flying = now;
    }
    ASSERT_EQ(launches.size(), 5u);
    // After the first shot the pattern plays from its second value and repeats.
    const std::vector<double> tapped{1.0, 0.75, 1.0, 1.0};
    for (std::size_t i = 0; i < tapped.size(); ++i)
        EXPECT_NEAR(launches[i + 1] - launches[i], tapped[i], 2.5 * kFrame) << "gap " << i + 1;
}

}  // namespace sc::test
