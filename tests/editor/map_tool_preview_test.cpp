/*
 * Plays edited levels in the editor's preview, where the Master scene runs beside the MapTool
 * scene, and checks the texts and layout of the tools around it. A test builds a level by clicks
 * and typing, enters with StartPreview, reads the master scene's panels by name, and leaves with
 * EndPreview or a button of the result card. Language and screen size outlive a test, so tests
 * that change them set English or 1080 x 1920 again. The result card is held by the editor's UI,
 * so it can still be asked once Master is gone.
 */
#include <memory>
#include <string>

#include "common/game_mgr.h"
#include "editor/map_tool_preview_result.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/platform/localization.h"
#include "engine/platform/prefs.h"
#include "engine/ui/image.h"
#include "flow/master_manager.h"
#include "flow/master_ui_manager.h"
#include "gameplay/player.h"
#include "stage/level_mgr.h"
#include "tests/editor/map_tool_fixture.h"
#include "tests/support/case_names.h"
#include "tests/support/language_param.h"
#include "ui/ui_ingame_panel.h"

namespace sc::test {

namespace {

// Differs from the 0 that the final check passes to GetInt as its fallback, so a lost key fails
// that check just as a changed amount does.
constexpr int kStoredCoins = 120;

// The editor with a stored player's progress, previewing a named level of four floors with a
// spear trap on floor 3.
class MapToolPreviewTest : public MapToolFixture {
  protected:
    // Writes straight to the secure prefs, under the keys GameMgr names. Call it before
    // StartPreview, so that the master scene loads with this progress already in place.
    void StoreProgress(int stage) {
        Prefs::Secure().SetInt(GameMgr::kStageKey, stage);
        Prefs::Secure().SetInt(GameMgr::kCoinKey, kStoredCoins);
    }
    // The right click is what turns floor 3 into the spear trap. The level's name is typed in the
    // save panel, which is then closed with SaveCancel: the name stays with the level all the
    // same, and the preview's caption shows it.
    void BuildNamedLevel() {
        BuildTower(4);
        ClickFloor(3, kRight);
        AddEnemy();
        Click("Save");
        Type("SaveLevelNameInput", "Stage_trip");
        Click("SaveCancel");
    }
    // Needs a level with a tower and an enemy, since the preview button waits for both. StepUntil
    // gives up silently after 5 seconds, so the assert is what reports a failed load. A failed
    // ASSERT returns from this helper only, and the calling test runs on.
    void StartPreview() {
        Click("PreviewPlay");
        StepUntil([&] { return ui->IsLoadDone(); }, 5.0f);
        Step(0.6f);
        ASSERT_TRUE(TolvekUtils::IsSceneLoaded("Master"));
    }
    // The button that slides the tools also ends the preview, so this one click both brings the
    // tools back and unloads Master. The 0.6 s give that time to finish before the assert.
    void EndPreview() {
        Click("ToolPanelToggle");
        Step(0.6f);
        ASSERT_FALSE(TolvekUtils::IsSceneLoaded("Master"));
    }
    // The stage line of one master panel ("MainLobby", "InGame").
    Transform& StageLine(const std::string& panel) {
        Transform* line = GameObject::Find("UI")->GetTransform().Find("Panels/" + panel + "/Stage");
        EXPECT_NE(line, nullptr) << panel;
        return *line;
    }
    Text& PartOf(Transform& line, const std::string& name) {
        return *line.Find(name)->GetGameObject().GetComponent<Text>();
    }
    bool PartShown(Transform& line, const std::string& name) {
        return line.Find(name)->GetGameObject().ActiveInHierarchy();
    }
    UiRect ScreenRectOf(Transform& t) { return RectTransform::Of(t.GetGameObject()).ScreenRect(); }
    // The comparisons are strict, so rectangles that only share an edge are apart: with a from x 0
    // to 10 and b from x 10 to 20, b.min.x < a.max.x is 10 < 10, which is false.
    static bool Overlap(const UiRect& a, const UiRect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    }
    // Looks the marker up afresh on each call, because it goes away with the master scene. Don't
    // keep the reference past EndPreview.
    SpriteRenderer& Alert() {
        Transform* markers =
            GameObject::Find("Cameras")->GetTransform().GetChild(CamerasChildren::kEdgeMarkers);
        return *markers->GetChild(EdgeMarkersChildren::kLeft)
                    ->GetGameObject()
                    .GetComponent<SpriteRenderer>();
    }
};

class PreviewOverLessonStage : public MapToolPreviewTest,
                               public ::testing::WithParamInterface<int> {};

}  // namespace

// Stage 1 holds the hold lesson's card, stage 2 its card and the arrow lesson, stage 150 the
// castle's second design: the preview of a designer who has reached any of them shows none of
// it, nor the stage, and leaves the progress as it was.
TEST_P(PreviewOverLessonStage, ShowsTheEditedLevelWithoutTheStoredStagesLessons) {
    // The parameter is the stored stage. Progress is written before the level is built and
    // previewed, and the same number is expected back at the end.
    StoreProgress(GetParam());
    BuildNamedLevel();
    StartPreview();
    Transform& lobbyLine = StageLine("MainLobby");
    EXPECT_TRUE(PartShown(lobbyLine, "PreviewCaption"));
    EXPECT_FALSE(PartShown(lobbyLine, "StageNumber"));
    EXPECT_FALSE(PartShown(lobbyLine, "StageCaption"));
    EXPECT_EQ(PartOf(lobbyLine, "PreviewCaption").text, "Preview: Stage_trip");
    EXPECT_EQ(LevelMgr::InLevelScene()->EnemyCount(), 1);
    ASSERT_NE(FloorAt(3), nullptr);
    EXPECT_EQ(FloorAt(3)->m_castleCategory, CASTLE_CATEGORY::SPEAR) << "the edited tower plays";
    EXPECT_EQ(LevelMgr::InLevelScene()->CastleDesignIdx(), 0) << "in the editor's design";
    // The occupy map would be loaded in place of the editor and lose the level.
    EXPECT_FALSE(Interactable("OccupyButton"));
    // Calls the manager directly, past the disabled button, so the refusal to leave for the occupy
    // map is checked in the manager as well. The editor scene must still be loaded afterwards.
    GameObject::Find("MasterManager")->GetComponent<MasterManager>()->ToOccupyScene();
    Step(0.1f);
    EXPECT_TRUE(TolvekUtils::IsSceneLoaded("MapTool"));

    Click("StartButton");
    // Waits a second past the popup delay, so a lesson card that was going to open would be up by
    // now. Checked any earlier, its absence would prove nothing.
    Step(UIIngamePanel::kPopupDelaySeconds + 1.0f);
    Transform* overlay = GameObject::Find("InGame")->GetTransform().Find("Tutorial");
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->GetChild(TutorialChildren::kCard)->GetGameObject().ActiveInHierarchy())
        << "no lesson card";
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f) << "the game runs on";
    auto* player = GameObject::Find("Player")->GetComponent<Player>();
    EXPECT_FALSE(player->IsRoutineRunning("TutorialArrowDistanceCheck")) << "no arrow lesson";
    EXPECT_EQ(PartOf(StageLine("InGame"), "PreviewCaption").text, "Preview: Stage_trip");

    // Whatever the end of the run, the preview pays nothing and moves no stage on.
    auto* master = GameObject::Find("MasterManager")->GetComponent<MasterManager>();
    // Calls the clear directly instead of playing to the top, then goes back through the lobby.
    // Each step is given time to finish, so any reward or stage advance would have reached the
    // prefs before they are read below.
    master->Clear();
    Step(1.0f);
    master->ReturnLobby();
    Step(MasterManager::kReturnSeconds + 0.5f);
    EndPreview();
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kStageKey, 0), GetParam());
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kCoinKey, 0), kStoredCoins);
}

