/*
 * Logs and stores each dialog request before raising its event, so a listener already finds it in
 * the list.
 */
#include "services/kit/native_dialogs.h"

#include "engine/core/log.h"

namespace sc {

void NativeDialogs::ShowAlert(NativeAlert alert) {
    Log::Info("Native alert: '{}' '{}'", alert.title, alert.message);
    alerts_.push_back(std::move(alert));
    // The reference points into the vector; a later request may move it.
    alertShown.Invoke(alerts_.back());
}

void NativeDialogs::ShowRatingDialog(RatingDialogContent content) {
    Log::Info("Rating dialog requested: '{}'", content.title);
    ratings_.push_back(std::move(content));
    ratingShown.Invoke(ratings_.back());
}

}  // namespace sc
