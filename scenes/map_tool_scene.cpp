/*
 * Builds the level editor's scene in code: a camera, a light object and one screen canvas with a
 * sliding tool panel, modal windows and two text strips. Build adds the MapToolUI first and passes
 * it to the panel builders, which store pointers to the controls the editor must reach later and
 * give the buttons handlers that call back into it. Those handlers hold the component by
 * reference, so it must live as long as the buttons under its canvas. Later siblings are drawn
 * over earlier ones, which makes the order of the builder calls part of the layout.
 */
#include "scenes/map_tool_scene.h"

#include <tuple>

#include "editor/map_tool_preview_result.h"
#include "editor/map_tool_status_line.h"
#include "editor/map_tool_ui.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "scenes/map_tool_templates.h"
#include "scenes/ui_templates.h"
#include "ui/ui_localizer.h"

namespace sc {

namespace {

using MapToolTemplates::MakeDropdown;
using MapToolTemplates::MakeInput;
using UiTemplates::Box;
using UiTemplates::Label;
using UiTemplates::Picture;

constexpr int kCanvasSortingOrder = 10;
// Opaque: the sky's clouds drift behind the panel and would show through as stray shapes.
constexpr glm::vec4 kToolPanelColor{0.10f, 0.11f, 0.18f, 1.0f};
constexpr glm::vec4 kPatternPanelColor{0.16f, 0.17f, 0.26f, 0.96f};
constexpr glm::vec4 kWindowColor{0.06f, 0.06f, 0.10f, 0.9f};
constexpr glm::vec4 kButton{0.96f, 0.72f, 0.20f, 1.0f};
constexpr glm::vec4 kPlayButton{0.36f, 0.78f, 0.36f, 1.0f};
constexpr glm::vec4 kPlainButton{0.80f, 0.82f, 0.88f, 1.0f};
constexpr glm::vec4 kFireButton{0.90f, 0.30f, 0.25f, 1.0f};
// BuildToolPanel derives its layout row from this height: -765 / 2 = -382.5 from the centre is the
// bottom edge, so a child's y reads as its height above that edge. The title at y 705, 70 high,
// thus ends at 740, 25 units below the panel's top.
constexpr glm::vec2 kToolPanelSize{1080.0f, 765.0f};
// Wraps the shared button builder and recolours the caption dark, so that it reads on the bright
// fills used here. If the button has no Text below it, the recolouring is skipped and the button
// is returned as built.
Button& ToolButton(Transform& parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                   const std::string& key, glm::vec4 color, std::function<void()> onClick) {
    Button& button =
        UiTemplates::MakeButton(parent, name, at, size, key, color, std::move(onClick));
    if (Text* label = button.GetGameObject().GetComponentInChildren<Text>(true))
        label->color = {0.08f, 0.08f, 0.12f, 1.0f};
    return button;
}

// A list window that clips its content; the content hangs from its top-left corner.
RectTransform& ListWindow(Transform& parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                          const std::string& contentName, float contentWidth) {
    // The window carries the mask and the scroll component while the content is a separate child,
    // so scrolling moves the content and leaves the clipping frame where it is.
    Image& window = Picture(parent, name, at, size, kWindowColor);
    window.GetGameObject().AddComponent<RectMask>();
    GameObject* content = GameObject::Create(contentName, &window.GetTransform());
    RectTransform& rect = RectTransform::Of(*content);
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.SetPivot({0.0f, 1.0f});
    // Only the width is fixed here; the height starts at 0, so the content has no vertical extent
    // until its list is laid out.
    rect.SetSizeDelta({contentWidth, 0.0f});
    // Centres the content although it is anchored at the left: the pattern list gets (380 - 364) /
    // 2 = 8 units on each side, the file list (660 - 628) / 2 = 16.
    rect.SetAnchoredPosition({(size.x - contentWidth) * 0.5f, 0.0f});
    window.GetGameObject().AddComponent<ScrollRect>().content = &rect;
    return rect;
}

GameObject* BuildWorld() {
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->GetTransform().SetPosition({0.0f, 6.5f, -20.0f});
    auto& camera = cameraObject->AddComponent<Camera>();
    camera.orthographicSize = 8.0f;
    // The editor's light: on while editing, off while the master scene's stage plays.
    GameObject* light = GameObject::Create("Directional Light");
    light->GetTransform().SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    return cameraObject;
}

// Uses two columns that BuildFileButtons repeats: x -400 and -140 at width 250 span -525 to -275
// and -265 to -15. That leaves 10 units between them and keeps both left of the pattern panel,
// which starts at x 10.
void BuildEnemyRows(Transform& panel, MapToolUI& ui) {
    // The integer type is set here because MakeInput leaves the content type at its default.
    // Neither this input nor the dropdown below is stored in `ui`, so keep their names stable:
    // code that needs them has to look them up.
    MakeInput(panel, "TowerHeightInput", {-400.0f, 605.0f}, {250.0f, 90.0f}, "MapToolHeight")
        .contentType = InputField::ContentType::IntegerNumber;
    ToolButton(panel, "HeightConfirm", {-140.0f, 605.0f}, {250.0f, 90.0f}, "MapToolBuild", kButton,
               [&ui] { ui.CastleHeightConfirm(); });
    MakeDropdown(panel, "EnemyCategoryDropdown", {-400.0f, 495.0f}, {250.0f, 90.0f});
    ToolButton(panel, "AddEnemy", {-140.0f, 495.0f}, {250.0f, 90.0f}, "MapToolAddEnemy", kButton,
               [&ui] { ui.AddEnemyData(); });
    GameObject* list = GameObject::Create("EnemyList", &panel);
    RectTransform& rect = RectTransform::Of(*list);
    // With the pivot in the top-left corner, the position below places that corner, and a taller
    // list grows downwards from y 435. The row above ends at 495 - 45 = 450, which leaves 15
    // units. At its first height of 100 the list ends at 335, above the file buttons, whose top is
    // 255 + 45 = 300.
    rect.SetPivot({0.0f, 1.0f});
    rect.SetSizeDelta({513.0f, 100.0f});
    list->GetTransform().SetLocalPosition({-530.0f, 435.0f, 0.0f});
    ui.m_enemyListContent = &rect;
}

// The `true` given to SavePanel and LoadPanel opens the window; the cancel buttons inside those
// windows call the same methods with false.
void BuildFileButtons(Transform& panel, MapToolUI& ui) {
    ToolButton(panel, "PreviewPlay", {-400.0f, 255.0f}, {250.0f, 90.0f}, "MapToolPreview",
               kPlayButton, [&ui] { ui.PreviewPlay(); });
    ToolButton(panel, "NewLevel", {-140.0f, 255.0f}, {250.0f, 90.0f}, "MapToolNew", kPlainButton,
               [&ui] { ui.NewLevel(true); });
    ToolButton(panel, "Save", {-400.0f, 150.0f}, {250.0f, 90.0f}, "MapToolSave", kButton,
               [&ui] { ui.SavePanel(true); });
    ToolButton(panel, "Load", {-140.0f, 150.0f}, {250.0f, 90.0f}, "MapToolLoad", kButton,
               [&ui] { ui.LoadPanel(true); });
}

// The panel is a child of the tool panel's layout row, so it slides along with it. It spans x 10
// to 530 and y 100 to 720, which keeps it above the toggle button, whose top is 50 + 40 = 90.
void BuildPatternPanel(Transform& toolPanel, MapToolUI& ui) {
    Image& back =
        Picture(toolPanel, "PatternPanel", {270.0f, 410.0f}, {520.0f, 620.0f}, kPatternPanelColor);
    back.shape = Image::Shape::RoundedRect;
    Transform& panel = back.GetTransform();
    ui.m_enemyPatternPanel = &back.GetGameObject();
    ui.m_patternEnemyName =
        &Label(panel, "PatternTitle", {0.0f, 265.0f}, {480.0f, 60.0f}, "", 40.0f);
    Button& record =
        ToolButton(panel, "Record", {-120.0f, 185.0f}, {230.0f, 84.0f}, "MapToolRecord",
                   {1.0f, 1.0f, 1.0f, 1.0f}, [&ui] { ui.PatternRecordStart(); });
    // The button's fill is an Image on the button's own object, kept here so that `ui` can
    // recolour it without a search.
    ui.m_recordButtonImage = record.GetGameObject().GetComponent<Image>();
    ToolButton(panel, "ClosePattern", {125.0f, 185.0f}, {230.0f, 84.0f}, "MapToolClose",
               kPlainButton, [&ui] { ui.ClosePatternPanel(); });
    // The list spans y -160 to 130: under the two buttons, which end at 185 - 42 = 143, and down
    // to the note, whose top is -180 + 20 = -160. Making the window taller needs the note moved as
    // well.
    ui.m_FirePatternContent = &ListWindow(panel, "PatternWindow", {0.0f, -15.0f}, {380.0f, 290.0f},
                                          "PatternList", 364.0f);
    // What the values are: the wind-ups that play the taps' rhythm.
    Text& note = Label(panel, "PatternNote", {0.0f, -180.0f}, {480.0f, 40.0f}, "", 26.0f);
    note.bold = false;
    ui.m_patternNote = &note;
    Button& fire = ToolButton(panel, "FireButton", {0.0f, -255.0f}, {460.0f, 110.0f}, "MapToolFire",
                              kFireButton, [&ui] { ui.PatternFireButton(); });
    ui.m_FireButton = &fire.GetGameObject();
    // Both objects are switched off only after their controls are wired. The fire button has its
    // own switch, so showing the panel does not bring it up; it must be activated separately.
    fire.GetGameObject().SetActive(false);
    back.GetGameObject().SetActive(false);
}

void BuildToolPanel(Transform& canvas, MapToolUI& ui) {
    Image& back = Picture(canvas, "ToolPanel", {0.0f, 0.0f}, kToolPanelSize, kToolPanelColor);
    // Hung from the top edge, so a taller screen keeps it there.
    RectTransform& rect = RectTransform::Of(back.GetGameObject());
    // With the anchor at the top centre and the pivot at the bottom centre, the anchored y is the
    // distance from the canvas's top to the panel's bottom edge. It is set last because it is
    // measured between those two points; raising it slides the panel up and out of view.
    rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect.SetPivot({0.5f, 0.0f});
    rect.SetAnchoredPosition({0.0f, -MapToolUI::kExpandedDrop});
    ui.m_toolPanel = &back.GetGameObject();
    // A flat row along the panel's bottom edge: what is placed in it is placed from that edge.
    Transform& panel = Box(back.GetTransform(), "Layout", {0.0f, -kToolPanelSize.y * 0.5f},
                           {kToolPanelSize.x, 0.0f})
                           ->GetTransform();
    Label(panel, "Title", {-270.0f, 705.0f}, {520.0f, 70.0f}, "MapToolTitle", 48.0f);
    BuildEnemyRows(panel, ui);
    BuildFileButtons(panel, ui);
    BuildPatternPanel(panel, ui);
    // At the right: slid away, the button is all that shows at the top of the screen, clear of
    // the coin counter at the top left and inside the narrowest screen's right edge (9:21).
    Button& toggle = ToolButton(panel, "ToolPanelToggle", {250.0f, 50.0f}, {400.0f, 80.0f},
                                "MapToolHideTools", kPlainButton, [&ui] { ui.ExpandToolPanel(); });
    // The caption is kept so that it can change with the panel's state. It starts as
    // "MapToolHideTools" because the panel is built in its expanded position.
    ui.m_toolPanelToggleLabel = toggle.GetGameObject().GetComponentInChildren<Text>(true);
}

// A modal window over a shade that takes the pointer; hidden until opened.
Transform& Modal(Transform& canvas, const std::string& name, glm::vec2 size,
                 const std::string& titleKey) {
    // The window is the shade's child, and the window is what this function returns, so callers
    // reach the shade through Parent(). Putting another object between the two would break them.
    GameObject* shade = UiTemplates::Panel(canvas, name);
    shade->AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.55f};
    Image& window = Picture(shade->GetTransform(), "Window", {0.0f, 100.0f}, size, kToolPanelColor);
    window.shape = Image::Shape::RoundedRect;
    // The title follows the window's height: a window 560 high puts its centre at 280 - 60 = 220.
    Label(window.GetTransform(), "Title", {0.0f, size.y * 0.5f - 60.0f}, {size.x - 60.0f, 70.0f},
          titleKey, 48.0f);
    shade->SetActive(false);
    return window.GetTransform();
}

void BuildSavePanel(Transform& canvas, MapToolUI& ui) {
    Transform& window = Modal(canvas, "SavePanel", {860.0f, 560.0f}, "MapToolSaveTitle");
    // Parent() is the shade. Storing the window instead would leave the dimming, and its hold on
    // the pointer, out of the switch.
    ui.m_savePanel = &window.Parent()->GetGameObject();
    ui.m_saveLevelNameInput = &MakeInput(window, "SaveLevelNameInput", {0.0f, 90.0f},
                                         {700.0f, 90.0f}, "MapToolLevelName");
    // The rule in two lines of its own, so no line breaks it between its characters.
    for (const auto& [name, key, y] : {std::tuple{"NameHint", "MapToolNameHint", 5.0f},
                                       std::tuple{"NameChars", "MapToolNameChars", -40.0f}})
        Label(window, name, {0.0f, y}, {780.0f, 44.0f}, key, 30.0f).bold = false;
    ui.m_saveConfirmButton = &ToolButton(window, "SaveConfirm", {-180.0f, -180.0f}, {300.0f, 90.0f},
                                         "MapToolSave", kButton, [&ui] { ui.SaveConfirm(); });
    ToolButton(window, "SaveCancel", {180.0f, -180.0f}, {300.0f, 90.0f}, "MapToolCancel",
               kPlainButton, [&ui] { ui.SavePanel(false); });
}

// Asked over the save panel before a save replaces a file that is not the edited level's own.
void BuildOverwritePanel(Transform& canvas, MapToolUI& ui) {
    Transform& window = Modal(canvas, "OverwritePanel", {860.0f, 460.0f}, "MapToolOverwriteTitle");
    ui.m_overwritePanel = &window.Parent()->GetGameObject();
    Text& question = Label(window, "Question", {0.0f, 30.0f}, {780.0f, 130.0f}, "", 36.0f);
    question.bold = false;
    ui.m_overwriteQuestion = &question;
    ToolButton(window, "OverwriteConfirm", {-180.0f, -130.0f}, {300.0f, 90.0f}, "MapToolReplace",
               kFireButton, [&ui] { ui.OverwriteConfirm(); });
    // Keeping the old file has its own call, not SavePanel(false): the save panel underneath is a
    // separate window.
    ToolButton(window, "OverwriteCancel", {180.0f, -130.0f}, {300.0f, 90.0f}, "MapToolKeep",
               kPlainButton, [&ui] { ui.OverwriteCancel(); });
}

void BuildLoadPanel(Transform& canvas, MapToolUI& ui) {
    Transform& window = Modal(canvas, "LoadPanel", {860.0f, 1300.0f}, "MapToolLoadTitle");
    ui.m_loadPanel = &window.Parent()->GetGameObject();
    // The content width of 628 equals the width of a LevelFileContent entry, so change them
    // together. The window spans y -280 to 540, between the title, which ends at 555, and the name
    // input, whose top is -330.
    ui.m_LevelFileContent = &ListWindow(window, "FileWindow", {0.0f, 130.0f}, {660.0f, 820.0f},
                                        "LevelFileList", 628.0f);
    ui.m_loadLevelNameInput = &MakeInput(window, "LoadLevelNameInput", {0.0f, -375.0f},
                                         {700.0f, 90.0f}, "MapToolLevelName");
    ui.m_loadConfirmButton = &ToolButton(window, "LoadConfirm", {-180.0f, -520.0f}, {300.0f, 90.0f},
                                         "MapToolLoad", kButton, [&ui] { ui.LoadConfirm(); });
    ToolButton(window, "LoadCancel", {180.0f, -520.0f}, {300.0f, 90.0f}, "MapToolCancel",
               kPlainButton, [&ui] { ui.LoadPanel(false); });
}

// The card over the preview when its run ends, over a light shade so the stage stays in sight.
void BuildPreviewResult(Transform& canvas, MapToolUI& ui) {
    Transform& window = Modal(canvas, "PreviewResult", {860.0f, 520.0f}, "MapToolPreviewDied");
    GameObject& shade = window.Parent()->GetGameObject();
    // Only the card takes the pointer: "Show tools" stays a way out.
    if (Image* dim = shade.GetComponent<Image>()) {
        dim->color = {0.0f, 0.0f, 0.0f, 0.35f};
        dim->raycastTarget = false;
    }
    // The component sits on the shade, the object that is switched on and off, and is given the
    // texts of the card below it.
    auto& result = shade.AddComponent<MapToolPreviewResult>();
    // Modal does not hand back its title, so the text is found by the name "Title" that Modal
    // gives it; the two names must change together. The key passed above is only the title's first
    // wording.
    result.m_title = window.Find("Title")->GetGameObject().GetComponent<Text>();
    result.m_detail = &Label(window, "Detail", {0.0f, 40.0f}, {780.0f, 90.0f}, "", 40.0f);
    result.m_detail->bold = false;
    ToolButton(window, "PlayAgain", {-200.0f, -150.0f}, {360.0f, 100.0f}, "MapToolPlayAgain",
               kPlayButton, [&ui] { ui.PlayPreviewAgain(); });
    ToolButton(window, "BackToEditor", {200.0f, -150.0f}, {360.0f, 100.0f}, "MapToolBackToEditor",
               kPlainButton, [&ui] { ui.BackToEditor(); });
    ui.m_previewResult = &result;
}

// The status line above the hint strip, built after the save and load panels so that it is
// drawn over their shade: a refused save keeps its panel open under the message.
void BuildStatusLine(Transform& canvas, MapToolUI& ui) {
    GameObject* line = UiTemplates::Box(canvas, "StatusLine", {0.0f, -795.0f}, {1080.0f, 100.0f});
    // The component goes on the outer box and the visible strip is a child, so the strip can be
    // hidden while the component's own object stays active. The strip ends at -795 - 50 = -845, 5
    // units above the hint strip's top at -850.
    auto& status = line->AddComponent<MapToolStatusLine>();
    Image& strip = Picture(line->GetTransform(), "StatusStrip", {0.0f, 0.0f}, {1080.0f, 100.0f},
                           {0.0f, 0.0f, 0.0f, 0.7f});
    strip.raycastTarget = false;
    Text& label = Label(strip.GetTransform(), "Status", {0.0f, 0.0f}, {1040.0f, 92.0f}, "", 32.0f);
    label.bold = false;
    status.m_label = &label;
    ui.m_statusLine = &status;
}

}  // namespace

