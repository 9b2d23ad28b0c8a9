// Breeds.
//
//   reading        read(Range), read(BreedFriends), parse_breed
//   built-ins      read_builtin_breeds, builtin_breeds
//   "cats" folder  scan_breed_files, next_breed_file, breed_files
//   breed list     add_breed, load_breeds, breed_name, find_breed
//   cats           clamp_between, apply_breeds
//   ids            is_plain_id

#include "core/breed/breed.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include "assets/assets.h"
#include "core/base/check.h"

namespace tavlin {

namespace fs = std::filesystem;

// ---- reading ----------------------------------------------------------------

Status read(const json::Value& v, Range& out) {
  constexpr std::string_view kExpected = "a tuple of size 2";
  if (v.kind != json::Kind::Array) return json::type_error(v, kExpected);
  // This comes before any indexing: items[0] and items[1] are sure to exist only once the size is
  // known to be two.
  if (v.items.size() != 2) return json::invalid_length(v.items.size(), kExpected);
  TAVLIN_TRY(json::read(v.items[0], out.lo));
  TAVLIN_TRY(json::read(v.items[1], out.hi));
  // A bound at infinity would give cats infinite sizes or trait weights.
  if (!std::isfinite(out.lo) || !std::isfinite(out.hi)) return fail("range bounds must be finite");
  return {};
}

Status read(const json::Value& v, BreedFriends& out) {
  if (v.kind != json::Kind::Object) return json::type_error(v, "a map");
  // Cleared only after the kind check, so a value of the wrong kind leaves out as it was, while a
  // bad number further on leaves it partly filled.
  out.affinity.clear();
  for (size_t i = 0; i < v.keys.size(); ++i) {
    float affinity = 0.0f;
    TAVLIN_TRY(json::read(v.items[i], affinity));
    // Assigning lets the last of two equal keys win: "tabby": 0.2 followed by "tabby": 0.7 leaves
    // 0.7, where a plain insert would keep 0.2.
    out.affinity.insert_or_assign(v.keys[i], affinity);
  }
  return {};
}

Result<Breed> parse_breed(std::string_view text) { return json::read_text<Breed>(text); }

// ---- built-ins --------------------------------------------------------------

Result<std::vector<Breed>> read_builtin_breeds() {
  std::vector<Breed> breeds;
  breeds.reserve(kBuiltinBreedIds.size());
  for (std::string_view id : kBuiltinBreedIds) {
    std::string path = "breeds/" + std::string(id) + ".json";
    auto assets = assets::all();
    auto it = std::find_if(assets.begin(), assets.end(),
                           [&](const assets::Asset& a) { return a.path == path; });
    if (it == assets.end()) return fail(path + " is missing");
    auto breed = parse_breed(it->data);
    if (!breed) return fail(path + ": " + breed.error());
    // Breeds are looked up by id, so a tabby.json that held "grey" would leave the list with two
    // greys and no tabby.
    if (breed->id != id) return fail(path + " holds the breed " + breed->id);
    breeds.push_back(std::move(*breed));
  }
  return breeds;
}

std::vector<Breed> builtin_breeds() {
  auto breeds = read_builtin_breeds();
  if (!breeds) fatal("built-in breed is valid: " + breeds.error());
  return std::move(*breeds);
}

// ---- "cats" folder ----------------------------------------------------------

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_utf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    uint32_t cp = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      cp = b & 0x07;
    } else {
      // Bytes 80 to BF only continue a character and F8 to FF never occur, so neither can open
      // one.
      return false;
    }
    // The bytes left include the lead byte, so a sequence needs extra + 1 of them; otherwise s[i +
    // k] below would run past the end. A three-byte lead with two bytes left gives 2 <= 2 and is
    // refused.
    if (s.size() - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      // Each continuation byte brings six more bits: C3 B3 starts as 0x03 and becomes 0x03 << 6 |
      // 0x33 = 0xF3.
      cp = cp << 6 | (c & 0x3F);
    }
    // Indexed by extra; entry 0 is never reached, because one-byte characters have already gone on
    // to the next round. C0 AF decodes to 0x2F, below the 0x80 a two-byte form must reach, so it
    // is refused as overlong.
    constexpr uint32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

