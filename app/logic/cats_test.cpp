#include "app/logic/cats.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "app/logic/household.h"
#include "core/sim/care.h"
#include "core/text/text.h"

namespace tavlin {
namespace {

// A whole number of seconds, so converting it to int64_t loses nothing and the stored times can be
// tested for equality.
constexpr double kNow = 1'800'000'000.0;

// Each test gets a fresh fixture, so cats_ starts empty and rng_ starts from the same seed
// whatever ran before.
class Adopting : public ::testing::Test {
 protected:
  const std::vector<Breed> breeds_ = builtin_breeds();
  std::vector<Cat> cats_;
  Rng rng_{7};
  LifeConfig life_;

  // An unknown id marks the test as failed but lets it run on with breed 0, because a function
  // that returns a value cannot use the ASSERT macros.
  size_t breed_index(std::string_view id) const {
    for (size_t i = 0; i < breeds_.size(); ++i) {
      if (breeds_[i].id == id) return i;
    }
    ADD_FAILURE() << "no breed " << id;
    return 0;
  }

  // Leaves cats_ alone: a test that wants the new cat to count in later adoptions has to push it
  // itself.
  Adoption adopt(std::optional<size_t> breed, Stage start = Stage::Kitten) {
    return adopt_cat(cats_, breeds_, breed, start, life_, kNow, rng_, Lang::En);
  }
};

TEST_F(Adopting, TheSeventhCatIsRefused) {
  // Random adoptions fill the house up to kMaxAdoptedCats; the limit tests the size before adding,
  // so the sixth still succeeds.
  for (int i = 0; i < 6; ++i) {
    Adoption a = adopt(std::nullopt);
    ASSERT_TRUE(a.cat.has_value());
    EXPECT_TRUE(a.refusal.empty());
    cats_.push_back(std::move(*a.cat));
  }
  // Taken right before the refused call, so an equal state afterwards proves that no random number
  // was drawn.
  uint64_t state = rng_.state;
  // A breed without a fixed name, so only the number of cats can be the reason for the refusal.
  Adoption seventh = adopt(breed_index("tabby"));
  EXPECT_FALSE(seventh.cat.has_value());
  EXPECT_EQ(seventh.refusal, tr(Lang::En, "adopt.full"));
  EXPECT_EQ(rng_.state, state);
}

TEST_F(Adopting, ANamedBreedLivesOnlyOnce) {
  Adoption first = adopt(breed_index("piru"));
  ASSERT_TRUE(first.cat.has_value());
  EXPECT_EQ(first.cat->name, "Piru");
  cats_.push_back(*first.cat);
  Adoption second = adopt(breed_index("piru"));
  EXPECT_FALSE(second.cat.has_value());
  // Spelled out rather than built with tr, which also checks that the name is filled into the
  // text.
  EXPECT_EQ(second.refusal, "Piru already lives here.");
  // Once it has died, the breed may come again.
  cats_[0].alive = false;
  EXPECT_TRUE(adopt(breed_index("piru")).cat.has_value());
  // A breed without a fixed name comes as often as asked.
  cats_.push_back(*adopt(breed_index("tabby")).cat);
  EXPECT_TRUE(adopt(breed_index("tabby")).cat.has_value());
  // size() is the first index past the end. It gives no cat and no message, unlike the two
  // refusals.
  EXPECT_FALSE(adopt(breeds_.size()).cat.has_value());
  EXPECT_TRUE(adopt(breeds_.size()).refusal.empty());
}

// Every way a cat comes into a household of generic cats gives it a name no
// other living cat wears; before, six at once shared two or three names.
TEST(NewCatNames, EveryWayInGivesANameOfItsOwn) {
  const std::vector<Breed> breeds = builtin_breeds();
  const LifeConfig life;
  struct Case {
    const char* name;
    std::function<void(std::vector<Cat>&, Rng&)> make;  // a household of generic cats
    size_t size;
  };
  auto adopted = [&](std::optional<std::string_view> breed) {
    return [&, breed](std::vector<Cat>& cats, Rng& rng) {
      std::optional<size_t> index;
      for (size_t i = 0; breed && i < breeds.size(); ++i) {
        if (breeds[i].id == *breed) index = i;
      }
      while (cats.size() < kMaxAdoptedCats) {
        Adoption a = adopt_cat(cats, breeds, index, Stage::Kitten, life, kNow, rng, Lang::En);
        ASSERT_TRUE(a.cat.has_value()) << a.refusal;
        cats.push_back(std::move(*a.cat));
      }
    };
  };
  auto switches = [&](const char* adopt, const char* add) {
    return [&, adopt, add](std::vector<Cat>& cats, Rng& rng) {
      SaveFile household;
      StartArgs args;
      if (*adopt) args.adopt = adopt;
      if (*add) args.add = add;
      prepare_household(household, breeds, args, kNow, Rates{}, rng);
      cats = household.cats;
    };
  };
  const Case cases[] = {
      {"adopting a random breed six times", adopted(std::nullopt), 6},
      {"adopting tabbies six times", adopted("tabby"), 6},
      {"--adopt with sixteen tabbies",
       switches("tabby,tabby,tabby,tabby,tabby,tabby,tabby,tabby,tabby,tabby,tabby,tabby,tabby,tabby,tabby,tabby", ""),
       16},
      {"--adopt with three and --add with three",
       switches("tabby,grey,black", "tuxedo,calico,tabby"), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      std::vector<Cat> cats;
      Rng rng{seed};
      c.make(cats, rng);
      ASSERT_EQ(cats.size(), c.size);
      std::set<std::string> names;
      for (const Cat& cat : cats) names.insert(cat.name);
      EXPECT_EQ(names.size(), cats.size()) << "seed " << seed;
    }
  }
}

TEST_F(Adopting, AtAStartStage) {
  struct Case {
    Stage start;
    bool stay_adult;
    Stage stage;
  };
  // The last row asks for Senior with stay_adult set and gets Adult; without the setting the same
  // request gives Senior.
  const Case cases[] = {
      {Stage::Kitten, false, Stage::Kitten},
      {Stage::Junior, false, Stage::Junior},
      {Stage::Adult, false, Stage::Adult},
      {Stage::Senior, false, Stage::Senior},
      {Stage::Senior, true, Stage::Adult},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.start));
    life_.stay_adult = c.stay_adult;
    Adoption a = adopt(breed_index("grey"), c.start);
    ASSERT_TRUE(a.cat.has_value());
    EXPECT_EQ(a.cat->stage, c.stage);
    // The birth time is the moment of adoption at every start stage; starting older does not move
    // it back.
    EXPECT_EQ(a.cat->born_unix, int64_t(kNow));
  }
}

