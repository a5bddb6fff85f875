/*
 * Checks WindowPlacement in two halves: saving and loading through the plain prefs store, and
 * fitting a stored placement to the displays that are connected now. The first half runs in a
 * fixture that opens Prefs on a temporary folder for each test; the second works on a fixed list
 * of displays and needs no store. Both compare whole placements with ==, so a field that changes
 * unasked fails a case too. Where messages matter, a LogCapture is created just before the call
 * whose output it has to catch.
 */
#include "engine/platform/window_placement.h"

#include <gtest/gtest.h>

#include "engine/core/log_capture.h"
#include "engine/platform/prefs.h"
#include "tests/support/prefs_test_dir.h"

namespace sc {
namespace {

// The folder is a member, so it is destroyed after TearDown has run: the store is closed before
// its directory goes away.
class WindowPlacementTest : public ::testing::Test {
  protected:
    void SetUp() override { Prefs::Open(folder.Path()); }
    void TearDown() override { Prefs::Close(); }

    test::TempFolder folder;
};

WindowPlacement Placed(int display, std::optional<glm::ivec2> at, glm::ivec2 size, bool full) {
    WindowPlacement p;
    p.display = display;
    p.position = at;
    p.size = size;
    p.fullscreen = full;
    return p;
}

TEST_F(WindowPlacementTest, WhatIsSavedComesBackOnTheNextStart) {
    // All three rounds write the same entry. The second has no position, so it also proves that
    // the 120,80 of the first round does not linger, and the third proves that a negative x is a
    // valid place.
    for (const WindowPlacement& saved : {Placed(0, glm::ivec2(120, 80), {600, 1000}, false),
                                         Placed(1, std::nullopt, {540, 960}, true),
                                         Placed(0, glm::ivec2(-300, 40), {300, 500}, false)}) {
        SCOPED_TRACE(saved.ToJson());
        saved.Save(Prefs::Plain());
        EXPECT_EQ(WindowPlacement::Load(Prefs::Plain(), WindowPlacement{}), saved);
    }
}

TEST_F(WindowPlacementTest, NothingStoredOpensTheDefaultWindow) {
    const WindowPlacement defaults = Placed(0, std::nullopt, {540, 960}, false);
    EXPECT_EQ(WindowPlacement::Load(Prefs::Plain(), defaults), defaults);
}

TEST_F(WindowPlacementTest, ATamperedEntryIsLoggedAndWhatCannotBeUsedStaysDefault) {
    const WindowPlacement defaults = Placed(0, std::nullopt, {540, 960}, false);
    struct Case {
        const char* stored;
        const char* logged;
        WindowPlacement expected;
    };
    // Values that belong together fall together: a bad width also drops the good height of 900,
    // and a bad y also drops the x of 10. Independent values fall alone: with a bad "fullscreen"
    // the size 600 by 900 is still used, and with a bad "display" the position 5,6 is. 1e12 is
    // refused as not whole, while 99999999 is whole and fails the range check instead.
    const Case cases[] = {
        {"not json {", "not a JSON object", defaults},
        {"[1, 2, 3]", "not a JSON object", defaults},
        {R"({"width": "huge", "height": 900})", "\"width\" is not a whole number", defaults},
        {R"({"x": 10, "y": 1e12})", "\"y\" is not a whole number", defaults},
        {R"({"x": 10, "y": 99999999})", "\"y\" = 99999999 is out of range", defaults},
        {R"({"fullscreen": "yes", "width": 600, "height": 900})",
         "\"fullscreen\" is not true or false", Placed(0, std::nullopt, {600, 900}, false)},
        {R"({"display": 1.5, "x": 5, "y": 6})", "\"display\" is not a whole number",
         Placed(0, glm::ivec2(5, 6), {540, 960}, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs::Plain().SetString(WindowPlacement::kPrefKey, c.stored);
        // One capture per case, so that a message logged for an earlier row cannot satisfy a later
        // one; the first two rows expect the same text.
        LogCapture log;
        EXPECT_EQ(WindowPlacement::Load(Prefs::Plain(), defaults), c.expected);
        EXPECT_TRUE(log.Contains(c.logged));
    }
    // A value of another type than a string reads as absent in the store itself.
    Prefs::Plain().SetInt(WindowPlacement::kPrefKey, 7);
    EXPECT_EQ(WindowPlacement::Load(Prefs::Plain(), defaults), defaults);
}

// A landscape display with a panel along its foot, and a portrait one to its right.
const std::vector<DisplayArea> kDisplays = {
    {{0, 0}, {1920, 1080}, {0, 0}, {1920, 1040}},
    {{1920, 0}, {1080, 1920}, {1920, 0}, {1080, 1920}},
};

TEST(WindowPlacementFit, TheWindowOpensWhereThePlayerCanSeeIt) {
    // FitTo raises smaller sizes to minSize and falls back to freshSize when the stored size turns
    // out to be that of a whole display.
    const glm::ivec2 minSize{180, 320};
    const glm::ivec2 freshSize{540, 960};
    struct Case {
        const char* name;
        WindowPlacement saved;
        WindowPlacement expected;
        const char* logged;  // empty: nothing to say
    };
    // A window is pushed back just far enough to lie inside the usable area. Display 1 ends at x =
    // 1920 + 1080 = 3000, so a window 540 wide may start at 2460 at most, and 2800 becomes 2460.
    // On display 0 the usable height is 1040, so a window 960 high moves up from y = 500 to 80.
    // Touching the edge exactly counts as inside. The last two rows match the display's full size,
    // not its usable one: position and size are dropped, the full-screen flag is kept.
    const Case cases[] = {
        {"fits the first display", Placed(0, glm::ivec2(100, 50), {540, 960}, false),
         Placed(0, glm::ivec2(100, 50), {540, 960}, false), ""},
        {"fits the second display, full screen", Placed(1, glm::ivec2(2200, 300), {540, 960}, true),
         Placed(1, glm::ivec2(2200, 300), {540, 960}, true), ""},
        {"fits into the usable area's corner", Placed(1, glm::ivec2(2460, 960), {540, 960}, false),
         Placed(1, glm::ivec2(2460, 960), {540, 960}, false), ""},
        {"a display that is gone", Placed(2, glm::ivec2(4000, 100), {540, 960}, false),
         Placed(0, std::nullopt, {540, 960}, false), "display 2 is not connected"},
        {"taller than its display's usable area", Placed(0, glm::ivec2(0, 0), {540, 2000}, false),
         Placed(0, glm::ivec2(0, 0), {540, 1040}, false), "does not fit display 0"},
        {"smaller than a window can be", Placed(0, glm::ivec2(10, 10), {20, -5}, false),
         Placed(0, glm::ivec2(10, 10), {180, 320}, false), "does not fit display 0"},
        {"off to the right", Placed(1, glm::ivec2(2800, 300), {540, 960}, false),
         Placed(1, glm::ivec2(2460, 300), {540, 960}, false), "moving it to 2460,300"},
        {"above the top edge", Placed(0, glm::ivec2(100, -400), {540, 960}, false),
         Placed(0, glm::ivec2(100, 0), {540, 960}, false), "moving it to 100,0"},
        {"over the panel at the foot", Placed(0, glm::ivec2(100, 500), {540, 960}, false),
         Placed(0, glm::ivec2(100, 80), {540, 960}, false), "not inside display 0's usable area"},
        {"partly left of its display", Placed(1, glm::ivec2(1400, 10), {540, 960}, false),
         Placed(1, glm::ivec2(1920, 10), {540, 960}, false), "moving it to 1920,10"},
        {"hanging off the lower right", Placed(1, glm::ivec2(2190, 480), {1000, 1900}, false),
         Placed(1, glm::ivec2(2000, 20), {1000, 1900}, false), "moving it to 2000,20"},
        {"a full-screen size stored by an old build",
         Placed(1, glm::ivec2(2190, 480), {1080, 1920}, false),
         Placed(1, std::nullopt, {540, 960}, false), "is the whole of display 1"},
        {"the same, full screen", Placed(0, glm::ivec2(690, 60), {1920, 1080}, true),
         Placed(0, std::nullopt, {540, 960}, true), "a full-screen size and not a window's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(c.saved.FitTo(kDisplays, minSize, freshSize), c.expected);
        // Silence is checked as strictly as text: a placement that already fits must not log a
        // single line.
        if (*c.logged)
            EXPECT_TRUE(log.Contains(c.logged));
        else
            EXPECT_TRUE(log.Lines().empty());
    }
}

}  // namespace
}  // namespace sc
