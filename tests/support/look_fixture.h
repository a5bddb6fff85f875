#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/platform/data_paths.h"
#include "engine/platform/prefs.h"
#include "tests/support/render_fixture.h"
#include "tests/support/test_data_dir.h"

namespace sc {

// Real frames of the game's own scenes, each test with a data folder of its own (named
// `prefix`, the process and the test) that is removed after it.
class LookFixture : public RenderFixture {
  protected:
    explicit LookFixture(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BUILD_ASSETS);
        dataDir = test::TestScratchPath(prefix_);
        std::filesystem::remove_all(dataDir);
        DataPaths::SetDataDir(dataDir);
    }
    void TearDown() override {
        Prefs::Close();
        RenderFixture::TearDown();
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
    }

    std::filesystem::path dataDir;

  private:
    std::string prefix_;
};

}  // namespace sc