INSTANTIATE_TEST_SUITE_P(Stages, PreviewOverLessonStage, ::testing::Values(1, 2, 150),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Gives the cases the names Stage1, Stage2 and Stage150.
                             const auto p = info.param;
                             return std::string("Stage" + std::to_string(p));
                         });

TEST_F(MapToolPreviewTest, AnUnnamedLevelIsPreviewedUnderThePreviewCaptionInTheLanguageShown) {
    BuildTower(4);
    AddEnemy();
    StartPreview();
    Text& caption = PartOf(StageLine("MainLobby"), "PreviewCaption");
    EXPECT_EQ(caption.text, "Preview");
    // No frame runs between the switch and the next check, so the caption has to change during the
    // call itself, not on a later tick.
    ASSERT_TRUE(Localization::SetCurrentLanguage("German"));
    EXPECT_EQ(caption.text, "Vorschau");
    Localization::SetCurrentLanguage("English");
}

// One screen size in pixels. The name becomes the suffix of the test's name, so it may hold only
// characters that GoogleTest accepts there.
struct PreviewScreen {
    const char* name;
    int width;
    int height;
};

class SlidAwayTools : public MapToolPreviewTest,
                      public ::testing::WithParamInterface<PreviewScreen> {
  protected:
    // The size is static state of Screen, so the usual one is set again before the base class
    // tears down.
    void TearDown() override {
        Screen::SetSize(1080, 1920);
        MapToolPreviewTest::TearDown();
    }
};

