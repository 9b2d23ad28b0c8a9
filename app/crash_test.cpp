// The crash path on Windows: crash_hook appends one record to crash.log in
// the data folder, and writes nothing when that folder is missing.

#include "app/crash.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace tavlin {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The search resumes one character after each hit, so overlapping matches count too: "aaa" holds
// "aa" twice.
size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Points TAVLIN_DATA at a folder of the test's own, so that crash_hook writes there. The process
// id and test name in the path keep tests that run side by side apart.
class CrashLog : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("tavlin-crash-" + std::to_string(GetCurrentProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A crash.log left by an earlier run would upset the record count.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    SetEnvironmentVariableW(L"TAVLIN_DATA", folder_.wstring().c_str());
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"TAVLIN_DATA", nullptr);
    // With an error code remove_all reports failure without throwing, so a failed clean-up does
    // not fail the test.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  fs::path folder_;
};

TEST_F(CrashLog, EachFailureAppendsOneRecord) {
  crash_hook("index out of range at app/tick.cpp:12:3");
  const fs::path log = folder_ / "crash.log";
  ASSERT_TRUE(fs::exists(log));
  std::string text = read_all(log);
  // rfind from position 0 can match only at the very start, so this checks the record's first
  // word.
  EXPECT_EQ(text.rfind("unix ", 0), 0u) << text;
  EXPECT_NE(text.find("\nindex out of range at app/tick.cpp:12:3\n"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
  crash_hook("create cat window at app/kitty.cpp:40:5");
  text = read_all(log);
  // Two headers show that the second call appended instead of overwriting.
  EXPECT_EQ(count_of(text, "unix "), 2u);
  EXPECT_NE(text.find("create cat window"), std::string::npos);
}

TEST_F(CrashLog, AMissingDataFolderGetsNoRecord) {
  const fs::path missing = folder_ / "not made";
  SetEnvironmentVariableW(L"TAVLIN_DATA", missing.wstring().c_str());
  crash_hook("failure");
  // The folder itself is checked, because crash_hook must not create it.
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace tavlin
