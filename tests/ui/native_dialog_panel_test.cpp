/*
 * Checks the panel that shows the kit's alerts and the star rating dialog. Requests reach it
 * through the bridge or straight from the kit; it shows one dialog at a time, keeps later ones
 * waiting, and closes the current one when a button is tapped. The tests read the panel's own
 * windows, texts and buttons instead of a picture. For the rating they also check what an answer
 * does to later requests, which RatingRule decides by the clock, so the tests move the clock
 * forward by hand.
 */
#include <chrono>
#include <string>

#include "engine/platform/localization.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "overlay_fixture.h"
#include "services/kit/rating_rule.h"
#include "tests/support/case_names.h"

namespace sc::test {
namespace {

class NativeDialogPanelTest : public OverlayFixture {
  protected:
    void SetUp() override {
        // The base comes first: it makes the data folder whose path MakeBridge hands to the kit.
        OverlayFixture::SetUp();
        MakeBridge(AdsMode::Complete);
        BuildOverlays();
    }
    NativeDialogs& Kit() { return ServicesKit::Get().dialogs; }
    // An empty handle counts as not shown. Activity is read through the parents, so a button that
    // is active itself but sits in a closed window is not shown either.
    static bool Shown(const Handle<GameObject>& o) { return o && o->ActiveInHierarchy(); }
    static bool Shown(const NativeDialogPanel::DialogButton& b) {
        return b.button && b.button->GetGameObject().ActiveInHierarchy();
    }
    static bool Shown(const Handle<Text>& t) { return t && t->GetGameObject().ActiveInHierarchy(); }
    // Taps go to a point on the screen, so the button has to be shown first; otherwise the tap
    // could land on something else in its place and the test would go on from there.
    void Press(const NativeDialogPanel::DialogButton& b) {
        ASSERT_TRUE(Shown(b));
        Tap(*b.button.Get());
    }
    // The master scene's request after a clear, with the table's texts.
    void RequestRating() {
        bridge->OpenStarRate(
            Localization::Translate("Rate_Title"), Localization::Translate("Rate_Message"),
            Localization::Translate("Rate_LowRate"), Localization::Translate("Rate_HighRate"),
            Localization::Translate("Rate_Postpone"), Localization::Translate("Rate_Refuse"),
            Localization::Translate("Rate_Button"), Localization::Translate("Rate_Cancel"),
            Localization::Translate("Rate_Feedback"));
    }
    // Stars count from 1 and the list from 0, so 3 stars tap index 2. `stars` must be at least 1:
    // 0 would become a huge index in the cast.
    void PickStars(int stars) { Tap(*dialogs->m_stars[static_cast<std::size_t>(stars - 1)].Get()); }
    // Past the rule's gap between two requests, so only a final answer keeps it closed.
    static bool MayRequestAfterTheGap() {
        // The extra minute keeps the check off the exact edge of the gap. The clock stays moved,
        // so call this after the checks that depend on the earlier time.
        Clock::Advance(std::chrono::duration_cast<std::chrono::seconds>(RatingRule::kMinimumGap) +
                       std::chrono::seconds(60));
        return RatingRule::MayRequestNow();
    }
};

TEST_F(NativeDialogPanelTest, TheOfflineAlertSaysThereIsNoVideoAndCloses) {
    // Switches the kit to Offline under the bridge that SetUp already made in Complete mode.
    ServicesKit::Get().Configure(AdsMode::Offline, {});
    int answers = 0;
    bridge->ShowVideo([&](RewardAdResult) { ++answers; });
    engine.Tick(kFrame);
    ASSERT_TRUE(dialogs->IsAlertShown());
    EXPECT_TRUE(Shown(dialogs->m_shade));
    EXPECT_FALSE(Shown(dialogs->m_alertTitle)) << "an empty title takes no room";
    ASSERT_TRUE(Shown(dialogs->m_alertMessage));
    EXPECT_EQ(dialogs->m_alertMessage->text, Localization::Translate("UINoVideo"));
    ASSERT_TRUE(Shown(dialogs->m_alertButton));
    EXPECT_EQ(dialogs->m_alertButton.label->text, Localization::Translate("UIOK"));
    EXPECT_FALSE(Shown(dialogs->m_ratingWindow));
    Press(dialogs->m_alertButton);
    EXPECT_FALSE(dialogs->IsShowing());
    EXPECT_FALSE(Shown(dialogs->m_shade));
    EXPECT_FALSE(Shown(dialogs->m_alertWindow));
    // Being offline is told to the player by the alert and not to the caller, so the callback
    // stays silent even after the alert is closed.
    EXPECT_EQ(answers, 0);
}

// The blank band above an untitled alert's words: the message takes the title's room, and the
// next alert with a title has its message back in its own place.
TEST_F(NativeDialogPanelTest, AnUntitledAlertsMessageTakesTheTitlesBand) {
    // The upper edge of a text, for a pivot in its middle: y 100 with a height of 60 gives 130.
    // Edges are compared because the message may be both moved and resized, which its centre alone
    // would not show.
    const auto topOf = [](const Handle<Text>& text) {
        const RectTransform* rect = text->GetGameObject().GetComponent<RectTransform>();
        return rect->AnchoredPosition().y + rect->SizeDelta().y * 0.5f;
    };
    Kit().ShowAlert({"Title", "Message", "OK"});
    const float titledTop = topOf(dialogs->m_alertMessage);
    const float titleTop = topOf(dialogs->m_alertTitle);
    Press(dialogs->m_alertButton);
    Kit().ShowAlert({"", "Message", "OK"});
    EXPECT_FLOAT_EQ(topOf(dialogs->m_alertMessage), titleTop);
    Press(dialogs->m_alertButton);
    Kit().ShowAlert({"Title", "Message", "OK"});
    EXPECT_FLOAT_EQ(topOf(dialogs->m_alertMessage), titledTop);
    // Without a real distance between the two edges, both equalities above would hold even if the
    // message never moved.
    EXPECT_LT(titledTop, titleTop);
}

TEST_F(NativeDialogPanelTest, AnOpenDialogBlocksThePanelsUnderIt) {
    Button& game = MakeGameButton();
    Kit().ShowAlert({"Title", "Message", "OK"});
    Tap(game);
    EXPECT_EQ(gameClicks, 0);
    // The tap must neither reach the game's button nor count as an answer, so the alert is still
    // there for the Press that follows.
    EXPECT_TRUE(dialogs->IsAlertShown()) << "a tap beside the dialog does not close it";
    Press(dialogs->m_alertButton);
    Tap(game);
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(NativeDialogPanelTest, TwoAlertsAtOnceAreShownOneAfterTheOther) {
    Kit().ShowAlert({"First", "one", "OK"});
    Kit().ShowAlert({"Second", "two", "Fine"});
    ASSERT_TRUE(dialogs->IsAlertShown());
    // The alert on screen is not counted as waiting: two alerts give 1, and closing the first
    // brings up the second and leaves 0.
    EXPECT_EQ(dialogs->WaitingCount(), 1u);
    EXPECT_EQ(dialogs->m_alertTitle->text, "First");
    Press(dialogs->m_alertButton);
    ASSERT_TRUE(dialogs->IsAlertShown());
    EXPECT_EQ(dialogs->WaitingCount(), 0u);
    EXPECT_EQ(dialogs->m_alertTitle->text, "Second");
    EXPECT_EQ(dialogs->m_alertMessage->text, "two");
    EXPECT_EQ(dialogs->m_alertButton.label->text, "Fine") << "a caller's own button text stays";
    Press(dialogs->m_alertButton);
    EXPECT_FALSE(dialogs->IsShowing());
}

TEST_F(NativeDialogPanelTest, AnAlertArrivingDuringTheRatingDialogWaitsForIt) {
    RequestRating();
    Kit().ShowAlert({"Later", "after the rating", "OK"});
    ASSERT_TRUE(dialogs->IsRatingShown());
    EXPECT_FALSE(Shown(dialogs->m_alertWindow));
    // Closing the rating is what lets the waiting alert through, with no new call from the test.
    Press(dialogs->m_postponeButton);
    ASSERT_TRUE(dialogs->IsAlertShown());
    EXPECT_FALSE(Shown(dialogs->m_ratingWindow));
    EXPECT_EQ(dialogs->m_alertTitle->text, "Later");
}

TEST_F(NativeDialogPanelTest, TheRatingDialogShowsTheTranslatedTextsAndAStarRow) {
    RequestRating();
    ASSERT_TRUE(dialogs->IsRatingShown());
    EXPECT_EQ(dialogs->m_ratingTitle->text, Localization::Translate("Rate_Title"));
    EXPECT_EQ(dialogs->m_ratingMessage->text, Localization::Translate("Rate_Message"));
    // The handle is tested before it is used, so a missing star fails the check instead of
    // crashing the test.
    for (const auto& star : dialogs->m_stars) EXPECT_TRUE(star && star->IsInteractable());
    EXPECT_EQ(dialogs->m_postponeButton.label->text, Localization::Translate("Rate_Postpone"));
    EXPECT_EQ(dialogs->m_refuseButton.label->text, Localization::Translate("Rate_Refuse"));
    EXPECT_TRUE(Shown(dialogs->m_postponeButton));
    EXPECT_TRUE(Shown(dialogs->m_refuseButton));
    // Rate, feedback and cancel belong to the step after a star is picked, so they stay hidden
    // here.
    EXPECT_FALSE(Shown(dialogs->m_rateButton));
    EXPECT_FALSE(Shown(dialogs->m_feedbackButton));
    EXPECT_FALSE(Shown(dialogs->m_cancelButton));
}

struct StarCase {
    int stars;
    bool high;
};

class RatingStarsTest : public NativeDialogPanelTest,
                        public ::testing::WithParamInterface<StarCase> {};

// Picking a star turns the dialog to its second step: the message changes, postpone and refuse
// make way for cancel, and either the rate or the feedback button appears, never both.
TEST_P(RatingStarsTest, LowRatingsAskForFeedbackAndHighOnesForTheStore) {
    RequestRating();
    PickStars(GetParam().stars);
    EXPECT_EQ(dialogs->Stars(), GetParam().stars);
    const bool high = GetParam().high;
    EXPECT_EQ(dialogs->m_ratingMessage->text,
              Localization::Translate(high ? "Rate_HighRate" : "Rate_LowRate"));
    EXPECT_EQ(Shown(dialogs->m_rateButton), high);
    EXPECT_EQ(Shown(dialogs->m_feedbackButton), !high);
    EXPECT_TRUE(Shown(dialogs->m_cancelButton));
    EXPECT_FALSE(Shown(dialogs->m_postponeButton));
    EXPECT_FALSE(Shown(dialogs->m_refuseButton));
    EXPECT_EQ(dialogs->m_cancelButton.label->text, Localization::Translate("Rate_Cancel"));
}

// The border lies between 3 and 4 stars, and both sides of it are tested along with the ends, 1
// and 5.
INSTANTIATE_TEST_SUITE_P(Stars, RatingStarsTest,
                         ::testing::Values(StarCase{1, false}, StarCase{3, false},
                                           StarCase{4, true}, StarCase{5, true}),
                         [](const ::testing::TestParamInfo<StarCase>& info) {
                             const auto& p = info.param;
                             return std::string("Stars" + std::to_string(p.stars));
                         });

enum class Answer { Postpone, Refuse, RateHigh, FeedbackLow, CancelAfterStars };

// `finalAnswer` says that no request may follow even after the gap. Postponing, cancelling and
// sending feedback leave it open.
struct AnswerCase {
    const char* name;
    Answer answer;
    bool finalAnswer;
};

class RatingAnswerTest : public NativeDialogPanelTest,
                         public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RatingAnswerTest, OnlyRefusingOrRatingEndsTheRequestsForGood) {
    // Requests must be allowed at the start, or a refusal at the end would say nothing about the
    // answer given.
    ASSERT_TRUE(RatingRule::MayRequestNow());
    RequestRating();
    ASSERT_TRUE(dialogs->IsRatingShown());
    switch (GetParam().answer) {
        case Answer::Postpone:
            Press(dialogs->m_postponeButton);
            break;
        case Answer::Refuse:
            Press(dialogs->m_refuseButton);
            break;
        case Answer::RateHigh:
            // The rate, feedback and cancel buttons appear only after a star is picked, and Press
            // fails on a hidden one, so the stars come first in these cases.
            PickStars(5);
            Press(dialogs->m_rateButton);
            break;
        case Answer::FeedbackLow:
            PickStars(2);
            Press(dialogs->m_feedbackButton);
            break;
        case Answer::CancelAfterStars:
            PickStars(4);
            Press(dialogs->m_cancelButton);
            break;
    }
    EXPECT_FALSE(dialogs->IsShowing());
    EXPECT_FALSE(Shown(dialogs->m_shade));
    // After Postpone the rule must say yes again once the gap has passed; after Refuse it must
    // still say no.
    EXPECT_EQ(MayRequestAfterTheGap(), !GetParam().finalAnswer);
}

INSTANTIATE_TEST_SUITE_P(Answers, RatingAnswerTest,
                         ::testing::Values(AnswerCase{"Postpone", Answer::Postpone, false},
                                           AnswerCase{"Refuse", Answer::Refuse, true},
                                           AnswerCase{"RateHigh", Answer::RateHigh, true},
                                           AnswerCase{"FeedbackLow", Answer::FeedbackLow, false},
                                           AnswerCase{"CancelAfterStars", Answer::CancelAfterStars,
                                                      false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NativeDialogPanelTest, AfterRefusingTheBridgeAsksNoMore) {
    RequestRating();
    Press(dialogs->m_refuseButton);
    Clock::Advance(std::chrono::hours(24 * 30));
    RequestRating();
    EXPECT_FALSE(dialogs->IsShowing());
    // The kit has recorded the first request alone, so the second was stopped before it reached
    // the kit and not just left undrawn by the panel.
    EXPECT_EQ(Kit().RatingRequests().size(), 1u);
}

}  // namespace
}  // namespace sc::test
