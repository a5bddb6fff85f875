/*
 * Checks the overlay that plays a rewarded video and the answer its caller gets. A request goes
 * through the bridge to the kit, the overlay comes up, and its close button or the end of its
 * countdown decides between Skip and Complete. Answers gather in `answers` in the order they
 * arrive, so a missing, doubled or swapped one shows. Where overlays are built the bridge is made
 * first, and StartVideo needs both. The later tests cover a missing, destroyed or doubled overlay
 * and the modes that answer without one.
 */
#include <vector>

#include "engine/ui/text.h"
#include "overlay_fixture.h"

namespace sc::test {
namespace {

class AdOverlayTest : public OverlayFixture {
  protected:
    // Asks for a video as a panel would and waits (paused game) until the overlay is up.
    void StartVideo() {
        bridge->ShowVideo([this](RewardAdResult r) { answers.push_back(r); });
        Time::SetScale(0.0f);
        // The kit has to load the ad before the overlay can come up, so this steps up to 2 s of
        // frames and stops at the first one that shows it.
        ASSERT_TRUE(StepUntil([this] { return overlay->IsShown(); }, 2.0f));
    }
    RewardedVideoProvider& Ads() { return ServicesKit::Get().ads; }
    Text& Countdown() { return *overlay->m_textCountdown.Get(); }