// The part after the last dot of the file name must be exactly "json"; a name
// whose only dot is its first character has no extension.
bool has_json_extension(const fs::path& file) {
  // Held by value, because filename() returns a temporary and native() only refers into it.
  const fs::path::string_type name = file.filename().native();
  const size_t dot = name.rfind('.');
  if (dot == name.npos || dot == 0) return false;
  const auto ext = name.substr(dot + 1);
  // Compared one character at a time because native names are wchar_t strings on Windows, where
  // comparing with a char literal would not compile.
  return ext.size() == 4 && ext[0] == 'j' && ext[1] == 's' && ext[2] == 'o' && ext[3] == 'n';
}

std::optional<std::string> read_whole_file(const fs::path& file) {
  std::error_code ec;
  // Only plain files: a folder named x.json cannot be read, and a pipe would
  // block start-up for ever.
  if (!fs::is_regular_file(file, ec) || ec) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  // An empty file gives an empty string, not nullopt, so it counts as read and is left for the
  // parser to refuse.
  return text;
}

}  // namespace

BreedFileScan scan_breed_files(const fs::path& data_folder) {
  BreedFileScan scan;
  std::error_code ec;
  fs::directory_iterator it(data_folder / "cats", ec);
  if (ec) return scan;
  // increment(ec) reports a failure through ec where ++ would throw; the entries gathered before a
  // failure are kept and still sorted.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (has_json_extension(it->path())) scan.files.push_back(it->path());
  }
  // The listing order differs between file systems; of two documents with one
  // id the later one wins, so the order must not depend on it.
  std::sort(scan.files.begin(), scan.files.end(),
            [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
  return scan;
}

std::optional<std::string> next_breed_file(BreedFileScan& scan) {
  while (scan.next < scan.files.size()) {
    // The index moves on before the file is read, so a file that fails is passed over and never
    // tried again.
    auto text = read_whole_file(scan.files[scan.next++]);
    if (text && is_utf8(*text)) return text;
  }
  return std::nullopt;
}

std::vector<std::string> breed_files(const fs::path& data_folder) {
  std::vector<std::string> texts;
  BreedFileScan scan = scan_breed_files(data_folder);
  while (auto text = next_breed_file(scan)) texts.push_back(std::move(*text));
  return texts;
}

// ---- breed list -------------------------------------------------------------

void add_breed(std::vector<Breed>& breeds, Breed breed) {
  // Erasing has to come before the move below, since the comparison still needs breed.id.
  std::erase_if(breeds, [&](const Breed& b) { return b.id == breed.id; });
  breeds.push_back(std::move(breed));
}

std::vector<Breed> load_breeds(const fs::path& data_folder) {
  std::vector<Breed> breeds = builtin_breeds();
  // The user's documents are added after the built-ins and in name order, so add_breed lets a
  // user's breed win over a built-in one, and b.json over a.json when both hold the same id.
  for (const std::string& text : breed_files(data_folder)) {
    auto breed = parse_breed(text);
    if (breed) add_breed(breeds, std::move(*breed));
  }
  return breeds;
}

// The result refers into name, so it must not outlive the name passed in.
const std::string& breed_name(const LocalizedName& name, Lang lang) {
  switch (lang) {
    case Lang::Es: return name.es;
    case Lang::Ca: return name.ca;
    case Lang::De: return name.de.empty() ? name.en : name.de;
    case Lang::En:
    case Lang::Count: break;
  }
  return name.en;
}

// The pointer leads into the vector: add_breed may move or erase elements, so look the breed up
// again after changing the list.
const Breed* find_breed(const std::vector<Breed>& breeds, std::string_view id) {
  for (const Breed& b : breeds) {
    if (b.id == id) return &b;
  }
  return nullptr;
}

// ---- cats -------------------------------------------------------------------

float clamp_between(float a, float b, float v) {
  // Ranges keep the order they were written in, so the bounds are sorted here. For 1.05 and 1.0 a
  // value of 0.5 becomes 1.0; std::clamp with its bounds reversed would be undefined.
  const float lo = std::min(a, b);
  const float hi = std::max(a, b);
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

namespace {

float clamp_into(const Range& r, float v) { return clamp_between(r.lo, r.hi, v); }

// Build is left as it is although the breed has a range for it. A trait with the default range
// 0..0 always ends up at 0.
void pull_into_breed(Cat& cat, const Breed& breed) {
  const TraitRanges& r = breed.traits;
  Traits& t = cat.traits;
  t.glutton = clamp_into(r.glutton, t.glutton);
  t.affectionate = clamp_into(r.affectionate, t.affectionate);
  t.grumpy = clamp_into(r.grumpy, t.grumpy);
  t.adventurous = clamp_into(r.adventurous, t.adventurous);
  t.lazy = clamp_into(r.lazy, t.lazy);
  t.playful = clamp_into(r.playful, t.playful);
  t.fierce = clamp_into(r.fierce, t.fierce);
  t.curious = clamp_into(r.curious, t.curious);
  t.timid = clamp_into(r.timid, t.timid);
  cat.appearance.size = clamp_into(breed.size, cat.appearance.size);
  cat.appearance.coat = breed.coat;
}

}  // namespace

void apply_breeds(std::vector<Cat>& cats, const std::vector<Breed>& breeds) {
  struct Known {
    uint64_t id;
    std::string breed;
  };
  std::vector<Known> household;
  household.reserve(cats.size());
  for (const Cat& c : cats) household.push_back({c.id, c.breed});

  for (Cat& cat : cats) {
    const Breed* breed = find_breed(breeds, cat.breed);
    if (!breed) continue;
    if (breed->fixed_name) pull_into_breed(cat, *breed);
    // Copied whole, so a breed without overrides also clears those the cat had before.
    cat.elder = breed->senior;
    FriendList& friends = cat.memory.friends;
    for (const Known& other : household) {
      // The lookup goes one way, from this cat's breed to the other's; how the other feels is
      // settled when its own turn comes. The id test matters for a breed that names itself, where
      // a cat would otherwise befriend itself.
      auto affinity = breed->friends.affinity.find(other.breed);
      if (affinity == breed->friends.affinity.end() || other.id == cat.id) continue;
      // An existing entry keeps its value whatever the breed says, which is also what makes a
      // second run add nothing.
      const bool known = std::any_of(friends.begin(), friends.end(),
                                     [&](const auto& f) { return f.first == other.id; });
      // An affinity of 3 is stored as 1 and -1 as 0; a 0 still makes an entry, so that cat counts
      // as known from then on.
      if (!known) friends.emplace_back(other.id, std::clamp(affinity->second, 0.0f, 1.0f));
    }
  }
}

Breed clone_breed(const Breed& breed) { return breed; }

// ---- ids --------------------------------------------------------------------

bool is_plain_id(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    // The ranges are spelled out because std::isalnum depends on the locale and is undefined for
    // negative char values, which non-ASCII bytes can be.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-';
    if (!plain) return false;
  }
  // NOTE: Windows opens these names as devices in every folder ("sounds\con").
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  std::string name;
  for (char c : id) name += lower(c);
  for (std::string_view device : {"con", "prn", "aux", "nul"}) {
    if (name == device) return false;
  }
  // The size test makes name[3] valid and limits the match to one digit: "com1" is refused, "com0"
  // and "com10" pass.
  if (name.size() == 4 && (name.starts_with("com") || name.starts_with("lpt")) &&
      name[3] >= '1' && name[3] <= '9') {
    return false;
  }
  return true;
}

}  // namespace tavlin
