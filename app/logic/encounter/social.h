#pragma once
// The cats as encounters and the reactions to a new action reach them: each
// cat's record, body and mind with the few marks of its view that they set,
// the household around them, the general generator, and a sink for what only
// the desktop can do (sounds, cat windows, the dust cloud, the litter box's
// door, the fish toy, saving). The Win32 side builds one of these from the App
// for a call; the tests build one over plain records.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/logic/kinds.h"
#include "core/base/rng.h"
#include "core/mind/mind.h"
#include "core/pet/pet.h"
#include "core/record/cat.h"
#include "core/record/save.h"

namespace tavlin {

// ---- the encounter record -------------------------------------------------

enum class EncounterStage : uint8_t { FaceOff = 0, Approach = 1, Cloud = 2, Aftermath = 3 };

// An onlooker of a fight.
struct Watcher {
  uint64_t id = 0;
  bool strong = false;     // a close friend of one fighter
  uint64_t favoured = 0;   // the fighter it sides with
};

// The one greeting or fight in progress.
struct Encounter {
  std::vector<Watcher> watchers;  // none for a greeting
  uint64_t a = 0;                 // the cat that started it
  uint64_t b = 0;
  double deadline = 0.0;          // end of the current stage, seconds since start
  float cloud_x = 0.0f;           // centre of the dust cloud, screen pixels
  float cloud_y = 0.0f;           // ... its bottom, on the cats' feet
  bool fight = false;             // else a greeting
  EncounterStage stage = EncounterStage::FaceOff;
};

// ---- the cats -------------------------------------------------------------

// One cat: what it is and does, and the view fields set on it. Every pointer
// is to storage that outlives the call.
struct SocialCat {
  Cat* cat = nullptr;
  Pet* pet = nullptr;
  MindState* mind = nullptr;
  IconKind* icon_kind = nullptr;  // the timed icon above the head ...
  double* icon_until = nullptr;   // ... shown until then
  MarkKind* mark_kind = nullptr;  // the state emote ...
  double* mark_until = nullptr;   // ... shown until then
  std::optional<uint64_t>* social_target = nullptr;  // the cat it chases
  double* shy_until = nullptr;    // it keeps away until then
  bool* hidden = nullptr;         // inside the dust cloud: not stepped, window hidden
  bool dragged = false;           // held by the pointer
  float half_width = 0.0f;        // half the body's width, px
  float reach = 0.0f;             // eating reach: the mouth is this far ahead
  float work_left = 0.0f;         // its monitor's work area
  float work_right = 0.0f;
};

// One frame of the dust cloud: what its sprite is drawn from, where it
// stands and the key it is uploaded under.
struct CloudFrame {
  uint64_t seed = 0;
  uint32_t first_color = 0;   // the cats' base colours, 0x00BBGGRR
  uint32_t second_color = 0;
  int32_t factor = 1;         // whole-pixel magnification
  uint64_t key = 0;
  float x = 0.0f;             // bottom centre
  float y = 0.0f;
};

// What the desktop does for the social rules. Cats are named by their index
// in the household for the duration of one call.
class SocialSink {
 public:
  virtual ~SocialSink() = default;
  virtual void play(size_t cat, SoundKind kind) = 0;
  // Shows or hides the cat's window and its companions; shown anew, the cat
  // is drawn and placed afresh.
  virtual void show_window(size_t cat, bool shown) = 0;
  virtual void show_cloud(const CloudFrame& frame) = 0;
  virtual void hide_cloud() = 0;
  // The litter box's door stands open until the first time and the box stays
  // drawn until the second (0: as it was).
  virtual void litter_door(double open_until, double shown_until) = 0;
  // The fish toy is caught when the cat is close enough.
  virtual void catch_toy(size_t cat) = 0;
  virtual void save() = 0;
};

// Everything one call reaches.
struct Social {
  SaveFile& household;
  std::vector<SocialCat> cats{};  // parallel to household.cats
  std::optional<Encounter>& encounter;
  Rng& random;                  // the general generator
  SocialSink& sink;
  float scale = 1.0f;
  int32_t pixel_factor = 1;
  bool cats_hidden = false;     // every cat is hidden for a full-screen program
  std::optional<uint64_t> bubble_carrier{};  // the cat carrying the pending speech bubble
  float litter_per_use = 0.0f;  // box dirtiness added by one use
  std::vector<float> bowls{};   // every cat's food bowl, in cat order
  float water_x = 0.0f;         // the water bowl
  float litter_x = 0.0f;        // the litter box
};

// ---- small rules shared by encounters and reactions -------------------------

std::optional<size_t> social_index(const Social& social, uint64_t id);

// In the middle of a jump or a fall, or held.
bool busy(const SocialCat& cat);
// Held by the pointer, or in the action that says so.
bool held(const SocialCat& cat);
bool resting(const SocialCat& cat);  // loafing or sleeping

// The plan the body takes next.
void force(SocialCat& cat, const Plan& plan);
// Ends the current action now, so that the next body step takes the forced
// plan; only for a cat on a surface that is not held.
void end_now(SocialCat& cat, double now);
void show_icon(SocialCat& cat, IconKind kind, double until);
void show_mark(SocialCat& cat, MarkKind kind, double until);
// Faces the other cat (right exactly when it stands to the right); the
// sitting pose's mirror is cleared.
void face(SocialCat& cat, const SocialCat& other);

// How this cat likes the other, and a change of it within the daily cap.
float friendship(const SocialCat& cat, const SocialCat& other);
void befriend(SocialCat& cat, const SocialCat& other, float change);

// The nearest other cat that is not held (see nearest_cat).
std::optional<size_t> nearest_other(const Social& social, size_t index);

}  // namespace tavlin
