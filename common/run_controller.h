#pragma once

namespace sc {

class Player;

// What the pieces of a stage may ask of the run: the knight, and the end of the run. The run
// controller on the "MasterManager" object answers it; the folders below the controller reach
// it only through this seam.
class RunController {
  public:
    virtual Player* GetPlayer() const = 0;
    virtual void GameOver() = 0;
    virtual void Clear() = 0;
    // True in the lobby, between runs.
    virtual bool InLobby() const = 0;
    // Starts a run from the lobby, as the lobby's start control does.
    virtual void StartRun() = 0;
    // Leaves the run for the lobby without a result.
    virtual void AbandonRun() = 0;

    // The controller on the "MasterManager" object, or null when there is none.
    static RunController* Find();

  protected:
    ~RunController() = default;
};

}  // namespace sc
