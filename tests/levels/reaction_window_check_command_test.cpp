#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/binary_run.h"
#include "tests/support/level_data_fixture.h"

namespace sc::test {
namespace {

class ReactionWindowCheckCommandTest : public LevelDataFixture {};

// A level whose second shot follows a 0.05 s wind-up cannot be blocked from near the top: the
// catalogue check rejects it and names the shot and the floor, and fails.
TEST_F(ReactionWindowCheckCommandTest, AnUnfairShippedLevelIsRejectedByNameShotAndFloor) {
    WriteStandardCatalogue();
    WriteBundle("hard", {{"Stage_hard_0001", PlainLevelDocument(5)},
                         {"Stage_hard_0002",
                          PlainLevelDocument(6, ENEMY_CATEGORY::CANNON, {2.0f, 0.05f})}});
    const BinaryRun result =
        RunGameBinary(SHIELDCLIMB_BINARY, {"--data-dir", dataDir.string(), "--assets-dir",
                                           assetsDir.string(), "levels", "check", "--json"});
    EXPECT_EQ(result.exitCode, 1);
    const auto report = nlohmann::json::parse(result.out);
    ASSERT_EQ(report.at("rejected").size(), 1u) << result.out;
    EXPECT_EQ(report.at("rejected")[0].at("name"), "Stage_hard_0002");
    const std::string reason = report.at("rejected")[0].at("reason");
    EXPECT_EQ(reason.rfind("reaction window: shot 2 at floor 5 gives ", 0), 0u) << reason;
    EXPECT_NE(reason.find("a person needs 0.55"), std::string::npos) << reason;
}

}  // namespace
}  // namespace sc::test
