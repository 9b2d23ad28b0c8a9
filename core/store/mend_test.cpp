#include "core/store/mend.h"

#include <cfloat>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/codec.h"
#include "core/nav/world.h"

namespace tavlin {
namespace {

// One cat with only its required members; `member` replaces the one of its
// name, as in "born_unix": 5.
std::string cat_text(uint64_t id, const std::string& name, const std::string& member = "") {
  // Kept in a list of pairs so that a single member can be swapped while the rest stay valid and
  // in order.
  std::vector<std::pair<std::string, std::string>> members = {
      {"id", std::to_string(id)},
      {"name", json::quote(name)},
      {"breed", R"("tabby")"},
      {"born_unix", "1000"},
      {"age", "0"},
      {"stage", R"("kitten")"},
      {"stats", R"({"satiety": 80, "energy": 80, "happiness": 80, "hygiene": 80, "bladder": 0,
                    "litter": 0, "health": 100, "bond": 0, "weight": 1})"},
      {"traits", "[0.5, 0.5, 0.5, 0.5, 0.5, 0.5]"},
      {"appearance", R"({"coat": ["solid", "#000000", "#000000", "#000000", "#000000", "#000000",
                          "#000000", "#000000", "#000000"],
                         "size": 1, "build": 1, "age": "kitten", "pattern_seed": 7})"},
      {"care_mistakes", "0"},
      {"alerts", "[]"},
      {"sick", "false"},
      {"alive", "true"},
      {"zero_health_secs", "0"},
      {"memory", R"({"favorite_x": 0.5, "bowl_x": 0.1, "litter_x": 0.9, "bowl_food": 60,
                     "rough_handling": 0, "treats": [], "nap_spots": [0,0,0,0,0,0,0,0,0,0]})"},
      {"history", "[]"},
      {"rng", R"({"state": 1})"},
  };
  std::string text = "{";
  for (const auto& [key, value] : members) {
    std::string prefix = "\"" + key + "\": ";
    // The match is on the start of the text, with the quotes, the colon and one space exactly as
    // in prefix. A member written in another way, or with a name not in the list, replaces nothing
    // and is silently left out of the result.
    bool replaced = member.rfind(prefix, 0) == 0;
    // Size 1 means that only the opening brace is there, so the first member gets no comma before
    // it.
    text += (text.size() > 1 ? ", " : "") + (replaced ? member : prefix + value);
  }
  return text + "}";
}

std::string repeated(const std::string& item, size_t n) {
  std::string out;
  // The comma goes before every item but the first, because JSON allows none at the end of a list.
  for (size_t i = 0; i < n; ++i) out += (i ? "," : "") + item;
  return out;
}

// The present for the mending, later than both the saved time of 2000 and the usual birth of 1000.
// Births from 0 to 5000 inclusive are kept; one at 9000 or at the smallest 64-bit time becomes
// 2000.
constexpr int64_t kNow = 5000;

// A household of version 1 saved at 2000, with members added at its end.
std::string household_text(const std::string& members) {
  return R"({"version": 1, "saved_unix": 2000)" + (members.empty() ? "" : ", " + members) + "}";
}

