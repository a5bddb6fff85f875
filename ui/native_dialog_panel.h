#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <variant>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "services/kit/native_dialogs.h"

namespace sc {

class Button;
class GameObject;
class Image;
class ServicesKit;
class Text;

// The kit's native alerts and the store's rating dialog, drawn in the game window as modal
// dialogs: a shade over every panel takes the pointer while one is open, and requests that
// arrive meanwhile wait their turn in order. The rating dialog asks for one to five stars;
// a low rating offers feedback, a high one the store; refusing or rating is the player's
// final answer, after which the dialog is never requested again. It sits on a root canvas
// that survives scene loads; a copy brought by a reload of the master scene destroys itself.
class NativeDialogPanel : public Component {
  public:
    static constexpr int kStarCount = 5;
    // Ratings from this many stars on are sent to the store; lower ones ask for feedback.
    static constexpr int kHighRatingFrom = 4;

    struct DialogButton {
        Handle<Button> button;
        Handle<Text> label;
    };

    // Set by the builder.
    Handle<GameObject> m_shade;
    Handle<GameObject> m_alertWindow;
    Handle<Text> m_alertTitle;
    Handle<Text> m_alertMessage;
    DialogButton m_alertButton;
    Handle<GameObject> m_ratingWindow;
    Handle<Text> m_ratingTitle;
    Handle<Text> m_ratingMessage;
    std::array<Handle<Button>, kStarCount> m_stars;
    std::array<Handle<Image>, kStarCount> m_starImages;
    DialogButton m_postponeButton, m_refuseButton, m_rateButton, m_feedbackButton, m_cancelButton;

    bool IsShowing() const { return !m_listQueue.empty(); }
    bool IsAlertShown() const;
    bool IsRatingShown() const;
    // Dialogs waiting behind the one on screen.
    std::size_t WaitingCount() const { return m_listQueue.empty() ? 0 : m_listQueue.size() - 1; }
    // Stars picked in the rating dialog on screen, 0 before the player picks.
    int Stars() const { return m_iStars; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    using Request = std::variant<NativeAlert, RatingDialogContent>;

    void Enqueue(Request request);
    void ShowFront();
    void CloseFront();
    void ShowAlert(const NativeAlert& alert);
    void FitAlertMessage(bool bTitled);
    void ShowRating(const RatingDialogContent& content);
    void PickStars(int stars);
    void Finish(bool finalAnswer);
    void WireButtons();

    ServicesKit* m_kit = nullptr;
    std::deque<Request> m_listQueue;
    int m_iStars = 0;
    std::uint64_t m_iAlertToken = 0;
    std::uint64_t m_iRatingToken = 0;
    bool m_bSubscribed = false;
    bool m_bDuplicate = false;
    // The message's place as built, for alerts with a title.
    glm::vec2 m_vMessagePosition{0.0f};
    glm::vec2 m_vMessageSize{0.0f};
    bool m_bMessageRectKept = false;
};

}  // namespace sc
