#pragma once

#include <memory>
#include <vector>

#include "engine/input/input_source.h"

namespace sc {

// Times the polls of another input source: what the bot or script that plays a run costs a
// frame, apart from the game's own share. The time is added to a counter the owner reads.
class TimedInputSource : public InputSource {
  public:
    TimedInputSource(std::unique_ptr<InputSource> source, double& secondsSpent);

    void Poll(double unscaledTime, std::vector<InputEvent>& out) override;
    bool Finished() const override { return source_->Finished(); }

  private:
    std::unique_ptr<InputSource> source_;
    double& secondsSpent_;
};

}  // namespace sc
