#pragma once
// The house window's contents: the window hammocks as a list, the words of
// its buttons and which of them can be used, and which cats fall when a
// hammock is taken away. The window itself is app/panels/house.cpp.

#include <cstddef>
#include <string>
#include <vector>

#include "core/nav/world.h"
#include "core/record/save.h"
#include "core/record/settings.h"

namespace tavlin {

struct HouseModel {
  std::string title;
  std::string intro;
  std::string list_caption;
  std::vector<std::string> hammocks;  // "Hammock 1" ..
  std::string add;
  std::string remove;
  std::string post;   // place the scratching post, or take it away once it stands
  std::string close;
  bool can_add = false;  // fewer hammocks than the most there can be
};

HouseModel house_model(const SaveFile& household, Lang lang);

// "Hammock n" in the language.
std::string hammock_label(Lang lang, size_t n);

// A cat standing on hammock `removed` or on any later one (their platforms
// are numbered by the list) loses its footing when that hammock goes.
bool falls_when_hammock_removed(const Support& support, size_t removed);

}  // namespace tavlin