TEST(MendHousehold, HostileFilesLoadAsUsableHouseholds) {
  struct Case {
    const char* name;
    std::string text;
    // The exact number of lines mend_household returns: one for each list cut short, each cat
    // renumbered and each birth replaced.
    size_t notes;
    std::function<void(const SaveFile&)> check;
  };
  const Case cases[] = {
      // 100,000 messes made 100,000 windows: the program never answered.
      {"messes past eight", household_text(R"("messes": [)" + repeated(R"({"x": 5, "puddle": true})", 100000) + "]"),
       1, [](const SaveFile& h) { EXPECT_EQ(h.messes.size(), kMaxMesses); }},
      {"hammocks past three", household_text(R"("hammocks": [)" + repeated("[1, 2]", 10000) + "]"),
       1, [](const SaveFile& h) { EXPECT_EQ(h.hammocks.size(), kMaxHammocks); }},
      {"eight messes and three hammocks stay",
       household_text(R"("messes": [)" + repeated(R"({"x": 5, "puddle": true})", 8) +
                      R"(], "hammocks": [)" + repeated("[1, 2]", 3) + "]"),
       0, [](const SaveFile& h) {
         // Plain numbers instead of the constants, so this row fails if a limit is ever lowered
         // below 8 messes or 3 hammocks.
         EXPECT_EQ(h.messes.size(), 8u);
         EXPECT_EQ(h.hammocks.size(), 3u);
       }},
      // Renaming the second of two cats with one id renamed the first.
      {"two cats with one id",
       household_text(R"("cats": [)" + cat_text(7, "A") + "," + cat_text(7, "B") + "]"),
       1, [](const SaveFile& h) {
         // Asserted first, because indexing past the end of the vector below would be undefined.
         ASSERT_EQ(h.cats.size(), 2u);
         EXPECT_EQ(h.cats[0].id, 7u);
         EXPECT_NE(h.cats[1].id, 7u);
         // The mending sets a repeated id to 0 before new ids are given out, so a 0 here would
         // mean that the second step did not happen.
         EXPECT_NE(h.cats[1].id, 0u);
         EXPECT_EQ(h.cats[1].id % 2, 1u);
         EXPECT_EQ(h.cats[1].name, "B");
       }},
      {"three cats with one id", household_text(R"("cats": [)" + cat_text(7, "A") + "," +
                                                cat_text(7, "B") + "," + cat_text(7, "C") + "]"),
       2, [](const SaveFile& h) {
         ASSERT_EQ(h.cats.size(), 3u);
         // By the time the third cat is checked the second already has id 0, but the first still
         // holds 7, so the third is found too. The two new ids must then differ from each other as
         // well as from 7.
         EXPECT_NE(h.cats[1].id, h.cats[2].id);
         EXPECT_NE(h.cats[2].id, 7u);
       }},
      // 1e308 in a float field refused the whole file.
      {"1e308 water", household_text(R"("water": 1e308)"), 0,
       [](const SaveFile& h) { EXPECT_EQ(h.water, 100.0f); }},
      {"water below empty", household_text(R"("water": -50)"), 0,
       [](const SaveFile& h) { EXPECT_EQ(h.water, 0.0f); }},
      {"needs and weight past their ranges",
       household_text(R"("cats": [)" +
                      cat_text(7, "A", R"("stats": {"satiety": 1e308, "energy": -1e308, "happiness": 3e38,
                        "hygiene": -50, "bladder": 0, "litter": 0, "health": 100, "bond": 0,
                        "weight": 1e30, "hydration": -1})") + "]"),
       0, [](const SaveFile& h) {
         const Stats& s = h.cats.at(0).stats;
         // Satiety was given as 1e308, beyond the range of a float, and happiness as 3e38, just
         // inside it. Both have to end at the upper limit, so the row covers the reading as well
         // as the clamping.
         EXPECT_EQ(s.satiety, 100.0f);
         EXPECT_EQ(s.energy, 0.0f);
         EXPECT_EQ(s.happiness, 100.0f);
         EXPECT_EQ(s.hygiene, 0.0f);
         EXPECT_EQ(s.weight, 1.6f);
         EXPECT_EQ(s.hydration, 0.0f);
       }},
      {"friendships, places and bowl past their ranges",
       household_text(R"("cats": [)" +
                      cat_text(7, "A", R"("memory": {"favorite_x": 1e308, "bowl_x": -3, "litter_x": 2,
                        "bowl_food": 500, "rough_handling": -1, "treats": [],
                        "nap_spots": [0,0,0,0,0,0,0,0,0,0], "friends": [[9, 40], [11, -2]]})") + "]"),
       0, [](const SaveFile& h) {
         const Memory& m = h.cats.at(0).memory;
         EXPECT_EQ(m.favorite_x, 1.0f);
         EXPECT_EQ(m.bowl_x, 0.0f);
         EXPECT_EQ(m.litter_x, 1.0f);
         EXPECT_EQ(m.bowl_food, 100.0f);
         EXPECT_EQ(m.rough_handling, 0.0f);
         ASSERT_EQ(m.friends.size(), 2u);
         // Each friend is a pair of id and friendship, and only the second part is clamped: 40
         // becomes 1 and -2 becomes 0.
         EXPECT_EQ(m.friends[0].second, 1.0f);
         EXPECT_EQ(m.friends[1].second, 0.0f);
       }},
      {"a trait past one", household_text(R"("cats": [)" +
                                         cat_text(7, "A", R"("traits": [1e308, -1, 0, 0, 0, 0])") + "]"),
       0, [](const SaveFile& h) {
         // Traits are read by position, so the first two numbers of the array, 1e308 and -1, land
         // in glutton and affectionate.
         EXPECT_EQ(h.cats.at(0).traits.glutton, 1.0f);
         EXPECT_EQ(h.cats.at(0).traits.affectionate, 0.0f);
       }},
      // The smallest 64-bit birth killed the cat at the first start.
      {"birth at the smallest 64-bit time",
       household_text(R"("cats": [)" + cat_text(7, "A", R"("born_unix": -9223372036854775808)") + "]"),
       1, [](const SaveFile& h) { EXPECT_EQ(h.cats.at(0).born_unix, 2000); }},
      {"birth in the future", household_text(R"("cats": [)" + cat_text(7, "A", R"("born_unix": 9000)") + "]"),
       1, [](const SaveFile& h) { EXPECT_EQ(h.cats.at(0).born_unix, 2000); }},
      {"birth now stays", household_text(R"("cats": [)" + cat_text(7, "A", R"("born_unix": 5000)") + "]"),
       0, [](const SaveFile& h) { EXPECT_EQ(h.cats.at(0).born_unix, 5000); }},
      {"birth at 1970 stays", household_text(R"("cats": [)" + cat_text(7, "A", R"("born_unix": 0)") + "]"),
       0, [](const SaveFile& h) { EXPECT_EQ(h.cats.at(0).born_unix, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = read_save(c.text);
    // A text that cannot be read ends the whole test here, since there is no household for the
    // steps below.
    ASSERT_TRUE(read.ok()) << read.error();
    // Comes before the mending, which relies on the legacy cat and missing ids having been dealt
    // with already.
    adopt_loaded(*read);
    std::vector<std::string> notes = mend_household(*read, kNow);
    // The first note is printed when the count is wrong; the test for empty is needed because
    // front() on an empty vector is undefined.
    EXPECT_EQ(notes.size(), c.notes) << (notes.empty() ? "" : notes.front());
    // An ASSERT that fails inside the function leaves only that function, so the remaining rows
    // still run.
    c.check(*read);
  }
}

// A clock put back left the reminders made meanwhile years ahead; they come
// back, each with a line for the trace, and stay in the order they are due.
TEST(MendHousehold, RemindersOfAClockPutBackComeBackInOrder) {
  constexpr int64_t kDay = 86400, kYears = 3652 * kDay;
  const int64_t now = 1'743'789'600;  // 2025-04-04 18:00 UTC
  auto household = [&](int64_t saved) {
    return R"({"version": 1, "saved_unix": )" + std::to_string(saved) + R"(, "notices": [)" +
           R"({"id": 1, "text": "Tea", "at": )" + std::to_string(now + kYears + 3600) + R"(, "repeat": "Daily"},)" +
           R"({"id": 3, "text": "Call", "at": )" + std::to_string(now + kYears + 60) + R"(},)" +
           R"({"id": 5, "text": "Soon", "at": )" + std::to_string(now + 600) + R"(, "repeat": "Daily"}]})";
  };
  auto read = read_save(household(now + kYears));
  ASSERT_TRUE(read.ok()) << read.error();
  std::vector<std::string> notes = mend_household(*read, now, TimeZone(0));
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0], "reminder 1 at " + std::to_string(now + kYears + 3600) + " brought back to " +
                          std::to_string(now + 3600) + ": the clock is " + std::to_string(kYears) +
                          " s behind the last save");
  ASSERT_EQ(read->notices.size(), 3u);
  EXPECT_EQ(read->notices[0].id, 3u);  // one minute from now
  EXPECT_EQ(read->notices[0].at, now + 60);
  EXPECT_EQ(read->notices[1].id, 5u);
  EXPECT_EQ(read->notices[2].id, 1u);

  auto kept = read_save(household(now - kDay));
  ASSERT_TRUE(kept.ok()) << kept.error();
  EXPECT_TRUE(mend_household(*kept, now, TimeZone(0)).empty());
  EXPECT_EQ(kept->notices[0].at, now + kYears + 3600);
}

}  // namespace
}  // namespace tavlin