// Only two cats live here, far below the limit of six, so the "full" refusal must come from the
// random choice finding no breed.
TEST_F(Adopting, NothingToChooseFromIsAFullHousehold) {
  // User breeds that all have a fixed name, and all of them live.
  std::vector<Breed> named;
  for (const char* id : {"piru", "vendi"}) {
    named.push_back(clone_breed(breeds_[breed_index(id)]));
    Cat cat;
    cat.breed = id;
    cats_.push_back(cat);
  }
  // Calls adopt_cat directly because the fixture's adopt would pass the built-in breeds, which
  // still offer a choice.
  Adoption a = adopt_cat(cats_, named, std::nullopt, Stage::Kitten, life_, kNow, rng_, Lang::En);
  EXPECT_FALSE(a.cat.has_value());
  EXPECT_EQ(a.refusal, tr(Lang::En, "adopt.full"));
}

TEST(OwnCats, OnlyNamedBreedsKeepTheirName) {
  const std::vector<Breed> breeds = builtin_breeds();
  Cat cat;
  cat.breed = "vendi";
  EXPECT_TRUE(is_own_cat(cat, breeds));
  cat.breed = "tabby";
  EXPECT_FALSE(is_own_cat(cat, breeds));
  // An id that matches no breed runs through the whole list and counts as not named, so such a cat
  // can be renamed.
  cat.breed = "unknown";
  EXPECT_FALSE(is_own_cat(cat, breeds));
}

