/*
 * Plays a meeting of two cats as a small state machine that is polled with the current time.
 * start_encounter checks both cats and stores one Encounter in Social; step_encounter moves it
 * through face-off, approach, cloud and aftermath by deadline or distance and returns the wait
 * until the next call. end_encounter settles the result when the cloud time is up, while
 * close_encounter drops the scene from whatever stage it is in. hiss_at may start a fight by
 * itself. Cats are stored by id and looked up again on each call, because their indices can shift
 * when a cat is removed.
 */
#include "app/logic/encounter/encounter.h"

#include <algorithm>
#include <cmath>

#include "core/base/convert.h"
#include "core/record/coat.h"

namespace tavlin {

namespace {

constexpr double kDelay = 0.1;          // while an encounter runs
constexpr double kHeldDelay = 0.05;     // a fighter was picked up
constexpr double kApproachSecs = 3.0;   // longest run towards each other
constexpr double kAftermathSecs = 5.0;  // the result plays out before it is over
constexpr double kCloudFrameSecs = 0.11;

// Whether the cat can take part: standing on a surface, visible, not held
// and not holding a wall.
bool free_to_meet(const SocialCat& cat) {
  const Pet& pet = *cat.pet;
  if (!pet.motion.support.supported() || *cat.hidden || held(cat)) return false;
  // Both parts must hold: a wall action without a wall, or a wall noted during some other action,
  // does not rule the cat out.
  return !(is_wall_action(pet.action.kind) && pet.held_wall);
}

float x_of(const SocialCat& cat) { return cat.pet->motion.x; }

// One uniform draw of the general generator, for a duration.
double draw(Social& social) { return double(social.random.next_f32()); }

// +1 when x lies right of the reference, else -1.
float away(float x, float from) { return x < from ? -1.0f : 1.0f; }

bool lazy_and_incurious(const Traits& t) { return t.lazy > 0.7f && t.curious < 0.4f; }

// Clears the cat's own hidden flag in any case, but leaves the window alone while cats_hidden is
// set for all of them.
void show_again(Social& social, size_t index) {
  *social.cats[index].hidden = false;
  if (!social.cats_hidden) social.sink.show_window(index, true);
}

// The other cats of a fight, in cat order: close friends and curious cats
// come to watch, timid ones nearby flee, sleepers nearby wake and look.
std::vector<Watcher> gather_onlookers(Social& social, size_t ia, size_t ib, double now) {
  const float s = social.scale;
  const SocialCat& a = social.cats[ia];
  const SocialCat& b = social.cats[ib];
  const float mid = (x_of(a) + x_of(b)) / 2.0f;
  std::vector<Watcher> watchers;
  for (size_t k = 0; k < social.cats.size(); ++k) {
    SocialCat& c = social.cats[k];
    // A cat skipped here uses no random draw, so who is present changes the values later draws
    // give.
    if (k == ia || k == ib || *c.hidden || !c.pet->motion.support.supported() || held(c)) continue;
    const Traits& t = c.cat->traits;
    const float x = x_of(c);
    const float d = std::fabs(x - mid);
    const float r = friendship(c, a);
    const float q = friendship(c, b);
    const float w = std::max(r, q);
    // Watching is tested before fleeing, so a cat that is both curious and timid comes closer even
    // when it stands within the flee range.
    if ((t.curious > 0.6f || w > 0.85f) && d < 700.0f * s) {
      // The watcher stops 75 px short of the middle on its own side: from x 300 with the middle at
      // 500 and scale 1, it goes to 425.
      force(c, Plan::walk_to(mid + away(x, mid) * 75.0f * s, true, true, "go_watch"));
      c.mind->slots.queued = Plan::timed(PlanKind::Sit, 6.0 + 3.0 * draw(social), "watch_fight");
      end_now(c, now);
      // Only a partisan shows brackets: friendships 0.9 and 0.4 do, 0.9 and 0.9 do not.
      if (w > 0.85f && std::min(r, q) < 0.6f) show_mark(c, MarkKind::Brackets, now + 2.5);
      // With equal friendship the favoured fighter is a.
      watchers.push_back(Watcher{c.cat->id, w > 0.85f, r >= q ? a.cat->id : b.cat->id});
    } else if (d < 300.0f * s) {
      // Laziness keeps a cat in place only while it rests; the same cat awake flees if it is
      // timid.
      const bool stays = lazy_and_incurious(t) && resting(c);
      if (t.timid > 0.5f && !stays) {
        force(c, Plan::walk_to(x + away(x, mid) * 300.0f * s, true, true, "flee_fight"));
        end_now(c, now);
        *c.shy_until = now + 15.0 * double(t.timid);
        show_mark(c, MarkKind::Exclamation, now + 1.5);
      } else if (t.timid <= 0.5f && resting(c) && !stays) {
        end_now(c, now);  // it wakes up and looks
      }
    }
  }
  return watchers;
}

CloudFrame cloud_frame(const Social& social, const Encounter& e, const SocialCat& a,
                       const SocialCat& b, double now) {
  // Clamped to 0 before the cast, since converting a negative double to an unsigned type is
  // undefined. At now = 12.5 the frame number is floor(112.5) = 112.
  uint64_t n = uint64_t(std::max(0.0, std::floor(9.0 * now)));
  CloudFrame frame;
  frame.seed = n;
  frame.first_color = to_bgr(a.cat->appearance.coat.base);
  frame.second_color = to_bgr(b.cat->appearance.coat.base);
  // At least 1 even for tiny scales: 1.5 x 0.25 would round to 0.
  frame.factor = std::max(1, round_to<int32_t>(1.5f * social.scale));
  // The key repeats after 1000 frames, so it stays within 5000 to 5999; frame 112 gives 5112.
  frame.key = 5000 + n % 1000;
  frame.x = e.cloud_x;
  frame.y = e.cloud_y;
  return frame;
}

}  // namespace

// Every refusal comes before the first draw and the first change to a cat, which is what lets
// callers such as hiss_at carry on after a false.
bool start_encounter(Social& social, uint64_t a_id, uint64_t b_id, bool fight, double now) {
  if (social.encounter || a_id == b_id) return false;
  auto ia = social_index(social, a_id);
  auto ib = social_index(social, b_id);
  if (!ia || !ib) return false;
  SocialCat& a = social.cats[*ia];
  SocialCat& b = social.cats[*ib];
  if (!free_to_meet(a) || !free_to_meet(b)) return false;
  if (!(a.pet->motion.support == b.pet->motion.support)) return false;

  // Face-off length: 2 to 3.5 s for a fight, 0.8 to 1.5 s for a greeting.
  const double g = fight ? 2.0 + 1.5 * draw(social) : 0.8 + 0.7 * draw(social);
  for (auto [self, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    // The crouch is planned 5 s longer than the face-off, so it does not run out before a late
    // step replaces it.
    force(*self, Plan::facing(PlanKind::Crouch, g + 5.0, x_of(*other) > x_of(*self), "face_off"));
    end_now(*self, now);
    if (fight) {
      show_mark(*self, MarkKind::Brackets, now + g);
    } else {
      show_icon(*self, IconKind::MusicNotes, now + g);
    }
  }
  std::vector<Watcher> watchers;
  if (fight) {
    social.sink.play(*ia, SoundKind::Yowl);
    watchers = gather_onlookers(social, *ia, *ib, now);
  }
  social.encounter = Encounter{std::move(watchers), a_id, b_id, now + g, 0.0f, 0.0f, fight,
                               EncounterStage::FaceOff};
  return true;
}

double step_encounter(Social& social, double now) {
  if (!social.encounter) return 60.0;
  Encounter& e = *social.encounter;
  auto ia = social_index(social, e.a);
  auto ib = social_index(social, e.b);
  if (!ia || !ib) {
    // e refers into social.encounter, which this call resets, so nothing may read e afterwards.
    close_encounter(social);
    return kDelay;
  }
  SocialCat& a = social.cats[*ia];
  SocialCat& b = social.cats[*ib];
  if (held(a) || held(b)) {
    close_encounter(social);
    return kHeldDelay;
  }
  double delay = kDelay;
  // The stages are separate ifs on purpose of flow: with the cats already close, one call can pass
  // from face-off through approach into the cloud and draw its first frame.
  if (e.stage == EncounterStage::FaceOff && now >= e.deadline) {
    for (auto [self, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
      // Each cat aims at where the other stands now; the target is not updated while they run.
      force(*self, Plan::walk_to(x_of(*other), true, false, "meet"));
      end_now(*self, now);
    }
    e.stage = EncounterStage::Approach;
    e.deadline = now + kApproachSecs;
  }
  // The deadline is the way out when the cats fail to reach each other; the cloud then forms
  // midway between them.
  if (e.stage == EncounterStage::Approach &&
      (now >= e.deadline || std::fabs(x_of(a) - x_of(b)) < 1.4f * a.half_width)) {
    e.cloud_x = (x_of(a) + x_of(b)) / 2.0f;
    e.cloud_y = a.pet->motion.y;
    for (size_t i : {*ia, *ib}) {
      *social.cats[i].hidden = true;
      social.sink.show_window(i, false);
    }
    // Drawn once for either kind, giving a cloud of 3 to 4.5 s for a fight and 1.5 to 2.5 s for a
    // greeting.
    const double u = draw(social);
    if (e.fight) {
      e.deadline = now + 3.0 + 1.5 * u;
      social.sink.play(*ib, SoundKind::Fight);
    } else {
      e.deadline = now + 1.5 + u;
    }
    e.stage = EncounterStage::Cloud;
  }
  if (e.stage == EncounterStage::Cloud) {
    if (now <= e.deadline) {
      social.sink.show_cloud(cloud_frame(social, e, a, b, now));
      // Wakes 5 ms after the next multiple of 0.11 s. At now = 12.5 the remainder is 0.07, so the
      // delay is 0.045 s.
      delay = kCloudFrameSecs - std::fmod(now, kCloudFrameSecs) + 0.005;
    } else {
      social.sink.hide_cloud();
      // Must run while the encounter still exists, because the watchers are read from it.
      end_encounter(social, e.a, e.b, e.fight, e.cloud_x, now);
      if (social.encounter) {
        social.encounter->stage = EncounterStage::Aftermath;
        social.encounter->deadline = now + kAftermathSecs;
      }
    }
  } else if (e.stage == EncounterStage::Aftermath && now >= e.deadline) {
    close_encounter(social);
  }
  return delay;
}

void end_encounter(Social& social, uint64_t a_id, uint64_t b_id, bool fight, float cloud_x, double now) {
  auto ia = social_index(social, a_id);
  auto ib = social_index(social, b_id);
  if (!ia || !ib) return;
  SocialCat& a = social.cats[*ia];
  SocialCat& b = social.cats[*ib];
  const float s = social.scale;

  // Out of the cloud on either side, facing its centre.
  const float side = 1.3f * a.half_width;
  // a comes out on the left whichever side it ran in from, so the facing directions below can be
  // fixed.
  a.pet->motion.x = cloud_x - side;
  b.pet->motion.x = cloud_x + side;
  a.pet->facing_right = true;
  b.pet->facing_right = false;
  for (size_t i : {*ia, *ib}) {
    social.cats[i].pet->flip = false;
    show_again(social, i);
  }

  // Both values are drawn before the branch, so a fight and a greeting use the same number at this
  // point.
  const float u1 = social.random.next_f32();
  const float u2 = social.random.next_f32();
  if (fight) {
    // Health 100 adds 0.5 and full fierceness 1.2, while the draw adds less than 0.6. The draw can
    // therefore upset a small lead but not a fierceness gap of 1.
    auto score = [](const Cat& c, float u) {
      return c.stats.health / 200.0f + std::max(c.traits.grumpy, 1.2f * c.traits.fierce) + 0.6f * u;
    };
    // The comparison is strict, so on a tie b loses.
    const bool a_loses = score(*a.cat, u1) < score(*b.cat, u2);
    SocialCat& loser = a_loses ? a : b;
    SocialCat& winner = a_loses ? b : a;
    const float flight = x_of(loser) + away(x_of(loser), cloud_x) * 350.0f * s;
    force(loser, Plan::walk_to(flight, true, true, "flee"));
    show_icon(loser, IconKind::WaterDrop, now + 2.0);
    force(winner, Plan::timed(PlanKind::Chase, 3.0, "chase_loser"));
    *winner.social_target = loser.cat->id;
    show_mark(winner, MarkKind::Brackets, now + 2.0);

    std::vector<Watcher> watchers = social.encounter ? social.encounter->watchers : std::vector<Watcher>{};
    for (const Watcher& w : watchers) {
      auto iw = social_index(social, w.id);
      auto iv = social_index(social, w.favoured);
      if (!w.strong || !iw || !iv) continue;
      SocialCat& watcher = social.cats[*iw];
      // A friend of the loser heads for the end of its flight, not for where it stands now; a
      // friend of the winner goes to the cloud's place.
      const float to = w.favoured == loser.cat->id ? flight : cloud_x;
      force(watcher, Plan::walk_to(to, false, true, "go_groom_buddy"));
      watcher.mind->slots.queued =
          Plan::timed(PlanKind::Groom, 4.0 + 2.0 * draw(social), "groom_buddy");
      end_now(watcher, now);
      befriend(watcher, social.cats[*iv], 0.04f);
    }
    // Friendship is held per direction, so both cats are updated in turn.
    for (auto [self, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
      befriend(*self, *other, -0.05f);
      self->cat->stats.happiness = std::max(0.0f, self->cat->stats.happiness - 6.0f);
    }
  } else {
    SocialCat& walker = u1 >= 0.5f ? b : a;
    // u1 picks the roles and u2 the length of the following, 2.5 to 4 s.
    SocialCat& follower = u1 >= 0.5f ? a : b;
    force(walker, Plan::walk_to(x_of(walker) + away(x_of(walker), cloud_x) * 220.0f * s, true, true,
                                "walk_off"));
    force(follower, Plan::timed(PlanKind::Chase, 2.5 + 1.5 * double(u2), "follow_greeter"));
    *follower.social_target = walker.cat->id;
    for (auto [self, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
      show_icon(*self, IconKind::MusicNotes, now + 1.5);
      befriend(*self, *other, 0.03f);
    }
  }
  // Current actions end only once the new plans and positions are in place.
  end_now(a, now);
  end_now(b, now);
}

void close_encounter(Social& social) {
  if (!social.encounter) return;
  social.encounter.reset();
  social.sink.hide_cloud();
  // Scans all cats instead of using the two ids, so the remaining cat shows again even when its
  // partner has been removed.
  for (size_t i = 0; i < social.cats.size(); ++i) {
    if (*social.cats[i].hidden) show_again(social, i);
  }
}

void hiss_at(Social& social, uint64_t hisser_id, uint64_t target_id, double now) {
  auto ih = social_index(social, hisser_id);
  auto it = social_index(social, target_id);
  if (!ih || !it || *ih == *it) return;
  SocialCat& hisser = social.cats[*ih];
  SocialCat& target = social.cats[*it];
  const Traits& t = target.cat->traits;
  show_mark(hisser, MarkKind::Brackets, now + 1.8);
  show_mark(target, MarkKind::Exclamation, now + 1.2);
  *target.shy_until = now + 15.0 * double(t.timid);

  const float c = std::max(t.grumpy, t.fierce);
  // The draw comes after the temper and friendship tests, so a calm or friendly target uses none
  // here. Rest is not tested until later, so a sleeping target can still be provoked. It starts
  // the fight as the first cat.
  if (c > 0.6f && friendship(target, hisser) < 0.35f && social.random.next_f32() < 0.35f &&
      start_encounter(social, target_id, hisser_id, true, now)) {
    return;
  }
  // Refused or not provoked: the target goes on as if no fight had been asked.
  if (resting(target)) return;
  const float dir = x_of(hisser) > x_of(target) ? -1.0f : 1.0f;
  const float distance = (120.0f + 100.0f * social.random.next_f32()) * social.scale;
  // Walks 120 to 220 px away at scale 1, and runs only when its temper is below 0.3.
  force(target, Plan::walk_to(x_of(target) + dir * distance, c < 0.3f, true, "flee_hiss"));
  end_now(target, now);
  befriend(target, hisser, -0.01f);
}

}  // namespace tavlin
