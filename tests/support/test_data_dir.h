#pragma once

#include <filesystem>
#include <string>

namespace sc::test {

// A path under the temporary folder of the running test's own: `prefix`, the process and the
// test's suite and name. The '/' of a parameterized test's name becomes '_': kept, it would
// make a folder inside another, and removing the inner one would leave the outer behind.
std::filesystem::path TestScratchPath(const std::string& prefix);

// A data folder of the running test's own (named after the test, removed afterwards), made
// the game's data folder with its preference stores open, the build tree's assets found, and
// the system browser kept closed.
class TestDataDir {
  public:
    explicit TestDataDir(const std::string& prefix);
    ~TestDataDir();
    TestDataDir(const TestDataDir&) = delete;
    TestDataDir& operator=(const TestDataDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string String() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace sc::test