// On a short screen and a tall one, in the preview's lobby and in its play: the slide button,
// the coins and the stage line (naming a level too long for it) all stay in sight and apart.
TEST_P(SlidAwayTools, LeaveTheCoinsAndTheStageLineInSight) {
    // Fills the name up to the input's limit: "Stage_" takes 6 characters and wide W's the rest,
    // so a limit of 20 would give 14 of them. The limit must be at least 6, because the
    // subtraction is unsigned.
    const std::size_t longest = static_cast<std::size_t>(ui->m_saveLevelNameInput->characterLimit);
    const std::string longName = "Stage_" + std::string(longest - 6, 'W');
    BuildTower(4);
    AddEnemy();
    Click("Save");
    Type("SaveLevelNameInput", longName);
    Click("SaveCancel");
    // The size changes only after the level is built and named, and the frames that follow let the
    // layout settle before anything is measured.
    Screen::SetSize(GetParam().width, GetParam().height);
    Step(0.1f);
    const UiRect screen{
        {0.0f, 0.0f},
        {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)}};
    StartPreview();
    Transform& toggle = GameObject::Find("ToolPanelToggle")->GetTransform();
    EXPECT_FALSE(ui->m_toolPanel->GetComponent<Image>()->IsActiveAndEnabled())
        << "the panel's backing is put away with it";
    // Screen rectangles are in pixels while kCollapsedDrop is in canvas units, so the ratio of the
    // parent's two heights converts between them. A canvas 1920 units high drawn over 2520 pixels
    // would give 1.3125 pixels per unit. Y grows upwards, so the collapsed panel's lower edge lies
    // that drop below screen.max.y.
    RectTransform& canvas = *RectTransform::Of(*ui->m_toolPanel).ParentRect();
    const float unit = canvas.ScreenRect().Size().y / canvas.LocalRect().Size().y;
    EXPECT_NEAR(ScreenRectOf(ui->m_toolPanel->GetTransform()).min.y,
                screen.max.y - MapToolUI::kCollapsedDrop * unit, 1.0f)
        << "only the row of the slide button hangs into the screen";
    auto inSight = [&](const UiRect& r) {
        return r.min.x >= screen.min.x && r.max.x <= screen.max.x && r.min.y >= screen.min.y &&
               r.max.y <= screen.max.y;
    };
    EXPECT_TRUE(inSight(ScreenRectOf(toggle))) << "the way back stays in sight";
    // A copy measured in the lobby, which is compared again below with the stage line shown during
    // play.
    UiRect coins = ScreenRectOf(GameObject::Find("CoinCounter")->GetTransform());
    EXPECT_FALSE(Overlap(ScreenRectOf(toggle), coins));
    EXPECT_FALSE(Overlap(ScreenRectOf(toggle), ScreenRectOf(StageLine("MainLobby"))));

    Click("StartButton");
    Step(1.5f);
    Transform& line = StageLine("InGame");
    ASSERT_TRUE(line.GetGameObject().ActiveInHierarchy());
    EXPECT_NEAR(ScreenRectOf(line).Center().x, screen.Center().x, 1.0f) << "centred";
    for (const UiRect& other : {ScreenRectOf(toggle), coins})
        EXPECT_FALSE(Overlap(other, ScreenRectOf(line)));
    Text& caption = PartOf(line, "PreviewCaption");
    EXPECT_TRUE(inSight(ScreenRectOf(caption.GetTransform())));
    EXPECT_FALSE(Overlap(ScreenRectOf(toggle), ScreenRectOf(caption.GetTransform())));
    EXPECT_TRUE(caption.FitsAt(caption.FittedFontSize())) << caption.text;
    // The W's show that part of the name survived the cut, and the ellipsis below shows that it
    // was cut. Checking that the caption fits would not be enough, since an empty text fits too.
    EXPECT_NE(caption.text.find("Preview: Stage_WWW"), std::string::npos) << caption.text;
    EXPECT_NE(caption.text.find("\u2026"), std::string::npos) << "a cut name ends in an ellipsis";

    EndPreview();
    EXPECT_TRUE(ui->m_toolPanel->GetComponent<Image>()->IsActiveAndEnabled());
    EXPECT_NEAR(ScreenRectOf(*ui->m_toolPanel->GetTransform().Parent()).max.y,
                ScreenRectOf(ui->m_toolPanel->GetTransform()).max.y, 1.0f)
        << "open, the tools reach the top of the screen";
}

