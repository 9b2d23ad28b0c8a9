/*
 * Runs load_balance on a real temporary folder and checks the rates, the two flags and what is
 * left on disk. The fixture's put and contents work on dir_, which a test may point elsewhere.
 */
#include "app/logic/balance.h"

#include <fstream>

#include <gtest/gtest.h>

#include "core/base/temp_folder.h"

namespace tavlin {
namespace {

class BalanceFile : public ::testing::Test {
 protected:
  void put(const std::string& text) {
    std::filesystem::create_directories(dir_);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // load_balance reads it.
    std::ofstream(dir_ / "balance.json", std::ios::binary) << text;
  }
  std::string contents() {
    std::ifstream in(dir_ / "balance.json", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // Declared before dir_, which is initialized from its path.
  TempFolder folder_{"tavlin-balance"};
  std::filesystem::path dir_ = folder_.path();
};

TEST_F(BalanceFile, MissingFileIsWrittenWithDefaultsAndReadsBack) {
  BalanceLoad first = load_balance(dir_ / "nested");
  EXPECT_TRUE(first.wrote_defaults);
  // From here contents() reads the file that was just written in the nested folder.
  dir_ = dir_ / "nested";
  std::string written = contents();
  // rfind from position 0 matches only at the start, making this a prefix check.
  EXPECT_EQ(written.rfind("{\n  \"satiety_decay\": 6.0,", 0), 0u) << written;
  BalanceLoad second = load_balance(dir_);
  EXPECT_FALSE(second.wrote_defaults);
  EXPECT_FALSE(second.invalid);
  EXPECT_EQ(json::write_text(second.rates), written);
}

TEST_F(BalanceFile, ValidAndInvalidFiles) {
  struct Case { const char* name; const char* text; bool invalid; float thirst; float satiety_decay; };
  // An array fills the members in order, so [1, 2] sets satiety_decay to 1 and thirst to 2. A
  // missing member keeps its default, and the invalid cases expect the defaults 7 and 6 for both,
  // even where a good thirst came first.
  const Case cases[] = {
      {"one member", R"({"thirst": 10})", false, 10.0f, 6.0f},
      {"array of two", "[1, 2]", false, 2.0f, 1.0f},
      {"string value", R"({"thirst": "10"})", true, 7.0f, 6.0f},
      {"trailing text", R"({"thirst": 10} x)", true, 7.0f, 6.0f},
      {"repeated key", R"({"thirst": 10, "thirst": 11})", true, 7.0f, 6.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put(c.text);
    BalanceLoad got = load_balance(dir_);
    EXPECT_EQ(got.invalid, c.invalid);
    EXPECT_FALSE(got.wrote_defaults);
    EXPECT_EQ(got.rates.thirst, c.thirst);
    EXPECT_EQ(got.rates.satiety_decay, c.satiety_decay);
    EXPECT_EQ(contents(), c.text);  // never rewritten
  }
}

TEST_F(BalanceFile, AFolderInTheWayGivesDefaults) {
  std::filesystem::create_directories(dir_ / "balance.json");
  BalanceLoad got = load_balance(dir_);
  // The flag reports the attempt: a file cannot be opened over a folder, yet it is set.
  EXPECT_TRUE(got.wrote_defaults);
  EXPECT_EQ(got.rates.thirst, Rates{}.thirst);
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "balance.json"));
}

}  // namespace
}  // namespace tavlin
