/*
 * Shows alerts and rating requests one at a time from a queue whose front is the dialog on screen.
 * The kit's events feed Enqueue, ShowFront draws whatever stands first, and CloseFront drops it
 * and draws the next. Which window is open is not stored apart: it follows from the type of the
 * front request. Within a rating, PickStars switches the buttons from the first question to the
 * answer that suits the stars, and Finish records a final answer when there is one and moves the
 * queue on.
 */
#include "ui/native_dialog_panel.h"

#include <functional>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/localization.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/kit/rating_rule.h"
#include "services/kit/services_kit.h"
#include "ui/ui_lasting_overlay.h"

namespace sc {

namespace {

constexpr glm::vec4 kStarLit{1.0f, 0.8f, 0.2f, 1.0f};
constexpr glm::vec4 kStarDim{0.42f, 0.44f, 0.5f, 1.0f};

// An empty value hides the whole text object, and a later non-empty one brings it back, so the
// same field can serve dialogs with and without that line.
void SetText(const Handle<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) {
        t->text = value;
        t->GetGameObject().SetActive(!value.empty());
    }
}

void SetShown(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// The label is written even when the button is hidden; PickStars writes it again when it changes
// which buttons show.
void SetButton(const NativeDialogPanel::DialogButton& b, bool shown, const std::string& label) {
    if (Button* button = b.button.Get()) button->GetGameObject().SetActive(shown);
    if (Text* text = b.label.Get()) text->text = label;
}

void OnClick(const NativeDialogPanel::DialogButton& b, std::function<void()> action) {
    if (Button* button = b.button.Get()) button->onClick.Subscribe(std::move(action));
}

// A phone shows its alert button in the device language; the kit passes the plain default.
std::string AlertButtonText(const std::string& button) {
    // Only an empty label or exactly "OK" is translated; a label the caller chose is shown as
    // given.
    if (button.empty() || button == "OK") return Localization::Translate("UIOK");
    return button;
}

}  // namespace

bool NativeDialogPanel::IsAlertShown() const {
    // The emptiness check must come first, since front() on an empty deque is undefined.
    return !m_listQueue.empty() && std::holds_alternative<NativeAlert>(m_listQueue.front());
}

bool NativeDialogPanel::IsRatingShown() const {
    return !m_listQueue.empty() && std::holds_alternative<RatingDialogContent>(m_listQueue.front());
}

void NativeDialogPanel::Awake() {
    m_bDuplicate = !UILastingOverlay::KeepFirstCopy(*this);
    if (m_bDuplicate) return;
    m_kit = &ServicesKit::Get();
    WireButtons();
}

void NativeDialogPanel::WireButtons() {
    OnClick(m_alertButton, [this] { CloseFront(); });
    // The index is captured by value, so each star keeps its own number: the button at index 2
    // picks 3 stars.
    for (int i = 0; i < kStarCount; ++i)
        if (Button* star = m_stars[static_cast<std::size_t>(i)].Get())
            star->onClick.Subscribe([this, i] { PickStars(i + 1); });
    // The flag passed to Finish tells whether the answer is recorded as final: refusing and going
    // to the store are, while postponing, feedback and cancelling are not.
    OnClick(m_postponeButton, [this] { Finish(false); });
    OnClick(m_refuseButton, [this] { Finish(true); });
    OnClick(m_rateButton, [this] {
        // The log line has to come before Finish, which sets m_iStars back to 0.
        Log::Info("Rating dialog: {} stars, sent to the store", m_iStars);
        Finish(true);
    });
    OnClick(m_feedbackButton, [this] {
        Log::Info("Rating dialog: {} stars, the player sends feedback", m_iStars);
        Finish(false);
    });
    OnClick(m_cancelButton, [this] { Finish(false); });
}

void NativeDialogPanel::OnEnable() {
    if (m_bDuplicate || m_bSubscribed || !m_kit) return;
    m_iAlertToken =
        m_kit->dialogs.alertShown.Subscribe([this](const NativeAlert& a) { Enqueue(a); });
    m_iRatingToken =
        m_kit->dialogs.ratingShown.Subscribe([this](const RatingDialogContent& c) { Enqueue(c); });
    m_bSubscribed = true;
    // The queue is kept while the panel is disabled, so a dialog that was open is drawn again
    // here. A rating starts over with no stars picked.
    if (!m_listQueue.empty()) ShowFront();
}

void NativeDialogPanel::OnDisable() {
    // This also covers a duplicate, which never subscribed and has no kit to unsubscribe from.
    if (!m_bSubscribed) return;
    m_kit->dialogs.alertShown.Unsubscribe(m_iAlertToken);
    m_kit->dialogs.ratingShown.Unsubscribe(m_iRatingToken);
    m_bSubscribed = false;
}

void NativeDialogPanel::Enqueue(Request request) {
    m_listQueue.push_back(std::move(request));
    // A size of 1 means the queue was empty before. A request that arrives behind an open dialog
    // must not redraw it: for a rating with 3 stars picked, ShowRating would clear the pick.
    if (m_listQueue.size() == 1) ShowFront();
}

void NativeDialogPanel::ShowFront() {
    // These three calls run for an empty queue too; that is how the shade and the last window are
    // taken down after the final CloseFront.
    SetShown(m_shade, !m_listQueue.empty());
    SetShown(m_alertWindow, IsAlertShown());
    SetShown(m_ratingWindow, IsRatingShown());
    if (m_listQueue.empty()) return;
    if (const auto* alert = std::get_if<NativeAlert>(&m_listQueue.front()))
        ShowAlert(*alert);
    else
        ShowRating(std::get<RatingDialogContent>(m_listQueue.front()));
}

void NativeDialogPanel::CloseFront() {
    if (m_listQueue.empty()) return;
    m_listQueue.pop_front();
    ShowFront();
}

void NativeDialogPanel::ShowAlert(const NativeAlert& alert) {
    SetText(m_alertTitle, alert.title);
    SetText(m_alertMessage, alert.message);
    FitAlertMessage(!alert.title.empty());
    SetButton(m_alertButton, true, AlertButtonText(alert.button));
}

// An alert without a title gives its message the title's band as well, so no empty strip is
// left above the words.
void NativeDialogPanel::FitAlertMessage(bool bTitled) {
    Text* message = m_alertMessage.Get();
    Text* title = m_alertTitle.Get();
    RectTransform* rect =
        message ? message->GetGameObject().GetComponent<RectTransform>() : nullptr;
    const RectTransform* titleRect =
        title ? title->GetGameObject().GetComponent<RectTransform>() : nullptr;
    if (!rect || !titleRect) return;
    // The built position and size are read once, before the first change to the rectangle. Read
    // again after an untitled alert, they would be the stretched values and the original place
    // would be lost.
    if (!m_bMessageRectKept) {
        m_vMessagePosition = rect->AnchoredPosition();
        m_vMessageSize = rect->SizeDelta();
        m_bMessageRectKept = true;
    }
    if (bTitled) {
        rect->SetAnchoredPosition(m_vMessagePosition);
        rect->SetSizeDelta(m_vMessageSize);
        return;
    }
    // Positions are taken as centres, so an edge lies half a height away. A message at y 0 with
    // height 100 has its bottom at -50; a title at y 80 with height 40 has its top at 100; the
    // message then gets centre 25 and height 150.
    const float bottom = m_vMessagePosition.y - m_vMessageSize.y * 0.5f;
    const float top = titleRect->AnchoredPosition().y + titleRect->SizeDelta().y * 0.5f;
    rect->SetAnchoredPosition({m_vMessagePosition.x, (top + bottom) * 0.5f});
    rect->SetSizeDelta({m_vMessageSize.x, top - bottom});
}

// Puts the window back to its first question, clearing what an earlier rating left: no stars lit,
// postpone and refuse offered, the other three buttons hidden until PickStars runs.
void NativeDialogPanel::ShowRating(const RatingDialogContent& content) {
    m_iStars = 0;
    SetText(m_ratingTitle, content.title);
    SetText(m_ratingMessage, content.message);
    for (const Handle<Image>& star : m_starImages)
        if (Image* image = star.Get()) image->color = kStarDim;
    SetButton(m_postponeButton, true, content.postponeButtonText);
    SetButton(m_refuseButton, true, content.refuseButtonText);
    SetButton(m_rateButton, false, content.rateButtonText);
    SetButton(m_feedbackButton, false, content.feedbackButtonText);
    SetButton(m_cancelButton, false, content.cancelButtonText);
}

// The player may tap again to change the rating, so each call sets all stars, the message and all
// five buttons afresh. With 3 stars, images 0 to 2 are lit and feedback is offered; with 4, the
// store button takes its place.
void NativeDialogPanel::PickStars(int stars) {
    if (!IsRatingShown()) return;
    const auto& content = std::get<RatingDialogContent>(m_listQueue.front());
    m_iStars = stars;
    for (int i = 0; i < kStarCount; ++i)
        if (Image* image = m_starImages[static_cast<std::size_t>(i)].Get())
            image->color = i < stars ? kStarLit : kStarDim;
    const bool high = stars >= kHighRatingFrom;
    SetText(m_ratingMessage, high ? content.highRatingMessage : content.lowRatingMessage);
    SetButton(m_postponeButton, false, content.postponeButtonText);
    SetButton(m_refuseButton, false, content.refuseButtonText);
    SetButton(m_rateButton, high, content.rateButtonText);
    SetButton(m_feedbackButton, !high, content.feedbackButtonText);
    SetButton(m_cancelButton, true, content.cancelButtonText);
}

void NativeDialogPanel::Finish(bool finalAnswer) {
    // Without a rating at the front, going on would drop an alert from the queue or record an
    // answer nobody gave.
    if (!IsRatingShown()) return;
    if (finalAnswer) RatingRule::RecordFinalAnswer();
    m_iStars = 0;
    CloseFront();
}

}  // namespace sc