INSTANTIATE_TEST_SUITE_P(Screens, SlidAwayTools,
                         ::testing::Values(PreviewScreen{"Phone9x16", 1080, 1920},
                                           PreviewScreen{"Phone9x21", 1080, 2520}),
                         [](const auto& info) { return std::string(info.param.name); });

// The alert marker belongs to the master scene's camera rig: the preview's enemy winds it up as
// in the game, and ending the preview, played or not, asks for no marker that is going away.
TEST_F(MapToolPreviewTest, TheWindUpAlertShowsInThePreviewAndEndingItLooksForNone) {
    // Capturing starts before the first preview, so the count at the end covers both exits: one
    // from the lobby without playing, one in the middle of a run.
    LogCapture log;
    BuildTower(4);
    AddEnemy();
    StartPreview();
    EndPreview();
    StartPreview();
    Click("StartButton");
    // The marker has no width until the archer winds up. The limit is generous because the first
    // shot of a run comes after a random wait.
    StepUntil([&] { return Alert().GetTransform().LocalScale().x > 0.0f; }, 6.0f);
    EXPECT_GT(Alert().GetTransform().LocalScale().x, 0.0f) << "the wind-up alert grows";
    EXPECT_EQ(Alert().color.x, 1.0f) << "in red";
    EndPreview();
    EXPECT_EQ(log.Count("no alert sprite"), 0);
}

TEST_F(MapToolFixture, TheStatusLineSaysWhyPreviewAndSaveWaitUntilTheyCanGo) {
    // One frame lets the editor work out its note before the strip is read.
    engine.Tick(kFrame);
    EXPECT_TRUE(Shown("StatusStrip"));
    EXPECT_EQ(Status().Message(), "To preview or save, build a tower and add an enemy");
    BuildTower(4);
    EXPECT_FALSE(Interactable("Save"));
    EXPECT_EQ(Status().Message(), "To preview or save, add an enemy");
    AddEnemy();
    EXPECT_TRUE(Interactable("Save"));
    EXPECT_FALSE(Shown("StatusStrip")) << "the note goes once the level can be saved";

    Click("SetPattern");
    Click("Record");
    engine.Tick(kFrame);
    EXPECT_EQ(Status().Message(), "To preview or save, stop the recording");
    Click("Record");
    engine.Tick(kFrame);
    EXPECT_FALSE(Shown("StatusStrip"));

    // A message that comes later is shown over the note, and the note's change brings it back.
    Click("Delete");
    Step(0.05f);
    EXPECT_EQ(Status().Message(), "To preview or save, add an enemy");
    // 41 is one more than the tallest tower allowed. The refusal leaves the tower of 4 standing,
    // so the only thing still missing from the level is the enemy.
    Type("TowerHeightInput", "41");
    Click("HeightConfirm");
    EXPECT_EQ(Status().Message(), "A tower has 1 to 40 floors");
    // With the enemy back the level can be saved and the note has nothing left to say. Clearing
    // the note must not clear the refusal shown over it.
    AddEnemy();
    EXPECT_EQ(Status().Message(), "A tower has 1 to 40 floors") << "nothing hides the message";
}

