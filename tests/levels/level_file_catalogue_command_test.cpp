/*
 * Runs the built game binary as a separate process and judges its level commands by exit code and
 * printed report. The fixture supplies a data directory and an assets directory; one helper points
 * the binary at bundles written by the test itself, the other at the assets of the build. A test
 * writes its bundles first, then runs a command, then parses standard output as JSON or searches
 * it as text. The exit codes expected here are 0 for success, 1 for a failed check and 2 for a
 * stage number that is refused.
 */
#include <array>
#include <cstdio>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/binary_run.h"
#include "tests/support/level_data_fixture.h"

namespace sc::test {

namespace {

using CommandResult = BinaryRun;

// Runs the game binary with `arguments`; stdout is captured, the log goes to stderr.
CommandResult RunBinary(const std::string& arguments) {
    return RunGameBinary(SHIELDCLIMB_BINARY, arguments);
}

class CatalogueCommandTest : public LevelDataFixture {
  protected:
    // Ends in a space because callers append the subcommand directly. The quotes keep a path
    // containing spaces together as one argument.
    std::string Common() const {
        return "--data-dir '" + dataDir.string() + "' --assets-dir '" + assetsDir.string() + "' ";
    }
    std::string Shipped() const {
        return "--data-dir '" + dataDir.string() + "' --assets-dir '" + SHIELDCLIMB_BUILD_ASSETS +
               "' ";
    }
};

// The person's 1 670 runs over the shipped levels are `levels prove`'s (the CI subset plays a
// sample); here the structure and the rule.
TEST_F(CatalogueCommandTest, TheShippedBundlesPassTheCheck) {
    const CommandResult result = RunBinary(Shipped() + "levels check --rule-only --json");
    // Stops before the parse, so a failed run shows its raw output instead of a JSON exception.
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const auto report = nlohmann::json::parse(result.out);
    EXPECT_EQ(report.at("tuto"), 20);
    // The tutorial count is exact, while these are lower bounds, so shipping more normal or hard
    // levels does not break the test.
    EXPECT_GE(report.at("normal"), 100);
    EXPECT_GE(report.at("hard"), 30);
    EXPECT_TRUE(report.at("rejected").empty());
    EXPECT_EQ(report.at("person_runs"), 0);
}

// Without --rule-only the person plays every level the rule passed, ten seeds each.
TEST_F(CatalogueCommandTest, TheCatalogueCheckHasThePersonPlayEveryLevel) {
    WriteStandardCatalogue();
    const CommandResult result = RunBinary(Common() + "levels check --json --jobs 2");
    const auto report = nlohmann::json::parse(result.out);
    const int levels = report.at("tuto").get<int>() + report.at("normal").get<int>() +
                       report.at("hard").get<int>();
    EXPECT_EQ(report.at("person_runs"), 10 * levels) << result.out;
    // The person may fail some generated levels, so the exit code is checked against the report
    // rather than fixed at 0.
    EXPECT_EQ(result.exitCode, report.at("rejected").empty() ? 0 : 1) << result.out;
}

TEST_F(CatalogueCommandTest, ABadLevelFailsTheCheckAndIsNamed) {
    WriteStandardCatalogue();
    // Must follow the standard catalogue, so that these two entries are the hard levels the check
    // sees.
    WriteBundle("hard", {{"Stage_hard_0001", PlainLevelDocument(4)},
                         {"Stage_hard_0002", "{\"iTowerHeight\": 3}"}});
    const CommandResult result = RunBinary(Common() + "levels check --json");
    EXPECT_EQ(result.exitCode, 1);
    const auto report = nlohmann::json::parse(result.out);
    // Counts only levels that passed: two entries minus the rejected one gives 1.
    EXPECT_EQ(report.at("hard"), 1);
    ASSERT_EQ(report.at("rejected").size(), 1u);
    EXPECT_EQ(report.at("rejected")[0].at("name"), "Stage_hard_0002");
    EXPECT_EQ(report.at("rejected")[0].at("reason"), "missing key \"EnemyData\"");
}

TEST_F(CatalogueCommandTest, ACatalogueShortOfTheStageRulesNeedsFails) {
    WriteStandardCatalogue(19, 3, 1);
    const CommandResult result = RunBinary(Common() + "levels check");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.out.find("problem stages 1-12 need Stage_tuto_0020"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("at least 4 normal levels, found 3"), std::string::npos);
    EXPECT_NE(result.out.find("FAILED"), std::string::npos);
}

TEST_F(CatalogueCommandTest, StageInfoGivesKindDesignSectionsAndHeights) {
    const CommandResult tutorial = RunBinary(Shipped() + "stage-info 3 --json");
    ASSERT_EQ(tutorial.exitCode, 0);
    const auto three = nlohmann::json::parse(tutorial.out);
    EXPECT_EQ(three.at("stage"), 3);
    EXPECT_EQ(three.at("kind"), "RARE");
    EXPECT_EQ(three.at("design"), 1);
    EXPECT_EQ(three.at("sections"), nlohmann::json({"Stage_tuto_0003", "Stage_tuto_0004"}));
    EXPECT_EQ(three.at("heights").size(), 2u);

    const CommandResult first = RunBinary(Shipped() + "stage-info 110 --seed 9 --json");
    const CommandResult second = RunBinary(Shipped() + "--seed 9 stage-info 110 --json");
    ASSERT_EQ(first.exitCode, 0);
    // The seed is accepted before or after the subcommand, and both outputs must match byte for
    // byte.
    EXPECT_EQ(first.out, second.out) << "a seed replays the same draw";
    const auto epic = nlohmann::json::parse(first.out);
    EXPECT_EQ(epic.at("kind"), "EPIC");
    EXPECT_EQ(epic.at("design"), 3);
    ASSERT_EQ(epic.at("sections").size(), 4u);
    std::set<std::string> distinct;
    for (const auto& name : epic.at("sections")) distinct.insert(name.get<std::string>());
    // The set drops repeats, so four names left from four sections mean no level was drawn twice.
    EXPECT_EQ(distinct.size(), 4u);
    for (const auto& height : epic.at("heights")) {
        EXPECT_GE(height.get<int>(), 4);
        EXPECT_LE(height.get<int>(), 12);
    }
    EXPECT_EQ(RunBinary(Shipped() + "stage-info 0 --json").exitCode, 2);
}

}  // namespace

}  // namespace sc::test
