#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/headless_frame.h"
#include "engine/core/engine.h"
#include "engine/core/log_capture.h"
#include "levels/level_data.h"

namespace sc {
class CameraController2D;
class LevelMgr;
class Player;
class Scene;
class Transform;
}  // namespace sc

namespace sc::test {

// A stage played headless: the master scene (knight, "Projectiles" with "Flying", the main
// camera with its controller, "MasterManager", the fever bar "FeverInner") and the real
// "Level" scene beside it, built from the given sections. Input is what the test holds each
// frame (pointer button 0), frames are stepped at a fixed 1/60 s, log lines are captured.
//
// The master scene is BuildMinimalMaster's stand-in (no panels, no level generator), which
// replaces the registered "Master" so that a test sees only what the knight needs; every
// lookup goes by the scene's object names, so the real master scene would serve as well.
class StageHarness {
  public:
    static constexpr float kFrame = HeadlessFrame::kSeconds;

    // What the stage brings up beside the knight's minimal master scene.
    struct Options {
        // Above 0: stored as the player's "Stage" and read by a GameMgr in the master scene.
        int stage = 0;
        // The services bridge on "ExternalFunctions" with the kit configured in the data
        // folder; the analytics answer is awaited after the first frame, so events count.
        bool services = false;
        // The level editor's scene "MapTool" is loaded first and the master scene beside it.
        bool mapTool = false;
        // An inactive overlay "ArrowTutorial" with a canvas group, wired to the knight.
        bool arrowTutorialCanvas = false;
    };

    // Sections of `height` floors each (plain floors, the foothold last).
    static std::shared_ptr<LevelData> Section(int height, const std::string& name,
                                              std::vector<LADDER_CATEGORY> ladders = {});

    explicit StageHarness(LevelDataList sections = {Section(4, "Stage_tuto_0001")});
    StageHarness(LevelDataList sections, Options options);
    ~StageHarness();
    StageHarness(const StageHarness&) = delete;
    StageHarness& operator=(const StageHarness&) = delete;

    Engine& GetEngine() { return *engine_; }
    Player& Knight() const;
    Transform& KnightTransform() const;
    LevelMgr& Level() const;
    CameraController2D& CameraController() const;
    LogCapture& Logs() { return logs_; }
    // The analytics events recorded so far (needs Options::services).
    std::vector<std::string> Events() const;

    // What the player holds from the next frame on.
    void Hold(bool held) { held_ = held; }
    // One frame of kFrame; `seconds` worth of frames.
    void Frame();
    void Step(float seconds);
    // Frames until `done` holds (checked after each frame) or `limit` seconds pass.
    bool StepUntil(const std::function<bool()>& done, float limit);
    // The knight's climb started as the run controller starts it, plus its 1 s start.
    void StartClimb();

    // The master scene's minimal stand-in.
    static void BuildMinimalMaster(Scene& scene);

  private:
    void BuildMaster(Scene& scene) const;

    Options options_;
    std::filesystem::path dataDir_;
    LogCapture logs_;
    std::unique_ptr<Engine> engine_;
    bool held_ = false;
};

}  // namespace sc::test