TEST_F(MapToolFixture, TheSlideButtonSitsRightUnderTheLastRowOfTools) {
    const UiRect toggle = RectTransform::Of(*GameObject::Find("ToolPanelToggle")).ScreenRect();
    const UiRect save = RectTransform::Of(*GameObject::Find("Save")).ScreenRect();
    const UiRect preview = RectTransform::Of(*GameObject::Find("PreviewPlay")).ScreenRect();
    // Y grows upwards and the preview row lies above the save row, so this is the space between
    // two rows of tools. The slide button may sit at most that far below Save, plus a pixel for
    // rounding: with a gap of 12, anything from 0 to 13 passes.
    const float rowGap = preview.min.y - save.max.y;
    EXPECT_LE(save.min.y - toggle.max.y, rowGap + 1.0f) << "no empty band above the button";
    EXPECT_GE(save.min.y - toggle.max.y, 0.0f);
    const UiRect panel = RectTransform::Of(*ui->m_toolPanel).ScreenRect();
    EXPECT_GE(toggle.min.y, panel.min.y) << "the button stays on the panel";
    EXPECT_NEAR(panel.max.y, 1920.0f, 1.0f) << "the panel reaches the top of the screen";

    // The pattern panel, recording, stands above the button.
    BuildTower(4);
    AddEnemy();
    Click("SetPattern");
    Click("Record");
    const UiRect pattern = RectTransform::Of(*ui->m_enemyPatternPanel).ScreenRect();
    EXPECT_GT(pattern.min.y, toggle.max.y);
    EXPECT_LE(pattern.max.y, 1920.0f);
    EXPECT_GT(RectTransform::Of(*ui->m_FireButton).ScreenRect().min.y, toggle.max.y);
}

namespace {

class MapToolTextFit : public MapToolLanguageTest {};

}  // namespace

// Every keyed text of the editor, the save panel's name rule among them, in the window's fonts.
TEST_P(MapToolTextFit, EveryEditorTextFitsItsBox) {
    // A false return is accepted for English alone. For any other language it means the switch
    // failed, and the loop would measure the wrong texts.
    ASSERT_TRUE(Localization::SetCurrentLanguage(GetParam()) || GetParam() == "English");
    int checked = 0;
    int ruleLines = 0;
    // The name rule's lines have to turn up here although the test opens no panel, and the count
    // of two at the end depends on it.
    for (Text* text : GameObject::Find("MapToolCanvas")->GetComponentsInChildren<Text>(true)) {
        if (text->localizationKey.empty()) continue;
        // Puts the plain translation in place of whatever the editor last wrote there, so the test
        // measures the same words whatever state the editor is in.
        text->text = Localization::Translate(text->localizationKey);
        EXPECT_TRUE(text->FitsAt(text->FittedFontSize()))
            << text->GetGameObject().Name() << " \"" << text->text << "\"";
        ++checked;
        const std::string& name = text->GetGameObject().Name();
        if (name != "NameHint" && name != "NameChars") continue;
        ++ruleLines;
        // FittedFontSize may shrink a text to make it fit, so fitting alone could hide a line too
        // small to read. The two rule lines therefore get a lower bound as well.
        EXPECT_GE(text->FittedFontSize(), 20.0f) << text->text << " is too small to read";
    }
    // Without these counts the test would pass if the loop found no keyed texts, or if the rule's
    // objects were renamed and so skipped.
    EXPECT_GT(checked, 20);
    EXPECT_EQ(ruleLines, 2) << "the name rule's two lines";
}

INSTANTIATE_TEST_SUITE_P(Languages, MapToolTextFit, ::testing::ValuesIn(Localization::Languages()),
                         LanguageTestName);

}  // namespace sc::test