void MapToolScene::Build(Scene& /*scene*/) {
    BuildWorld();
    GameObject* canvas = GameObject::Create("MapToolCanvas");
    RectTransform::Of(*canvas);
    UiTemplates::ScreenCanvas(*canvas, kCanvasSortingOrder);
    // Must come before the panels, as their builders write pointers into this component and their
    // handlers keep a reference to it.
    MapToolUI& ui = canvas->AddComponent<MapToolUI>();
    // The preview's master scene applies the player's language; the editor follows it.
    canvas->AddComponent<UILocalizer>();
    // The templates hold functions that make an entry under a given parent, so storing them
    // creates no entries yet.
    ui.m_tmpl_EnemyContent = MapToolTemplates::EnemyContent();
    ui.m_tmpl_PatternContent = MapToolTemplates::PatternContent();
    ui.m_tmpl_LevelFileContent = MapToolTemplates::LevelFileContent();
    Transform& t = canvas->GetTransform();
    BuildToolPanel(t, ui);
    // The lower edge is -905 - 55 = -960, the bottom of the 1920-unit layout. Built before the
    // modal windows, the strip lies under their shades.
    Image& strip =
        Picture(t, "HintStrip", {0.0f, -905.0f}, {1080.0f, 110.0f}, {0.0f, 0.0f, 0.0f, 0.45f});
    strip.raycastTarget = false;
    Text& hint =
        Label(strip.GetTransform(), "Hint", {0.0f, 0.0f}, {1040.0f, 100.0f}, "MapToolHint", 30.0f);
    hint.bold = false;
    ui.m_hoverLabel = &hint;
    ui.m_hintStrip = &strip.GetGameObject();
    // The overwrite question must follow the save panel it is asked over, and the status line
    // comes last so that none of these shades covers it.
    BuildSavePanel(t, ui);
    BuildOverwritePanel(t, ui);
    BuildLoadPanel(t, ui);
    BuildPreviewResult(t, ui);
    BuildStatusLine(t, ui);
}

}  // namespace sc
