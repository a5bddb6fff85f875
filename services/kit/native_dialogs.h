#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace sc {

// A native alert or the store's rating dialog as the kit shows it. Headless runs keep the
// requests; the window presents them as modal dialogs.
struct NativeAlert {
    std::string title;
    std::string message;
    std::string button = "OK";
};

struct RatingDialogContent {
    std::string title, message, lowRatingMessage, highRatingMessage, postponeButtonText,
        refuseButtonText, rateButtonText, cancelButtonText, feedbackButtonText;
};

class NativeDialogs {
  public:
    void ShowAlert(NativeAlert alert);
    void ShowRatingDialog(RatingDialogContent content);

    const std::vector<NativeAlert>& Alerts() const { return alerts_; }
    const std::vector<RatingDialogContent>& RatingRequests() const { return ratings_; }

    Event<const NativeAlert&> alertShown;
    Event<const RatingDialogContent&> ratingShown;

  private:
    std::vector<NativeAlert> alerts_;
    std::vector<RatingDialogContent> ratings_;
};

}  // namespace sc