namespace sc::test {

namespace {

// The preview's run played to its end: the card over the stage says how it ended.
class MapToolPreviewEnd : public MapToolPreviewTest {
  protected:
    MapToolPreviewResult& Result() { return *ui->m_previewResult; }
    std::string ResultText(const std::string& part) {
        return GameObject::Find("PreviewResult")
            ->GetTransform()
            .Find("Window/" + part)
            ->GetGameObject()
            .GetComponent<Text>()
            ->text;
    }
    // The knight climbs without ever raising his shield until the run ends.
    void ClimbUntilTheRunEnds() {
        Click("StartButton");
        // Holding Space is what makes the knight climb. The key must go up again afterwards, or it
        // would stay held in whatever the test does next. StepUntil returns quietly after 30
        // seconds, so callers assert that the card is shown.
        Input().QueueEvent(InputEvent::KeyDown(Key::Space));
        StepUntil([&] { return Result().IsShown(); }, 30.0f);
        Input().QueueEvent(InputEvent::KeyUp(Key::Space));
        engine.Tick(kFrame);
    }
    // Counts every child of Flying, inactive ones included.
    int ShotsInFlight() { return GameObject::Find("Flying")->GetTransform().ChildCount(); }
};

}  // namespace

TEST_F(MapToolPreviewEnd, ADeathSaysWhatKilledTheKnightOnWhichFloorAndOffersTwoWaysOn) {
    BuildTower(6);
    AddEnemy();
    StartPreview();
    ClimbUntilTheRunEnds();
    ASSERT_TRUE(Result().IsShown()) << "the run never ended";
    EXPECT_FALSE(Result().ShownOutcome().bCleared);
    EXPECT_EQ(ResultText("Title"), "The knight died");
    // rfind with position 0 can match only at the very start, so a result of 0 means the text
    // begins with this prefix. The floor is left open here and read from the outcome below.
    EXPECT_EQ(ResultText("Detail").rfind("Arrow, floor ", 0), 0u) << ResultText("Detail");
    const int floor = Result().ShownOutcome().iFloor;
    EXPECT_GE(floor, 1);
    EXPECT_LE(floor, 6);
    // The card covers the stage: the archer fires no more at the body.
    Step(1.0f);
    // The count is taken a second after the death, so a shot already on its way out is part of it.
    // The next 4 seconds give the archer ample time to fire again if it still could.
    const int flying = ShotsInFlight();
    Step(4.0f);
    EXPECT_LE(ShotsInFlight(), flying);
    // The card is already up when the language changes, so its text has to be made again from the
    // outcome, with the same floor number.
    ASSERT_TRUE(Localization::SetCurrentLanguage("German"));
    EXPECT_EQ(ResultText("Detail"), "Pfeil, Stockwerk " + std::to_string(floor));
    Localization::SetCurrentLanguage("English");

    Click("PlayAgain");
    StepUntil([&] { return ui->IsLoadDone(); }, 5.0f);
    Step(0.5f);
    EXPECT_FALSE(Result().IsShown());
    auto* panels = GameObject::Find("UI")->GetComponent<MasterUIManager>();
    EXPECT_EQ(panels->CurrentPanel(), MASTER_UI_PANEL::IN_GAME) << "straight into play";
    EXPECT_FALSE(GameObject::Find("Player")->GetComponent<Player>()->IsDead());
    // The tower was built 6 floors high, so index 7 is the foothold that tops it. Finding it there
    // shows that the replay uses the edited level.
    EXPECT_EQ(FloorAt(7)->m_castleCategory, CASTLE_CATEGORY::FOOTHOLD) << "the same tower";

    // Holds the key here instead of calling ClimbUntilTheRunEnds, because that helper first clicks
    // StartButton in the lobby, and playing again skips the lobby.
    Input().QueueEvent(InputEvent::KeyDown(Key::Space));
    StepUntil([&] { return Result().IsShown(); }, 30.0f);
    Input().QueueEvent(InputEvent::KeyUp(Key::Space));
    ASSERT_TRUE(Result().IsShown());
    // The card's own way out must do all that the slide button does: unload Master, open the tools
    // and end play.
    Click("BackToEditor");
    Step(0.6f);
    EXPECT_FALSE(TolvekUtils::IsSceneLoaded("Master"));
    EXPECT_FALSE(Result().IsShown());
    EXPECT_TRUE(ui->IsToolPanelExpanded());
    EXPECT_FALSE(ui->IsNowPlay());
}

TEST_F(MapToolPreviewEnd, AClearSaysSoAndLeavesTheToolsWhereTheyWere) {
    BuildTower(3);
    AddEnemy();
    // A silent archer: nothing stops the climb.
    LevelDataMgr::getInstance()->SetEnemyFirePattern({EnemyData::kOutOfAmmo});
    StartPreview();
    ClimbUntilTheRunEnds();
    ASSERT_TRUE(Result().IsShown());
    EXPECT_TRUE(Result().ShownOutcome().bCleared);
    EXPECT_EQ(ResultText("Title"), "Cleared!");
    EXPECT_EQ(ResultText("Detail"), "The knight took the top.");
    // "Show tools" ends the preview under the card too, and takes the card away.
    EndPreview();
    EXPECT_FALSE(Result().IsShown());
}

}  // namespace sc::test