TEST(SimEvents, IconsAndTheDeath) {
  using K = SimEventKind;
  struct Case {
    const char* name;
    std::vector<SimEvent> events;
    std::optional<IconKind> icon;
    bool died;
  };
  // The number beside each kind is not read by react_to_sim_events. In the last row the sickness
  // follows the death, so its Cross must not appear.
  const Case cases[] = {
      {"nothing", {}, std::nullopt, false},
      {"stage", {{K::StageReached, 2}}, IconKind::MusicNotes, false},
      {"evolved", {{K::Evolved, 1}}, IconKind::MusicNotes, false},
      {"recovered", {{K::Recovered, 0}}, IconKind::MusicNotes, false},
      {"sick", {{K::BecameSick, 0}}, IconKind::Cross, false},
      {"alerts show nothing", {{K::AlertRaised, 1}, {K::CareMistake, 1}}, std::nullopt, false},
      {"the last icon wins", {{K::BecameSick, 0}, {K::Recovered, 0}}, IconKind::MusicNotes, false},
      {"nothing after the death", {{K::Died, 0}, {K::BecameSick, 0}}, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimReaction r = react_to_sim_events(c.events);
    EXPECT_EQ(r.icon, c.icon);
    EXPECT_EQ(r.died, c.died);
  }
}

TEST(DeathFlow, MessageGivesWholeDays) {
  struct Case {
    double days;
    const char* shown;
  };
  // The values fall on both sides of a half: 2.4 goes down to 2, 2.6 goes up to 3, and 0.2 shows
  // as 0 days.
  for (const Case& c : {Case{2.4, "2"}, Case{0.2, "0"}, Case{2.6, "3"}, Case{400.0, "400"}}) {
    SCOPED_TRACE(c.days);
    Cat cat;
    cat.name = "Nit";
    cat.age = c.days * 86400.0;
    // Built from the same text template as the real message, so a change of wording does not break
    // this test; only the name and the number are checked.
    std::string expected = fill(tr(Lang::En, "died.message"), {{"{name}", "Nit"}, {"{days}", c.shown}});
    EXPECT_EQ(death_message(Lang::En, cat), expected);
  }
}

TEST(DeathFlow, MessagesAreJoinedNotReplaced) {
  std::optional<std::string> pending;
  add_message(pending, "one");
  EXPECT_EQ(pending, "one");
  add_message(pending, "two");
  EXPECT_EQ(pending, "one\n\ntwo");
  // A pending message that is present but empty must behave like none, without leading line breaks
  // before "three".
  pending = "";
  add_message(pending, "three");
  EXPECT_EQ(pending, "three");
}

class Mourning : public ::testing::Test {
 protected:
  const std::vector<Breed> breeds_ = builtin_breeds();
  SaveFile household_;
  Rng rng_{11};
  std::optional<std::string> pending_;

  // Birth time and age are set to agree: 2.4 days is an age of 207360 seconds, born that long
  // before kNow. The id must be a built-in breed, because the lookup result is dereferenced at
  // once.
  void add(const char* breed, const char* name, double age_days) {
    Cat cat = new_cat(*find_breed(breeds_, breed), int64_t(kNow - age_days * 86400.0), rng_);
    cat.name = name;
    cat.age = age_days * 86400.0;
    household_.cats.push_back(cat);
  }

  // What the host does when a cat dies: mourn it, remove it, add the kitten.
  void die(size_t index) {
    household_.cats[index].alive = false;
    // Mourning comes before the erase, since it needs the cat at this index and counts it to tell
    // whether it was the last.
    std::optional<Cat> kitten = mourn_cat(household_, index, breeds_, kNow, Lang::En, pending_, rng_);
    household_.cats.erase(household_.cats.begin() + ptrdiff_t(index));
    // Added only after the erase, so the new kitten cannot shift the index of the cat being
    // removed or be counted with it.
    if (kitten) household_.cats.push_back(std::move(*kitten));
  }
};

TEST_F(Mourning, TheLastCatLeavesAMemorialAndAKitten) {
  add("piru", "Piru", 2.4);
  die(0);
  ASSERT_EQ(household_.memorial.size(), 1u);
  const MemorialEntry& entry = household_.memorial[0];
  EXPECT_EQ(entry.name, "Piru");
  EXPECT_EQ(entry.breed, "piru");
  EXPECT_EQ(entry.died_unix, int64_t(kNow));
  // The memorial keeps the fraction that the message rounds away: 2.4 here, "2 days" in the text.
  // The comparison allows for float rounding.
  EXPECT_FLOAT_EQ(entry.age_days, 2.4f);
  ASSERT_EQ(household_.cats.size(), 1u);
  EXPECT_TRUE(household_.cats[0].alive);
  EXPECT_EQ(household_.cats[0].stage, Stage::Kitten);
  ASSERT_TRUE(pending_.has_value());
  // Position 0 means nothing stands before the message; the wording after this part is left open.
  EXPECT_EQ(pending_->find("Piru has said goodbye after 2 days"), 0u) << *pending_;
}

TEST_F(Mourning, TwoDeathsInOneTickAreBothRemembered) {
  add("tabby", "Nit", 30.0);
  add("grey", "Tom", 41.0);
  // After the first erase Tom moves to index 0, so the same call serves twice. The first sees two
  // cats and brings no kitten, the second sees one and does.
  die(0);
  EXPECT_EQ(household_.cats.size(), 1u);  // no kitten while a cat is left
  die(0);
  ASSERT_EQ(household_.memorial.size(), 2u);
  EXPECT_EQ(household_.memorial[0].name, "Nit");
  EXPECT_EQ(household_.memorial[1].name, "Tom");
  ASSERT_EQ(household_.cats.size(), 1u);
  ASSERT_TRUE(pending_.has_value());
  // Searches anywhere in the text, as both messages now share one string.
  EXPECT_NE(pending_->find("Nit has said goodbye after 30 days"), std::string::npos) << *pending_;
  EXPECT_NE(pending_->find("Tom has said goodbye after 41 days"), std::string::npos) << *pending_;
}

TEST_F(Mourning, NoKittenWithoutAnEligibleBreed) {
  add("tabby", "Nit", 3.0);
  household_.cats[0].alive = false;
  // Called directly to pass an empty breed list. The memorial entry is written before a kitten is
  // looked for, so it exists even though none comes.
  EXPECT_FALSE(mourn_cat(household_, 0, {}, kNow, Lang::En, pending_, rng_).has_value());
  EXPECT_EQ(household_.memorial.size(), 1u);
}

TEST(FollowEnd, APerchedFollowerLetsGo) {
  struct Case {
    const char* name;
    FollowMode mode;
    ActionKind action;
    bool holds_wall;
    ClimbMode climb;
    bool lets_go;
  };
  // The first row is the full match; the others change the mode, the action, the climb mode or the
  // hold on the wall. Bored counts as following, so that cat lets go too.
  const Case cases[] = {
      {"perched following", FollowMode::Following, ActionKind::Perch, true, ClimbMode::Follow, true},
      {"bored and perched", FollowMode::Bored, ActionKind::Perch, true, ClimbMode::Follow, true},
      {"already off", FollowMode::Off, ActionKind::Perch, true, ClimbMode::Follow, false},
      {"perched for itself", FollowMode::Following, ActionKind::Perch, true, ClimbMode::PerchAt, false},
      {"still climbing", FollowMode::Following, ActionKind::Climb, true, ClimbMode::Follow, false},
      {"on the floor", FollowMode::Following, ActionKind::Sit, false, ClimbMode::Follow, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pet pet = make_pet(100.0f, 300.0f, 5);
    pet.motion.support = c.holds_wall ? Support::air() : Support::floor();
    // A default wall will do, because end_follow only asks whether one is held.
    if (c.holds_wall) pet.held_wall = Wall{};
    pet.climb_target.mode = c.climb;
    set_action(pet, Action::of(c.action), 1.0, 100.0);
    FollowMode mode = c.mode;
    end_follow(mode, &pet, 2.0);
    EXPECT_EQ(mode, FollowMode::Off);
    // Letting go shows in two ways: the action becomes Fall and the held wall is cleared.
    // Otherwise both stay as they were set up.
    EXPECT_EQ(pet.action.kind, c.lets_go ? ActionKind::Fall : c.action);
    EXPECT_EQ(pet.held_wall.has_value(), c.holds_wall && !c.lets_go);
  }
  // With no cat there is nothing to drop, but the mode must still go off.
  FollowMode mode = FollowMode::Following;
  end_follow(mode, nullptr, 2.0);  // the followed cat is gone
  EXPECT_EQ(mode, FollowMode::Off);
}

TEST(FollowRoute, ClimbingTowardsAPointerHeldHigh) {
  Wall curtain;
  curtain.kind = WallKind::Curtain;
  curtain.x0 = 100.0f;
  curtain.x1 = 900.0f;
  curtain.y0 = 200.0f;
  curtain.y1 = 800.0f;
  Wall side;
  side.kind = WallKind::Side;
  // A side wall has no width here; the route reads only its x0 and y0.
  side.x0 = side.x1 = 400.0f;
  side.y0 = 300.0f;
  side.y1 = 800.0f;
  struct Case {
    const char* name;
    Wall wall;
    Point cursor;
    float x;
    std::optional<XRange> span;
    std::optional<PlanKind> plan;
    float score;
    float target_x;  // of the climb's perch, or of the walk
    float target_y;  // of the climb's perch
  };
  const XRange floor{0.0f, 1000.0f};
  // Limits worked through: near the curtain's top 150 + 25 = 175 is raised to 200 + 10 = 210; low
  // on the side wall 780 + 25 = 805 is cut to 800 - 10 = 790. The pointer at 115 misses the
  // curtain's inner edge at 120, and one at 560 is exactly 160 from the wall, which is already too
  // far.
  const Case cases[] = {
      {"curtain under the pointer", curtain, {500.0f, 400.0f}, 450.0f, floor, PlanKind::Climb, 0.0f, 500.0f,
       425.0f},
      {"curtain, pointer near its top", curtain, {500.0f, 150.0f}, 450.0f, floor, PlanKind::Climb, 0.0f,
       500.0f, 210.0f},
      {"curtain, pointer within a half width of its edge", curtain, {115.0f, 400.0f}, 450.0f, floor,
       std::nullopt, 0.0f, 0.0f, 0.0f},
      {"side wall, cat away from it", side, {450.0f, 400.0f}, 600.0f, floor, PlanKind::WalkTo, 50.0f, 400.0f,
       0.0f},
      {"side wall, cat at its foot", side, {350.0f, 400.0f}, 405.0f, floor, PlanKind::Climb, 50.0f, 400.0f,
       425.0f},
      {"side wall, pointer low on it", side, {350.0f, 780.0f}, 405.0f, floor, PlanKind::Climb, 50.0f, 400.0f,
       790.0f},
      {"side wall, pointer too far", side, {560.0f, 400.0f}, 405.0f, floor, std::nullopt, 0.0f, 0.0f, 0.0f},
      {"side wall off the cat's surface", side, {450.0f, 400.0f}, 600.0f, XRange{500.0f, 900.0f},
       std::nullopt, 0.0f, 0.0f, 0.0f},
      {"side wall, surface unknown", side, {450.0f, 400.0f}, 600.0f, std::nullopt, std::nullopt, 0.0f, 0.0f,
       0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cat's y is 800, its half width 20 and the scale 1, so the pixel distances in the route
    // apply unchanged.
    FollowContext context{c.cursor, c.x, 800.0f, 20.0f, 1.0f, c.span};
    auto route = climb_route_to_pointer(c.wall, context);
    ASSERT_EQ(route.has_value(), c.plan.has_value());
    // Rows without a plan stop here, so their zeros for score and target are never compared.
    if (!route) continue;
    EXPECT_EQ(route->plan.kind, *c.plan);
    // Exact comparison works because the inputs are whole numbers that a float holds without
    // rounding.
    EXPECT_EQ(route->score, c.score);
    // A walk has no height to check, so target_y is ignored in that row. The cat must run and must
    // not leave its surface.
    if (route->plan.kind == PlanKind::WalkTo) {
      EXPECT_EQ(route->plan.x, c.target_x);
      EXPECT_TRUE(route->plan.run);
      EXPECT_FALSE(route->plan.leave);
    } else {
      EXPECT_EQ(route->plan.target.mode, ClimbMode::Follow);
      EXPECT_EQ(route->plan.target.x, c.target_x);
      EXPECT_EQ(route->plan.target.y, c.target_y);
    }
  }
}

// A cat in the covered litter box was shown when a full-screen program ended,
// sitting visibly in the box until it came out.
TEST(FullScreen, CatsHiddenForTheirOwnReasonsStayHidden) {
  struct Case {
    const char* name;
    bool in_cloud;
    ActionKind action;
    bool shown;
  };
  // Each hidden row has a single cause: Litter outside a cloud, and Crouch, which would be shown
  // were the cat not in the cloud.
  const Case cases[] = {
      {"walking", false, ActionKind::Walk, true},
      {"asleep", false, ActionKind::Sleep, true},
      {"inside the litter box", false, ActionKind::Litter, false},
      {"in a fight's cloud", true, ActionKind::Crouch, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shown_after_full_screen(c.in_cloud, c.action), c.shown);
  }
}

}  // namespace
}  // namespace tavlin
