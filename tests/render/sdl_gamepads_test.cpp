/*
 * Plays virtual SDL pads into SdlGamepads and checks what the game then sees of them as keys, as
 * rumble and as play. A test sets a button or axis, Pump hands the SDL events that follow to the
 * pads, and an engine tick comes before the input system is asked about a key. The first fixture
 * does this frame by frame on a bare engine, the second for stretches of seconds in the loaded
 * master scene. Both start SDL's controller subsystem before they make a pad, and drop the pad and
 * then the pads before SDL_Quit.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/platform/prefs.h"
#include "engine/platform/sdl/sdl_gamepads.h"
#include "engine/platform/sdl/sdl_haptics.h"
#include "tests/support/master_fixture.h"
#include "ui/ui_pause_panel.h"

namespace sc {
namespace {

// A pad made by SDL's virtual joystick driver: it reports through the same game controller
// events as a real one, and records the rumble asked of it.
class VirtualPad {
  public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        // SDL keeps this address and gives it back to Rumble as self, so the object must stay
        // where it is while it is plugged in.
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualPad*>(self)->rumble = {low, high};
            return 0;
        };
        deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
        // A failed attach gives a negative index; joystick_ then stays null and Ok() reports it.
        if (deviceIndex_ >= 0) joystick_ = SDL_JoystickOpen(deviceIndex_);
    }
    ~VirtualPad() { Unplug(); }
    bool Ok() const { return joystick_ != nullptr; }
    void Button(SDL_GameControllerButton button, bool pressed) {
        // SDL only stores the value here. The event comes at its next joystick update, which
        // polling in Pump brings about, so a change is unseen until then.
        SDL_JoystickSetVirtualButton(joystick_, button, pressed ? 1 : 0);
    }
    // Travel 0..1 of a trigger (whose raw axis runs over the whole range), or -1..1 of a stick.
    void Axis(SDL_GameControllerAxis axis, float travel) {
        const bool trigger =
            axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // Travel 0 of a trigger becomes -32768 and 1 becomes 32767; 0.6 gives 39321 - 32768 =
        // 6553. A stick rests at 0 and reaches 32767 either way, so it needs no offset.
        const float raw = trigger ? travel * 65535.0f - 32768.0f : travel * 32767.0f;
        SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(raw));
    }
    // Clearing joystick_ makes a second call do nothing, so a test can pull the pad out and the
    // destructor can still run after it.
    void Unplug() {
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        SDL_JoystickDetachVirtual(deviceIndex_);
        joystick_ = nullptr;
    }

    std::pair<Uint16, Uint16> rumble{0, 0};

  private:
    int deviceIndex_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

// What the game saw of one key in one frame.
struct Edges {
    bool down, held, up;
    bool operator==(const Edges&) const = default;
};

// Hands every pending SDL event to the pads, as the game loop does.
void Pump(SdlGamepads& pads) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) pads.Handle(e);
}

class SdlGamepadsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        input = &engine.GetSystem<InputSystem>();
        pads = std::make_unique<SdlGamepads>(*input);
        pad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(pad->Ok()) << SDL_GetError();
        // The pad was attached after the pads were made, so its arrival is an event like any other
        // and this frame must deliver it before Count() can be 1.
        Frame();
        ASSERT_EQ(pads->Count(), 1);
    }
    void TearDown() override {
        // The pad and the pads still call SDL while they are destroyed, so both go before
        // SDL_Quit. After a SetUp that stopped early either may be null, which reset() accepts.
        pad.reset();
        pads.reset();
        SDL_Quit();
    }
    // Runs one frame in the order the answers depend on: events first, then the tick, then the
    // three questions about the key. Calling it with no new events shows what the next frame makes
    // of an unchanged pad.
    Edges Frame(Key key = Key::Space) {
        Pump(*pads);
        engine.Tick(1.0f / 60.0f);
        return {input->GetKeyDown(key), input->GetKey(key), input->GetKeyUp(key)};
    }

    Engine engine;
    InputSystem* input = nullptr;
    std::unique_ptr<SdlGamepads> pads;
    std::unique_ptr<VirtualPad> pad;
};

// The fields are down, held, up. The frame of the press counts as held too, while the frame of the
// release does not.
constexpr Edges kDown{true, true, false};
constexpr Edges kHeld{false, true, false};
constexpr Edges kUp{false, false, true};
constexpr Edges kFree{false, false, false};

TEST_F(SdlGamepadsTest, EveryFaceButtonIsTheOneButton) {
    for (auto button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
                        SDL_CONTROLLER_BUTTON_Y}) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(button));
        pad->Button(button, true);
        EXPECT_EQ(Frame(), kDown);
        EXPECT_EQ(Frame(), kHeld);
        // Let go within the pass, so the next button starts from a free key and must make a down
        // edge of its own.
        pad->Button(button, false);
        EXPECT_EQ(Frame(), kUp);
    }
}

TEST_F(SdlGamepadsTest, OtherButtonsAndSticksLeaveTheOneButtonAlone) {
    pad->Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    pad->Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, 1.0f);
    EXPECT_EQ(Frame(), kFree);
}

// Two controls overlap on one key: the trigger joins while A is down and must not give a second
// down edge, and letting A go must not give an up edge while the trigger is still pulled. Only the
// last release ends the hold.
TEST_F(SdlGamepadsTest, TheButtonIsHeldWhileAnyControlHoldsIt) {
    pad->Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(Frame(), kDown);
    pad->Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    EXPECT_EQ(Frame(), kHeld);
    pad->Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(Frame(), kHeld);
    pad->Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
    EXPECT_EQ(Frame(), kUp);
}

TEST_F(SdlGamepadsTest, TriggersPressPastHalfAndLetGoBelowAThird) {
    struct Step {
        float travel;
        Edges seen;
    };
    for (auto axis : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
        SCOPED_TRACE(SDL_GameControllerGetStringForAxis(axis));
        // The same travel gives different answers by where it comes from. 0.4 is free on the way
        // up, 0.6 presses, and back at 0.4 the key is still held, as that is above a third; 0.2
        // lets go, and 0.45 does not press again, being under half.
        for (const Step& step : {Step{0.4f, kFree}, Step{0.6f, kDown}, Step{0.4f, kHeld},
                                 Step{0.6f, kHeld}, Step{0.2f, kUp}, Step{0.45f, kFree}}) {
            SCOPED_TRACE(step.travel);
            pad->Axis(axis, step.travel);
            EXPECT_EQ(Frame(), step.seen);
        }
        // Brings this trigger to rest, so that the other one is tested alone.
        pad->Axis(axis, 0.0f);
        Frame();
    }
}

TEST_F(SdlGamepadsTest, StartIsEscapeAndNotTheOneButton) {
    pad->Button(SDL_CONTROLLER_BUTTON_START, true);
    // Pumped and ticked by hand because Frame() answers for one key only, and here two keys are
    // read in the same frame.
    Pump(*pads);
    engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(input->GetKeyDown(Key::Escape));
    EXPECT_FALSE(input->GetKey(Key::Space));
    pad->Button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_EQ(Frame(Key::Escape), kUp);
}

TEST_F(SdlGamepadsTest, APadPulledOutWhileHeldLetsGoAndOnePluggedInPlays) {
    pad->Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(Frame(), kDown);
    // No button release is sent, so the up edge has to come from the pad's removal.
    pad->Unplug();
    EXPECT_EQ(Frame(), kUp);
    EXPECT_EQ(pads->Count(), 0);
    EXPECT_EQ(pads->Active(), nullptr);

    VirtualPad second;
    ASSERT_TRUE(second.Ok());
    // Lets the pads take the new one in; its button is pressed only after that.
    Frame();
    EXPECT_EQ(pads->Count(), 1);
    second.Button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(Frame(), kDown);
}

TEST_F(SdlGamepadsTest, VibrationRumblesThePadPlayedLast) {
    // A local of the test, so it is unplugged before TearDown takes the first pad away.
    VirtualPad second;
    ASSERT_TRUE(second.Ok());
    Frame();
    ASSERT_EQ(pads->Count(), 2);
    // The first pad was plugged in earlier but is played last, so a choice by order of arrival
    // would rumble the wrong one.
    pad->Button(SDL_CONTROLLER_BUTTON_X, true);
    Frame();
    // Given a bare pointer, while the fixture goes on owning the pads; the haptics end with the
    // test body, before TearDown frees them.
    SdlHaptics haptics(pads.get());
    EXPECT_TRUE(haptics.HasVibrator());
    haptics.Vibrate(100, 0.5f);
    EXPECT_EQ(pad->rumble, std::make_pair(Uint16{32768}, Uint16{32768}));
    EXPECT_EQ(second.rumble, std::make_pair(Uint16{0}, Uint16{0}));
}

// The assembled game: the real master and level scenes, played with nothing but a pad.
class GamepadPlayTest : public test::MasterFixture {
  protected:
    void BeforeMasterLoads() override {
        // Past the tutorial cards, which wait for a press on their button.
        Prefs::Secure().SetInt("Stage", 3);
    }
    void SetUp() override {
        test::MasterFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked
        // about here before the engine is used.
        if (HasFatalFailure()) return;
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        pads = std::make_unique<SdlGamepads>(engine.GetSystem<InputSystem>());
        pad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(pad->Ok()) << SDL_GetError();
    }
    void TearDown() override {
        pad.reset();
        pads.reset();
        SDL_Quit();
        test::MasterFixture::TearDown();
    }
    void Play(float seconds) {
        // The count is cut down to whole frames, so a time shorter than kFrame plays nothing.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Pump(*pads);
            engine.Tick(kFrame);
        }
    }
    std::unique_ptr<SdlGamepads> pads;
    std::unique_ptr<VirtualPad> pad;
};

TEST_F(GamepadPlayTest, HoldingAButtonClimbsAndLettingGoRaisesTheShield) {
    master->GameStart();
    Play(1.5f);
    const float start = Knight().GetTransform().Position().y;
    pad->Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f);
    Play(0.6f);
    const float climbed = Knight().GetTransform().Position().y;
    EXPECT_GT(climbed, start + 0.5f) << "the knight did not climb while the trigger was held";
    pad->Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);
    Play(0.6f);
    // The 0.3 leaves room for a little rise after the release; falling back passes as well.
    EXPECT_LT(Knight().GetTransform().Position().y, climbed + 0.3f)
        << "the knight climbed on after the trigger was let go";
    EXPECT_FALSE(Knight().IsDead());
}

// The press starts the run, and the button held from the lobby climbs.
TEST_F(GamepadPlayTest, AFaceButtonStartsARunFromTheLobbyAndHeldClimbs) {
    Play(2.5f);
    ASSERT_TRUE(master->InLobby());
    // Taken in the lobby before the press, so the climb is measured over the whole hold.
    const float y = Knight().GetTransform().Position().y;
    pad->Button(SDL_CONTROLLER_BUTTON_A, true);
    Play(0.1f);
    EXPECT_FALSE(master->InLobby()) << "the run starts on the press";
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::IN_GAME);
    Play(2.5f);
    EXPECT_GT(Knight().GetTransform().Position().y, y + 1.0f) << "held, the button climbs";
    pad->Button(SDL_CONTROLLER_BUTTON_A, false);
}

TEST_F(GamepadPlayTest, StartPausesPlayAndStartAgainGoesOn) {
    UIPausePanel* pause = GameObject::Find("UI")->GetComponentInChildren<UIPausePanel>(true);
    ASSERT_NE(pause, nullptr) << "the master scene has no pause";
    master->GameStart();
    Play(1.5f);
    // Each pass presses and releases Start once, which makes the next press a new one: the first
    // must pause and the second go on.
    for (bool paused : {true, false}) {
        pad->Button(SDL_CONTROLLER_BUTTON_START, true);
        Play(0.1f);
        pad->Button(SDL_CONTROLLER_BUTTON_START, false);
        Play(0.1f);
        EXPECT_EQ(pause->IsPaused(), paused);
    }
    EXPECT_FALSE(Knight().IsDead());
}

}  // namespace
}  // namespace sc
