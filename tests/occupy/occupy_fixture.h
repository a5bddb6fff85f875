#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "common/singleton.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/prefs.h"
#include "occupy/data_manager.h"
#include "occupy/occupy_manager.h"
#include "tests/support/test_data_dir.h"

namespace sc {

// A sheet as the build ships it.
inline std::string ReadShippedSheet(const std::string& sheet) {
    std::ifstream in(std::filesystem::path(SHIELDCLIMB_BUILD_ASSETS) / "tables" / (sheet + ".csv"));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An engine with its own data folder and a fixed clock.
class OccupyFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        data = std::make_unique<test::TestDataDir>("sc_occupy");
        dataDir = data->Path();
        Singleton<OccupyManager>::appIsClosing = false;
        Singleton<DataManager>::appIsClosing = false;
        Clock::SetFixed(*Clock::Parse("2024/03/01 10:00:00"));
    }
    // The folder and its stores go after the engine (members go in reverse order), so what
    // the objects write as they are destroyed lands in the folder before it is removed.
    void TearDown() override { Clock::UseSystem(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60.0f);
    }
    // Steps until the tables are read, a few seconds at most (an online pull runs on a
    // worker thread).
    bool StepUntilPulled(DataManager& data) {
        for (int i = 0; i < 3000 && !data.IsPulled(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return data.IsPulled();
    }
    // The occupy state with the shipped tables attached.
    OccupyManager& ReadyOccupy() {
        OccupyManager* occupy = OccupyManager::getInstance();
        Step(3);
        EXPECT_TRUE(occupy->IsValueSet());
        return *occupy;
    }
    static std::string ReadShipped(const std::string& sheet) { return ReadShippedSheet(sheet); }

    std::unique_ptr<test::TestDataDir> data;
    std::filesystem::path dataDir;
    Engine engine;
};

}  // namespace sc
