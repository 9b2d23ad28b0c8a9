/*
 * Checks start-up's changes to a household and the notice for failed saves. The fixture keeps one
 * SaveFile, the built-in breeds and a seeded generator, and its tests fill the household through
 * the command-line path before checking the cats. The notice test needs no household and walks one
 * flag through a run of saves.
 */
#include "app/logic/household.h"

#include <gtest/gtest.h>

#include "core/text/text.h"

namespace tavlin {
namespace {

class Household : public ::testing::Test {
 protected:
  const std::vector<Breed> breeds_ = builtin_breeds();
  SaveFile household_;
  Rng rng_{99};
  static constexpr double kNow = 1'800'000'000.0;

  void add_cats(const char* ids) {
    StartArgs args;
    args.add = ids;
    add_command_line_cats(household_, breeds_, args, kNow, rng_);
  }
};

TEST_F(Household, AdoptReplacesEveryCatAndSkipsUnknownIds) {
  add_cats("tabby,grey");
  StartArgs args;
  // The empty entry and the unknown id are skipped, and the blank before "vendi" does not stop it
  // from being found.
  args.adopt = "piru,,nosuch, vendi";
  args.stage = "senior";
  add_command_line_cats(household_, breeds_, args, kNow, rng_);
  ASSERT_EQ(household_.cats.size(), 2u);
  EXPECT_EQ(household_.cats[0].breed, "piru");
  EXPECT_EQ(household_.cats[1].breed, "vendi");
  for (const Cat& cat : household_.cats) EXPECT_EQ(cat.stage, Stage::Senior);
}

TEST_F(Household, AddGrowsPastSixAndKeepsKittensByDefault) {
  add_cats("tabby,grey,black");
  // Repeated breeds are added again, so 3 + 8 gives 11 cats.
  add_cats("tabby,tuxedo,grey,calico,siamese,black,salka,quibel");
  ASSERT_EQ(household_.cats.size(), 11u);
  EXPECT_EQ(household_.cats.back().breed, "quibel");
  EXPECT_EQ(household_.cats.back().stage, Stage::Kitten);
}

TEST_F(Household, EmptyHouseholdGetsExactlyOneCat) {
  auto events = prepare_household(household_, breeds_, StartArgs{}, kNow, Rates{}, rng_);
  // The only cat is adopted after the catch-up, so it has no events.
  EXPECT_TRUE(events.empty());
  ASSERT_EQ(household_.cats.size(), 1u);
  EXPECT_TRUE(household_.cats[0].alive);
  EXPECT_NE(find_breed(breeds_, household_.cats[0].breed), nullptr);
}

TEST_F(Household, AdoptRandomLeavesOutNamedBreedsThatLive) {
  std::vector<Cat> cats;
  for (const Breed& breed : breeds_) {
    if (!breed.fixed_name) continue;
    Cat cat;
    // Only the breed is set; the test relies on a new Cat counting as alive.
    cat.breed = breed.id;
    cats.push_back(cat);
  }
  ASSERT_FALSE(cats.empty());
  // The pick is random, so many draws are checked for a named breed slipping through.
  for (int i = 0; i < 200; ++i) {
    auto cat = adopt_random(breeds_, cats, rng_, kNow);
    ASSERT_TRUE(cat.has_value());
    const Breed* breed = find_breed(breeds_, cat->breed);
    ASSERT_NE(breed, nullptr);
    EXPECT_FALSE(breed->fixed_name.has_value()) << cat->breed;
  }
  EXPECT_FALSE(adopt_random({}, cats, rng_, kNow).has_value());
}

TEST_F(Household, ClosedTimeAgesEveryCat) {
  add_cats("tabby,grey");
  // Four days are 345600 s, well past the 300 s up to which needs count as online.
  household_.saved_unix = int64_t(kNow) - 4 * 86400;
  double before = household_.cats[0].age;
  auto events = catch_up_household(household_, kNow, Rates{});
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].first, household_.cats[0].id);
  // Allows a minute less than the full gap.
  for (const Cat& cat : household_.cats) EXPECT_GE(cat.age - before, 4.0 * 86400 - 60.0);
}

// A full disk or a read-only folder lost every change without a word.
TEST(SaveFailureNotice, ToldOncePerRunOfFailures) {
  const Status ok;
  const Status failed = fail("cannot create save.tmp");
  struct Step { const char* name; const Status* saved; bool told; };
  const Step steps[] = {
      {"a save that works says nothing", &ok, false},
      {"the first failure is told", &failed, true},
      {"the second failure in a row is not", &failed, false},
      {"nor the third", &failed, false},
      {"a save that works in between", &ok, false},
      {"makes the next failure told again", &failed, true},
  };
  // One flag runs through all the steps, so their order matters: each result depends on the saves
  // before it.
  bool told = false;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    auto notice = save_failure_notice(told, *s.saved, Lang::De, "D:\\pets\\save.json");
    ASSERT_EQ(notice.has_value(), s.told);
    if (notice) {
      // The text is built from the same table entry, so rewording the message does not break the
      // test; the next check makes sure the path is really in it.
      EXPECT_EQ(*notice, fill(tr(Lang::De, "save.failed"), {{"{file}", "D:\\pets\\save.json"}}));
      EXPECT_NE(notice->find("D:\\pets\\save.json"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace tavlin
