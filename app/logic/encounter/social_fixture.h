#pragma once
// Test support: a household of plain cats on one floor, the view fields the
// social rules set, and a sink that records what the desktop was asked to do.

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

#include "app/logic/encounter/social.h"
#include "core/breed/breed.h"
#include "core/sim/care.h"

namespace tavlin {

class RecordingSink : public SocialSink {
 public:
  std::vector<std::pair<size_t, SoundKind>> sounds;
  std::vector<std::pair<size_t, bool>> windows;  // (cat, shown)
  std::vector<CloudFrame> clouds;
  int cloud_hides = 0;
  std::vector<std::pair<double, double>> doors;  // (open until, shown until)
  std::vector<size_t> catches;
  int saves = 0;

  void play(size_t cat, SoundKind kind) override { sounds.emplace_back(cat, kind); }
  void show_window(size_t cat, bool shown) override { windows.emplace_back(cat, shown); }
  void show_cloud(const CloudFrame& frame) override { clouds.push_back(frame); }
  void hide_cloud() override { ++cloud_hides; }
  void litter_door(double open_until, double shown_until) override {
    doors.emplace_back(open_until, shown_until);
  }
  void catch_toy(size_t cat) override { catches.push_back(cat); }
  void save() override { ++saves; }
};

// The view fields of one cat, as the desktop keeps them.
struct FakeView {
  Pet pet;
  MindState mind;
  IconKind icon_kind = IconKind::Fish;
  double icon_until = 0.0;
  MarkKind mark_kind = MarkKind::Exclamation;
  double mark_until = 0.0;
  std::optional<uint64_t> social_target;
  double shy_until = 0.0;
  bool hidden = false;
  bool dragged = false;
};

class SocialFixture : public ::testing::Test {
 public:
  static constexpr float kHalfWidth = 14.0f;  // 0.35 x a sprite 40 px wide
  static constexpr float kReach = 20.0f;

  // A cat of plain temper (every trait 0, so every first friendship is 0.5)
  // standing idle on the floor at x.
  size_t add_cat(float x, ActionKind action = ActionKind::Idle) {
    Rng rng{household_.cats.size() + 11};
    Cat cat = new_cat(builtin_breeds()[0], 1'700'000'000, rng);
    cat.traits = Traits{};
    cat.stats.health = 100.0f;
    cat.stats.happiness = 50.0f;
    cat.stats.energy = 50.0f;
    cat.stats.hygiene = 50.0f;
    household_.cats.push_back(std::move(cat));
    FakeView& view = views_.emplace_back();
    view.pet = make_pet(x, 1000.0f, household_.cats.size());
    view.pet.motion.support = Support::floor();
    view.pet.action = Action::of(action);
    view.pet.action_end = 1e9;
    return household_.cats.size() - 1;
  }

  Cat& cat(size_t i) { return household_.cats[i]; }
  FakeView& view(size_t i) { return views_[i]; }
  uint64_t id(size_t i) { return household_.cats[i].id; }
  float x(size_t i) { return views_[i].pet.motion.x; }
  void remove(size_t i) {
    household_.cats.erase(household_.cats.begin() + ptrdiff_t(i));
    views_.erase(views_.begin() + ptrdiff_t(i));
  }

  // The social rules' view of the household as it is now.
  Social social() {
    Social s{.household = household_, .encounter = encounter_, .random = random_, .sink = sink_};
    for (size_t i = 0; i < household_.cats.size(); ++i) {
      FakeView& v = views_[i];
      s.cats.push_back(SocialCat{&household_.cats[i], &v.pet, &v.mind, &v.icon_kind, &v.icon_until,
                                 &v.mark_kind, &v.mark_until, &v.social_target, &v.shy_until,
                                 &v.hidden, v.dragged, kHalfWidth, kReach, 0.0f, 1000.0f});
    }
    s.scale = 1.0f;
    s.cats_hidden = cats_hidden_;
    s.bubble_carrier = bubble_carrier_;
    s.litter_per_use = 22.0f;
    s.bowls = bowls_;
    s.water_x = 500.0f;
    s.litter_x = 800.0f;
    return s;
  }

  SaveFile household_;
  std::deque<FakeView> views_;
  std::optional<Encounter> encounter_;
  Rng random_{7};
  RecordingSink sink_;
  bool cats_hidden_ = false;
  std::optional<uint64_t> bubble_carrier_;
  std::vector<float> bowls_;
};

}  // namespace tavlin
