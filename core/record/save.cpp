/*
 * Turns the household into JSON text and back, and upgrades older data by moving a single `cat`
 * into `cats` and giving an id to cats that have 0.
 */
#include "core/record/save.h"

#include <algorithm>
#include <utility>

namespace tavlin {

Result<SaveFile> read_save(std::string_view text) { return json::read_text<SaveFile>(text); }

std::string write_save(const SaveFile& save) {
  if (!save.cat) return json::write_text(save);
  SaveFile adopted = save;
  adopt_loaded(adopted);
  return json::write_text(adopted);
}

void adopt_loaded(SaveFile& save) {
  if (save.cat) {
    save.cats.insert(save.cats.begin(), std::move(*save.cat));
    save.cat.reset();
  }
  // Must follow the insert, since an id depends on the cat's final index.
  assign_missing_ids(save.cats);
}

void assign_missing_ids(std::vector<Cat>& cats) {
  constexpr uint64_t kGolden = 2654435769u;  // 0x9E3779B9
  auto taken = [&](uint64_t id, size_t self) {
    for (size_t j = 0; j < cats.size(); ++j) {
      if (j != self && cats[j].id == id) return true;
    }
    return false;
  };
  for (size_t i = 0; i < cats.size(); ++i) {
    if (cats[i].id != 0) continue;
    // Born 1000 at index 2 gives 2654435769002, and the lowest bit makes it 2654435769003.
    uint64_t id = (uint64_t(cats[i].born_unix) * kGolden + uint64_t(i)) | 1u;
    // Two cats with one id would share friendships and windows.
    while (taken(id, i)) id += 2;
    cats[i].id = id;
  }
}

}  // namespace tavlin
