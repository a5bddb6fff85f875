#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/prefs.h"
#include "services/external_functions.h"
#include "services/kit/services_kit.h"
#include "services/kit/system_browser.h"
#include "tests/support/test_data_dir.h"

namespace sc {

// An engine with its own data folder and the services bridge on a scene object.
class ServicesFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        data = std::make_unique<test::TestDataDir>("sc_services");
        dataDir = data->Path();
    }

    Ostrel::ExternalFunctions& MakeBridge(AdsMode mode) {
        ServicesKit::Get().Configure(mode, dataDir.string());
        auto& bridge =
            GameObject::Create("ExternalFunctions")->AddComponent<Ostrel::ExternalFunctions>();
        return bridge;
    }
    // Steps until the bridge's analytics are ready (the answer comes from a worker thread).
    void WaitForAnalytics(Ostrel::ExternalFunctions& bridge) {
        engine.Tick(1.0f / 60.0f);
        ServicesKit::Get().analytics.WaitForWorker();
        ASSERT_TRUE(bridge.IsAnalyticsInitialized.load());
    }
    void Step(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60.0f);
    }

    // The data folder goes after the engine (members go in reverse order), so what the
    // objects write as they are destroyed lands in it before it is removed.
    std::unique_ptr<test::TestDataDir> data;
    std::filesystem::path dataDir;
    Engine engine;
};

}  // namespace sc
