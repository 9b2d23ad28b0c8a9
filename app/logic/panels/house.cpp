/*
 * Fills the house window's model from the household, and tells from a hammock's place in the list
 * which cats lose their footing. Labels count that place from 1, platform ids and the removed
 * index from 0.
 */
#include "app/logic/panels/house.h"

#include "app/logic/pointer/placing.h"
#include "core/text/text.h"

namespace tavlin {

std::string hammock_label(Lang lang, size_t n) {
  std::string number = std::to_string(n);
  return fill(tr(lang, "house.hammock_n"), {{"{n}", number}});
}

HouseModel house_model(const SaveFile& household, Lang lang) {
  auto text = [lang](std::string_view key) { return std::string(tr(lang, key)); };
  HouseModel model;
  model.title = text("radial.home");
  model.intro = text("house.intro");
  model.list_caption = text("house.hammocks");
  for (size_t i = 0; i < household.hammocks.size(); ++i) model.hammocks.push_back(hammock_label(lang, i + 1));
  model.add = text("house.add");
  model.remove = text("house.remove");
  model.post = text(household.scratch_post_x ? "house.post_off" : "radial.post");
  model.close = text("options.close");
  model.can_add = household.hammocks.size() < kMaxHammocks;
  return model;
}

bool falls_when_hammock_removed(const Support& support, size_t removed) {
  if (support.kind != SupportKind::Platform || !is_hammock(support.platform)) return false;
  // Only a hammock's id can be turned into a list place, so other supports are refused first.
  // Removing 1 gives true for places 1 and 2, false for 0.
  return support.platform.v - kHammockIdBase >= removed;
}

}  // namespace tavlin
