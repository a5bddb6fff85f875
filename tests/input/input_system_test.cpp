/*
 * Drives the input system with made-up events and checks what a game would read from Input frame
 * by frame. Events arrive from a parsed script, from a program callback, or straight through
 * QueueEvent; Frame ticks the engine once and then reads the primary button. Down and up last for
 * a single frame, and held lasts from the press until the release. A button that changes twice
 * between ticks has its changes spread over frames, for mouse and touch alike.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log_capture.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/program_input_source.h"
#include "engine/input/scripted_input_source.h"

namespace sc {
namespace {

// What the game saw of the primary button in one frame.
struct Edges {
    // On the press frame down and held are both true; on the release frame only up is.
    bool down, held, up;
    bool operator==(const Edges&) const = default;
};

class InputTest : public ::testing::Test {
  protected:
    InputSystem& System() { return engine.GetSystem<InputSystem>(); }
    // The default step of 0.25 is exact in binary, so summed frame times meet script times such as
    // 0.75 without rounding.
    Edges Frame(float dt = 0.25f) {
        engine.Tick(dt);
        return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)};
    }
    void Script(std::string_view text) {
        System().AddSource(
            std::make_unique<ScriptedInputSource>(ScriptedInputSource::Parse(text, "test")));
    }
    Engine engine;
};

TEST_F(InputTest, ScriptedPressAndReleaseGiveEachEdgeExactlyOnce) {
    Script("0.50 press\n1.25 release\n");
    std::vector<Edges> seen;
    // An event belongs to the first frame whose time has reached it, so 0.50 falls on the second
    // tick.
    for (int i = 0; i < 7; ++i) seen.push_back(Frame());
    const std::vector<Edges> expected = {
        {false, false, false},  // 0.25
        {true, true, false},    // 0.50
        {false, true, false},   // 0.75
        {false, true, false},   // 1.00
        {false, false, true},   // 1.25
        {false, false, false},  // 1.50
        {false, false, false},  // 1.75
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(InputTest, ScriptTimesAreRealTimeAndIgnoreTheTimeScale) {
    Script("0.10 press\n0.20 release\n");
    // Scale 0 freezes game time, yet both script events still arrive.
    Time::SetScale(0.0f);
    EXPECT_EQ(Frame(0.1f), (Edges{true, true, false}));
    EXPECT_EQ(Frame(0.1f), (Edges{false, false, true}));
    EXPECT_EQ(Time::Seconds(), 0.0);
}

TEST_F(InputTest, SixtyFramesASecondDoNotLoseAFrameToRounding) {
    Script("1.0 press\n");
    int frameOfPress = -1;
    for (int i = 1; i <= 70 && frameOfPress < 0; ++i)
        if (Frame(1.0f / 60.0f).down) frameOfPress = i;
    // 1/60 has no exact binary form, so sixty steps may not sum to exactly 1.0; the press must
    // still come neither a frame late nor early. A press never seen leaves -1.
    EXPECT_EQ(frameOfPress, 60);
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesAreSeenOnTwoFrames) {
    System().QueueEvent(InputEvent::PointerDown(0));
    System().QueueEvent(InputEvent::PointerUp(0));
    System().QueueEvent(InputEvent::PointerDown(0));
    // One change of the button is delivered per frame and the rest wait in order. Applying all
    // three at once would hide the release.
    EXPECT_EQ(Frame(), (Edges{true, true, false}));
    EXPECT_EQ(Frame(), (Edges{false, false, true}));
    EXPECT_EQ(Frame(), (Edges{true, true, false}));
    EXPECT_EQ(Frame(), (Edges{false, true, false}));
}

TEST_F(InputTest, KeysHaveTheirOwnEdges) {
    Script("0.25 keydown space\n0.5 keyup space\n0.5 keydown escape\n");
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Different keys may change on the same frame: at 0.5 Space goes up while Escape goes down.
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
}

TEST_F(InputTest, ScriptPositionsAndMovesSetThePointer) {
    Script("0.25 press 100 200\n0.5 move 300 400\n0.75 release 310 410\n");
    Frame();
    EXPECT_EQ(Input::MousePosition(), glm::vec2(100.0f, 200.0f));
    Frame();
    EXPECT_EQ(Input::MousePosition(), glm::vec2(300.0f, 400.0f));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(310.0f, 410.0f));
}

TEST_F(InputTest, BadScriptLinesAreLoggedWithTheirLineAndSkipped) {
    LogCapture log;
    auto script = ScriptedInputSource::Parse(
        "# a comment\n0.5 press\nsoon press\n0.7 jump\n0.8 keydown hyperspace\n"
        "0.9 move 1\n1.0 release # trailing comment\n-1 press\n1.1 touchdown 1e10 5 5\n"
        "1.2 touchup 10\n",
        "run.txt");
    ASSERT_EQ(script.Events().size(), 2u);
    EXPECT_EQ(script.Events()[0].event.type, InputEvent::Type::PointerDown);
    EXPECT_EQ(script.Events()[1].event.type, InputEvent::Type::PointerUp);
    // The last accepted event sets the duration, not the rejected lines at 1.1 and 1.2.
    EXPECT_DOUBLE_EQ(script.Duration(), 1.0);
    // Refused in turn: a time that is no number, an unknown command, an unknown key, a missing y,
    // a negative time, a finger id too large, and a touch with too few values.
    for (const char* line : {"run.txt line 3", "run.txt line 4", "run.txt line 5", "run.txt line 6",
                             "run.txt line 8", "run.txt line 9", "run.txt line 10"})
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_TRUE(log.Contains("unknown key 'hyperspace'"));
}

TEST_F(InputTest, AnUnreadableScriptFileIsLoggedAndEmpty) {
    LogCapture log;
    auto script = ScriptedInputSource::FromFile("/nonexistent/input.txt");
    EXPECT_TRUE(script.Events().empty());
    EXPECT_TRUE(log.Contains("/nonexistent/input.txt"));
}

TEST_F(InputTest, TheFirstTouchIsThePrimaryPointer) {
    System().QueueEvent(InputEvent::TouchBegin(7, {10.0f, 20.0f}));
    EXPECT_EQ(Frame(), (Edges{true, true, false}));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Finger 8 arrives while 7 is down, so 7 keeps the pointer and the button shows no second
    // press.
    System().QueueEvent(InputEvent::TouchBegin(8, {50.0f, 60.0f}));
    System().QueueEvent(InputEvent::TouchMove(7, {15.0f, 20.0f}));
    EXPECT_EQ(Frame(), (Edges{false, true, false}));
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5.0f, 0.0f));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(15.0f, 20.0f));
    System().QueueEvent(InputEvent::TouchEnd(8, {50.0f, 60.0f}));
    EXPECT_EQ(Frame(), (Edges{false, true, false})) << "a second finger is not the pointer";
    System().QueueEvent(InputEvent::TouchEnd(7, {15.0f, 20.0f}));
    EXPECT_EQ(Frame(), (Edges{false, false, true}));
    // An ended touch stays listed for one frame with phase Ended, then goes; finger 8 has already
    // gone.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetTouch(3).fingerId, 0) << "out of range gives an empty touch";
}

TEST_F(InputTest, ATapBetweenFramesStillBeginsAndEndsOnSeparateFrames) {
    System().QueueEvent(InputEvent::TouchBegin(1, {10.0f, 10.0f}));
    System().QueueEvent(InputEvent::TouchEnd(1, {10.0f, 10.0f}));
    EXPECT_EQ(Frame(), (Edges{true, true, false}));
    // Both events are queued before the tick, yet Ended waits for the next frame, so the game sees
    // both phases.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Frame(), (Edges{false, false, true}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, DragStartsPastTheThresholdAndEndsOnRelease) {
    Script(
        "0.25 press 100 100\n0.5 move 105 100\n0.75 move 130 100\n1.0 move 150 90\n"
        "1.25 release\n");
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        Frame();
        std::string s;
        if (Input::DragStarted()) s += "start ";
        if (Input::IsDragging()) s += "dragging ";
        if (Input::DragEnded()) s += "end";
        seen.push_back(s);
    }
    // Moving 5 from the press is below the threshold, moving 30 is past it. On the release frame
    // dragging is already false and only the end is reported.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "", "start dragging ", "dragging ", "end", ""}));
}

TEST_F(InputTest, DragDeltaIsThisFramesMovement) {
    Script("0.25 press 100 100\n0.5 move 130 100\n0.75 move 150 90\n");
    Frame();
    Frame();
    EXPECT_EQ(Input::DragDelta(), glm::vec2(30.0f, 0.0f)) << "the first delta runs from the press";
    Frame();
    // Measured from the last frame, not from the press: 150 - 130 = 20 and 90 - 100 = -10.
    EXPECT_EQ(Input::DragDelta(), glm::vec2(20.0f, -10.0f));
    Frame();
    EXPECT_EQ(Input::DragDelta(), glm::vec2(0.0f, 0.0f));
}

TEST_F(InputTest, ABotHoldsByStatingWhatItWants) {
    int frame = 0;
    System().AddSource(
        std::make_unique<ProgramInputSource>([&frame](ProgramInputSource& in, double) {
            // The callback states a level and the source works out the edges: wanted on frames 2
            // to 4, released on 5. The increment is done before the second comparison, as && runs
            // left to right.
            in.SetPointerHeld(++frame >= 2 && frame <= 4);
        }));
    std::vector<Edges> seen;
    for (int i = 0; i < 6; ++i) seen.push_back(Frame());
    EXPECT_EQ(seen, (std::vector<Edges>{{false, false, false},
                                        {true, true, false},
                                        {false, true, false},
                                        {false, true, false},
                                        {false, false, true},
                                        {false, false, false}}));
}

TEST_F(InputTest, PointerOverUiIsAnsweredByTheHook) {
    EXPECT_FALSE(Input::IsPointerOverUi()) << "no UI, nothing is over it";
    System().SetPointerOverUiQuery([](glm::vec2 p) { return p.y > 1700.0f; });
    System().QueueEvent(InputEvent::PointerMove({500.0f, 1800.0f}));
    Frame();
    EXPECT_TRUE(Input::IsPointerOverUi());
    System().QueueEvent(InputEvent::PointerMove({500.0f, 100.0f}));
    Frame();
    EXPECT_FALSE(Input::IsPointerOverUi());
}

TEST_F(InputTest, ResetForgetsHeldControls) {
    System().QueueEvent(InputEvent::PointerDown(0));
    System().QueueEvent(InputEvent::KeyDown(Key::Space));
    Frame();
    System().Reset();
    // The up edge stays false: Reset drops the held button silently and does not release it.
    EXPECT_EQ(Frame(), (Edges{false, false, false}));
    EXPECT_FALSE(Input::GetKey(Key::Space));
}

TEST(KeyNames, RoundTripAndAliases) {
    // Starts at 1, leaving out the enumerator with value 0.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyFromName("SPACE"), Key::Space);
    EXPECT_EQ(KeyFromName("enter"), Key::Return);
    EXPECT_EQ(KeyFromName("nokey"), Key::Unknown);
}

}  // namespace
}  // namespace sc
