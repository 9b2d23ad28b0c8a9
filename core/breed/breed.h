#pragma once
// Breeds: what a kind of cat may look like and be like. Sixteen breed
// documents are built into the program; the user adds or replaces breeds with
// JSON files in the "cats" folder of the data folder. Breeds are only read,
// never written. apply_breeds keeps the cats of the household in line with
// their breeds after loading or adding cats.

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "core/json/codec.h"
#include "core/record/cat.h"
#include "core/record/coat.h"
#include "core/record/settings.h"

namespace tavlin {

// Two bounds, in either order; written in JSON as [lo, hi]. A breed document
// whose bounds are not finite does not read.
struct Range {
  float lo = 0.0f;
  float hi = 0.0f;
};

// A breed's name in the four interface languages; an empty German name shows
// the English one.
struct LocalizedName {
  std::string es;
  std::string ca;
  std::string en;
  std::string de;
};

// One range per trait of Traits, in the same order. The last three are
// optional in a document and then 0..0, which pins the trait at 0.
struct TraitRanges {
  Range glutton;
  Range affectionate;
  Range grumpy;
  Range adventurous;
  Range lazy;
  Range playful;
  Range fierce;
  Range curious;
  Range timid;
};

// Affinity towards the cats of other breeds, by breed id; clamped to 0..1 when
// it is used. In JSON an object of numbers; a repeated id keeps the last value.
struct BreedFriends {
  std::map<std::string, float, std::less<>> affinity;
};

struct Breed {
  std::string id;                      // matched byte for byte, case included
  LocalizedName name;
  std::optional<std::string> fixed_name;  // one particular cat: always this name, lives once
  Coat coat;
  Range size;                          // body size factor of new cats
  Range build;                         // body build, and first weight, of new cats
  TraitRanges traits;
  BreedFriends friends;
  Elder senior;                        // copied into every cat of the breed
};

// The built-in breeds, in the order of the breed list.
inline constexpr std::array<std::string_view, 16> kBuiltinBreedIds = {
    "tabby", "tuxedo", "grey",  "calico", "siamese", "black",  "piru",     "vendi",
    "salka", "quibel", "zunt",  "dorel",  "kemi",    "tilpas", "brunavel", "yesko"};

// Reads one breed document: an object with keys in any order or the array
// form, unknown keys skipped; only blanks may follow the document.
Result<Breed> parse_breed(std::string_view text);

// The sixteen built-in breeds in list order, or the first one's error.
Result<std::vector<Breed>> read_builtin_breeds();
// The same, ending the program when a built-in document does not read: they
// are part of the program.
std::vector<Breed> builtin_breeds();

// ---- the "cats" folder ------------------------------------------------------

// The breed files of a data folder: every entry of <data folder>/cats whose
// name ends in ".json" (lower case; ".json" alone has no extension), sorted by
// name so that the same folder gives the same breed list on every file system.
struct BreedFileScan {
  std::vector<std::filesystem::path> files;
  size_t next = 0;
};

// A missing or unreadable "cats" folder gives an empty scan.
BreedFileScan scan_breed_files(const std::filesystem::path& data_folder);
// The full text of the next file of the scan that reads completely as UTF-8,
// skipping the rest silently (folders and other special entries included);
// none when the scan is done.
std::optional<std::string> next_breed_file(BreedFileScan& scan);
// Every text the scan yields, in order.
std::vector<std::string> breed_files(const std::filesystem::path& data_folder);

// ---- the breed list ---------------------------------------------------------

// Appends a breed after removing every breed with its id: a user document with
// the id of a built-in breed replaces it and moves it to the end.
void add_breed(std::vector<Breed>& breeds, Breed breed);

// The built-in breeds followed by the user's from the data folder; documents
// that do not read are skipped without a message.
std::vector<Breed> load_breeds(const std::filesystem::path& data_folder);

// The breed's name in a language; an empty German name gives the English one.
const std::string& breed_name(const LocalizedName& name, Lang lang);

// The first breed with this id, or nullptr.
const Breed* find_breed(const std::vector<Breed>& breeds, std::string_view id);

// v limited to the interval between a and b, whichever is smaller.
float clamp_between(float a, float b, float v);

// Over all cats: a cat of a fixed-name breed is pulled back into its breed's
// trait and size ranges and gets its coat; every cat of a known breed gets its
// breed's senior overrides; friendships between cats are seeded from the
// breeds' affinities where none exist yet. Cats of unknown breeds keep
// everything. Running it twice changes nothing the second time.
void apply_breeds(std::vector<Cat>& cats, const std::vector<Breed>& breeds);

Breed clone_breed(const Breed& breed);

// Whether an id can stand as one plain file-name component (the folder of a
// breed's own sounds): 1 to 64 ASCII letters, digits, '_' and '-', and not a
// name Windows keeps for a device. Ids are matched as they are either way;
// only a path is never built from an id that fails this.
bool is_plain_id(std::string_view id);

// Codec hooks: a range reads from an array of exactly two finite numbers,
// the friends from an object.
Status read(const json::Value& v, Range& out);
Status read(const json::Value& v, BreedFriends& out);

}  // namespace tavlin

namespace tavlin::json {

template <>
struct Record<LocalizedName> {
  static constexpr std::string_view name = "LocalizedName";
  static constexpr auto fields =
      std::tuple{req("es", &LocalizedName::es), req("ca", &LocalizedName::ca),
                 req("en", &LocalizedName::en), opt("de", &LocalizedName::de)};
};

template <>
struct Record<TraitRanges> {
  static constexpr std::string_view name = "TraitRanges";
  static constexpr auto fields = std::tuple{
      req("glutton", &TraitRanges::glutton), req("affectionate", &TraitRanges::affectionate),
      req("grumpy", &TraitRanges::grumpy),   req("adventurous", &TraitRanges::adventurous),
      req("lazy", &TraitRanges::lazy),       req("playful", &TraitRanges::playful),
      opt("fierce", &TraitRanges::fierce),   opt("curious", &TraitRanges::curious),
      opt("timid", &TraitRanges::timid),
  };
};

template <>
struct Record<Breed> {
  static constexpr std::string_view name = "Breed";
  static constexpr auto fields = std::tuple{
      req("id", &Breed::id),         req("name", &Breed::name),
      opt("fixed_name", &Breed::fixed_name),
      req("coat", &Breed::coat),     req("size", &Breed::size),
      req("build", &Breed::build),   req("traits", &Breed::traits),
      opt("friends", &Breed::friends), opt("senior", &Breed::senior),
  };
};

}  // namespace tavlin::json