    std::vector<RewardAdResult> answers;
};

enum class Ending { CloseButton, Countdown };

// `name` becomes the end of the test's name, and `expected` is the one answer the caller must
// hear.
struct EndingCase {
    const char* name;
    Ending ending;
    RewardAdResult expected;
};

// WithParamInterface adds the parameter alone; the fixture already derives from ::testing::Test,
// and TestWithParam would bring in a second copy of that base.
class AdOverlayEndingTest : public AdOverlayTest,
                            public ::testing::WithParamInterface<EndingCase> {};

TEST_P(AdOverlayEndingTest, TheVideoCallerHearsThePlayersChoiceWhileTheGameIsPaused) {
    MakeBridge(AdsMode::Interactive);
    BuildOverlays();
    StartVideo();
    EXPECT_TRUE(Ads().IsWaitingForOverlay());
    EXPECT_EQ(Countdown().text, "5");
    // About 2.5 s of the 5 are left after this step, and the label must read 3, not 2.
    Step(2.5f);
    EXPECT_TRUE(answers.empty()) << "the kit must wait for the overlay";
    EXPECT_EQ(Countdown().text, "3") << "the countdown runs on real time under time scale 0";
    if (GetParam().ending == Ending::CloseButton) {
        Tap(*overlay->m_buttonClose.Get());
    } else {
        // The 2.5 s already played count towards the length, so this ends 0.1 s past the video's
        // end and rounding to whole frames cannot stop it short.
        Step(RewardedVideoProvider::kVideoSeconds - 2.5f + 0.1f);
    }
    EXPECT_EQ(answers, std::vector<RewardAdResult>{GetParam().expected});
    EXPECT_FALSE(overlay->IsShown());
    EXPECT_FALSE(overlay->m_screen->ActiveSelf());
    EXPECT_FALSE(bridge->IsStartAdvertise);
    EXPECT_EQ(Time::Scale(), 1.0f) << "the bridge restores the time scale on either answer";
    Step(1.0f);
    EXPECT_EQ(answers.size(), 1u) << "one video, one answer";
}

INSTANTIATE_TEST_SUITE_P(Endings, AdOverlayEndingTest,
                         ::testing::Values(EndingCase{"CloseEarlyIsSkip", Ending::CloseButton,
                                                      RewardAdResult::Skip},
                                           EndingCase{"CountdownEndIsComplete", Ending::Countdown,
                                                      RewardAdResult::Complete}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdOverlayTest, BlocksTheButtonsUnderItWhileShown) {
    MakeBridge(AdsMode::Interactive);
    Button& game = MakeGameButton();
    BuildOverlays();
    // This tap shows that the button can be hit at all; without it, an unchanged count later would
    // prove nothing about the overlay.
    Tap(game);
    ASSERT_EQ(gameClicks, 1) << "the game's button works while no video plays";
    StartVideo();
    EXPECT_TRUE(EventSystem::Current().IsPointerOver(CentreOf(game)));
    Tap(game);
    Tap(game);
    EXPECT_EQ(gameClicks, 1) << "taps during the video must not reach the panel under it";
    EXPECT_TRUE(answers.empty()) << "a tap on the backdrop is no answer";
    Tap(*overlay->m_buttonClose.Get());
    ASSERT_TRUE(dialogs->IsAlertShown()) << "a closed video says it pays nothing";
    // The alert covers the game's button as the video did, so it has to be closed before the last
    // tap can raise the count from 1 to 2.
    Tap(*dialogs->m_alertButton.button.Get());
    Tap(game);
    EXPECT_EQ(gameClicks, 2);
}

TEST_F(AdOverlayTest, TheStandInPictureMovesWhileTheGameIsPaused) {
    MakeBridge(AdsMode::Interactive);
    BuildOverlays();
    StartVideo();
    // Fatal, because front() on an empty list is undefined.
    ASSERT_FALSE(overlay->m_bars.empty());
    GameObject& bar = *overlay->m_bars.front().Get();
    const float before = bar.GetTransform().LocalScale().y;
    Step(0.2f);
    EXPECT_NE(bar.GetTransform().LocalScale().y, before);
}

TEST_F(AdOverlayTest, TheNextVideoShowsTheOverlayAgain) {
    MakeBridge(AdsMode::Interactive);
    BuildOverlays();
    StartVideo();
    Tap(*overlay->m_buttonClose.Get());
    ASSERT_EQ(answers.size(), 1u);
    // The bridge reloads after an answer; the second request finds the ad ready.
    StartVideo();
    EXPECT_EQ(Countdown().text, "5") << "each video counts down from its full length";
    Step(RewardedVideoProvider::kVideoSeconds + 0.1f);
    EXPECT_EQ(answers,
              (std::vector<RewardAdResult>{RewardAdResult::Skip, RewardAdResult::Complete}));
}

TEST_F(AdOverlayTest, WithoutAnOverlayAnInteractiveVideoPlaysToItsEnd) {
    MakeBridge(AdsMode::Interactive);
    bridge->ShowVideo([this](RewardAdResult r) { answers.push_back(r); });
    Time::SetScale(0.0f);
    // With no overlay to start from, the time counts from the request: loading, the whole video
    // and half a second to spare.
    Step(RewardedVideoProvider::kLoadSeconds + RewardedVideoProvider::kVideoSeconds + 0.5f);
    EXPECT_EQ(answers, std::vector<RewardAdResult>{RewardAdResult::Complete});
    EXPECT_FALSE(bridge->IsStartAdvertise);
}

TEST_F(AdOverlayTest, AnOverlayGoneMidVideoLeavesTheVideoToEndOnItsOwn) {
    MakeBridge(AdsMode::Interactive);
    BuildOverlays();
    StartVideo();
    // The kit is waiting for this overlay's answer, so once the object is gone the video's own
    // length has to end it, and as Complete.
    Destroy(&overlay->GetGameObject());
    Step(RewardedVideoProvider::kVideoSeconds + 0.5f);
    EXPECT_EQ(answers, std::vector<RewardAdResult>{RewardAdResult::Complete});
}

TEST_F(AdOverlayTest, ASecondCopyFromAMasterReloadDestroysItself) {
    MakeBridge(AdsMode::Interactive);
    BuildOverlays();
    // Called directly rather than through BuildOverlays, so `overlay` still points at the first
    // copy. The video below works only if the first copy is the one that survives the step.
    OverlayBuilders::BuildServicesOverlays();
    Step(0.1f);
    EXPECT_EQ(engine.FindObjectsOfType<AdOverlay>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<NativeDialogPanel>().size(), 1u);
    StartVideo();
    Tap(*overlay->m_buttonClose.Get());
    EXPECT_EQ(answers, std::vector<RewardAdResult>{RewardAdResult::Skip});
}

TEST_F(AdOverlayTest, OtherModesNeverShowTheOverlay) {
    for (AdsMode mode : {AdsMode::Complete, AdsMode::Skip}) {
        ServicesKit::Get().Configure(mode, {});
        // The second pass reuses the bridge and the overlays of the first, so there only the kit's
        // mode changes.
        if (!bridge) MakeBridge(mode);
        if (!overlay) BuildOverlays();
        answers.clear();
        bridge->ShowVideo([this](RewardAdResult r) { answers.push_back(r); });
        bool shown = false;
        // Runs at most 480 frames, 8 s, and ends at the first answer. The overlay is looked at
        // after each frame, since one that showed briefly would be hidden again by the end.
        for (int i = 0; i < 8 * 60 && answers.empty(); ++i) {
            engine.Tick(kFrame);
            shown = shown || overlay->IsShown();
        }
        EXPECT_FALSE(shown) << ToString(mode);
        EXPECT_EQ(answers.size(), 1u) << ToString(mode);
    }
}

}  // namespace
}  // namespace sc::test
