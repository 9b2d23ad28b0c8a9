/*
 * These small rules work on a Social snapshot: they find cats by id or distance, read what a body
 * is doing, and write the forced plan, icon, mark and facing through each cat's pointers. A change
 * therefore lands in the cat's own state, while fields held by value, such as dragged, stay as
 * they were when the snapshot was built.
 */
#include "app/logic/encounter/social.h"

#include "app/logic/cat_step.h"
#include "app/logic/places.h"
#include "core/sim/care.h"

namespace tavlin {

std::optional<size_t> social_index(const Social& social, uint64_t id) {
  for (size_t i = 0; i < social.cats.size(); ++i) {
    if (social.cats[i].cat->id == id) return i;
  }
  return std::nullopt;
}

bool held(const SocialCat& cat) { return cat.dragged || cat.pet->action.kind == ActionKind::Dragged; }

bool busy(const SocialCat& cat) {
  ActionKind kind = cat.pet->action.kind;
  return held(cat) || kind == ActionKind::Jump || kind == ActionKind::Fall;
}

bool resting(const SocialCat& cat) { return resting(cat.pet->action); }

void force(SocialCat& cat, const Plan& plan) { cat.mind->slots.forced = plan; }

void end_now(SocialCat& cat, double now) {
  if (cat.pet->motion.support.supported() && !cat.dragged) cat.pet->action_end = now;
}

void show_icon(SocialCat& cat, IconKind kind, double until) {
  *cat.icon_kind = kind;
  *cat.icon_until = until;
}

void show_mark(SocialCat& cat, MarkKind kind, double until) {
  *cat.mark_kind = kind;
  *cat.mark_until = until;
}

void face(SocialCat& cat, const SocialCat& other) {
  // Strictly greater, so two cats at the same x both turn left.
  cat.pet->facing_right = other.pet->motion.x > cat.pet->motion.x;
  cat.pet->flip = false;
}

float friendship(const SocialCat& cat, const SocialCat& other) {
  return friendship_towards(*cat.cat, other.cat->id);
}

void befriend(SocialCat& cat, const SocialCat& other, float change) {
  update_friendship(*cat.cat, other.cat->id, change);
}

std::optional<size_t> nearest_other(const Social& social, size_t index) {
  std::vector<CatPlace> places;
  // One place per cat in the order of social.cats, so index and the result number the same cats.
  for (const SocialCat& c : social.cats) places.push_back(place_of(*c.pet, *c.mind, c.dragged, *c.hidden));
  return nearest_cat(places, index, social.scale);
}

}  // namespace tavlin
