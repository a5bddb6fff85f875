/*
 * Gives a test a data folder named after the process and the test, and points the data paths, the
 * preference stores and the system browser at it or at a quiet state. The constructor sets all
 * this up and the destructor closes the stores before it deletes the folder.
 */
#include "tests/support/test_data_dir.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/platform/data_paths.h"
#include "engine/platform/prefs.h"
#include "services/kit/system_browser.h"

namespace sc::test {

namespace {
std::string CurrentTestId() {
    // current_test_info() is null when no test is running, for example in global setup; the id is
    // then "run".
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string id = info ? std::string(info->test_suite_name()) + "_" + info->name() : "run";
    for (char& c : id)
        if (c == '/') c = '_';
    return id;
}
}  // namespace

std::filesystem::path TestScratchPath(const std::string& prefix) {
    return std::filesystem::temp_directory_path() /
           (prefix + "_" + std::to_string(::getpid()) + "_" + CurrentTestId());
}

TestDataDir::TestDataDir(const std::string& prefix) : path_(TestScratchPath(prefix)) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    DataPaths::SetDataDir(path_);
    DataPaths::SetBuildAssetsDir(SHIELDCLIMB_BUILD_ASSETS);
    Prefs::Open(path_);
    SystemBrowser::SetLaunchEnabled(false);
    SystemBrowser::ResetPace();
}

TestDataDir::~TestDataDir() {
    Prefs::Close();
    // With an error_code a failed removal is reported in `ec` instead of being thrown out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace sc::test
