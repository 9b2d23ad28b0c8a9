// The built-in breeds against their design tables. The tables are kept here as
// text, apart from the documents under assets/breeds, so that a value copied
// wrongly into a document shows up.

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/breed/breed.h"

namespace tavlin {
namespace {

// id | es | ca | en | de | fixed name | pattern | fur
constexpr const char* kNameRows[] = {
    "tabby | Atigrado | Tigrat | Tabby | Getigert | none | tabby | short",
    "tuxedo | Esmoquin | Esmòquing | Tuxedo | Smoking | none | tuxedo | short",
    "grey | Gris azulado | Gris blavós | Blue grey | Blaugrau | none | solid | short",
    "calico | Tricolor | Tricolor | Calico | Glückskatze | none | calico | short",
    "siamese | Siamés | Siamès | Siamese | Siam | none | point | short",
    "black | Negro | Negre | Black | Schwarz | none | solid | short",
    "piru | Piru | Piru | Piru | Piru | Piru | locket | short",
    "vendi | Vendi | Vendi | Vendi | Vendi | Vendi | solid | short",
    "salka | Salka | Salka | Salka | Salka | Salka | solid | short",
    "quibel | Quibel | Quibel | Quibel | Quibel | Quibel | point | short",
    "zunt | Zunt | Zunt | Zunt | Zunt | Zunt | tabby_patches | short",
    "dorel | Dorel | Dorel | Dorel | Dorel | Dorel | solid | medium",
    "kemi | Kemi | Kemi | Kemi | Kemi | Kemi | tabby | short",
    "tilpas | Tilpas | Tilpas | Tilpas | Tilpas | Tilpas | tabby | medium",
    "brunavel | Brunavel | Brunavel | Brunavel | Brunavel | Brunavel | tuxedo | short",
    "yesko | Yesko | Yesko | Yesko | Yesko | Yesko | bicolor | long",
};

// id | base | stripe | accent | patch | outline | inner_ear | nose | eye
constexpr const char* kColorRows[] = {
    "tabby | #f2a04c | #c86a24 | #fff1dc | #c86a24 | #4a2612 | #f4a0a8 | #e07080 | #3a8a3a",
    "tuxedo | #32323a | #24242a | #f4f4ee | #24242a | #101014 | #e898b0 | #e07890 | #e0c030",
    "grey | #9ca4ae | #808892 | #e6eaee | #808892 | #343840 | #eca0b8 | #c87898 | #e8b030",
    "calico | #ec9a48 | #c87030 | #faf6ee | #3a3430 | #403026 | #f4a0b0 | #e07088 | #509040",
    "siamese | #f2e6d0 | #d8c8ac | #faf4e8 | #6a4a36 | #3a2a20 | #c89090 | #8a5a50 | #4090e0",
    "black | #2c2a32 | #222028 | #44424c | #222028 | #0e0c12 | #b07890 | #584854 | #e8d030",
    "piru | #25232b | #1c1b21 | #6a6670 | #1c1b21 | #0b0a0e | #6e4a5a | #3e2f38 | #8bd14a",
    "vendi | #25232b | #1c1b21 | #3c3a45 | #1c1b21 | #0b0a0e | #6e4a5a | #3e2f38 | #e8c630",
    "salka | #25232b | #1c1b21 | #3c3a45 | #1c1b21 | #0b0a0e | #6e4a5a | #3e2f38 | #72c84a",
    "quibel | #d8c5aa | #c9b496 | #e8dcc6 | #3a2920 | #2a1d16 | #5a3c30 | #2e211b | #9cc8ec",
    "zunt | #8e8c90 | #5a585e | #f5f3ee | #5a585e | #36343a | #eaa0b0 | #e08a98 | #b8c43c",
    "dorel | #f7f3e4 | #ebe4cf | #fbf9f1 | #ebe4cf | #5c5446 | #eeaab4 | #e69aa4 | #5aa0d8",
    "kemi | #8c7f6e | #463c32 | #e6dccb | #463c32 | #2e2620 | #e0a49c | #c8786a | #b4c88a",
    "tilpas | #7a7a84 | #62626c | #b4b2b8 | #62626c | #2c2c32 | #d8a0a8 | #b08890 | #d4a040",
    "brunavel | #222026 | #1a181e | #f6f4ee | #1a181e | #0a090c | #e4a0b0 | #f0a0a8 | #a8c8dc",
    "yesko | #26242a | #1c1a20 | #f8f6f0 | #1c1a20 | #0c0b0e | #d8a0a8 | #eea0a8 | #c89038",
};

// id | size | build | glutton | affectionate | grumpy | adventurous | lazy | playful |
// fierce | curious | timid ("default": the key is absent, 0-0)
constexpr const char* kRangeRows[] = {
    "tabby | 0.95-1.08 | 0.95-1.1 | 0.4-0.9 | 0.4-0.8 | 0.0-0.4 | 0.3-0.7 | 0.3-0.8 | 0.3-0.7 | default | default | default",
    "tuxedo | 0.95-1.05 | 0.9-1.05 | 0.2-0.6 | 0.3-0.7 | 0.1-0.5 | 0.5-0.9 | 0.1-0.5 | 0.5-0.9 | default | default | default",
    "grey | 1.0-1.12 | 1.0-1.15 | 0.3-0.6 | 0.1-0.5 | 0.3-0.7 | 0.1-0.5 | 0.5-0.95 | 0.1-0.4 | default | default | default",
    "calico | 0.88-1.0 | 0.85-1.0 | 0.2-0.5 | 0.2-0.6 | 0.3-0.8 | 0.4-0.8 | 0.2-0.5 | 0.4-0.8 | default | default | default",
    "siamese | 0.95-1.1 | 0.75-0.9 | 0.1-0.5 | 0.6-1.0 | 0.0-0.3 | 0.4-0.8 | 0.1-0.4 | 0.5-0.9 | default | default | default",
    "black | 0.9-1.05 | 0.85-1.05 | 0.2-0.6 | 0.3-0.8 | 0.1-0.5 | 0.5-1.0 | 0.2-0.6 | 0.4-0.8 | default | default | default",
    "piru | 1.03-1.08 | 0.95-1.05 | 0.65-0.75 | 0.9-1.0 | 0.0-0.1 | 0.9-1.0 | 0.25-0.35 | 0.9-1.0 | 0.25-0.35 | 0.55-0.65 | default",
    "vendi | 1.0-1.05 | 0.95-1.05 | 0.65-0.7 | 0.05-0.15 | 0.95-1.0 | 0.45-0.55 | 0.9-1.0 | 0.7-0.8 | 0.6-0.7 | 0.95-1.0 | default",
    "salka | 0.84-0.88 | 0.95-1.05 | 0.0-0.1 | 0.9-1.0 | 0.0-0.1 | 0.9-1.0 | 0.05-0.15 | 0.9-1.0 | 0.15-0.25 | 0.45-0.55 | 0.85-0.95",
    "quibel | 0.98-1.04 | 0.8-0.92 | 0.65-0.75 | 0.9-1.0 | 0.0-0.07 | 0.05-0.15 | 0.75-0.85 | 0.2-0.3 | 0.45-0.55 | 0.05-0.15 | default",
    "zunt | 1.0-1.05 | 0.9-1.0 | 0.0-0.1 | 0.9-1.0 | 0.0-0.1 | 0.9-1.0 | 0.9-1.0 | 0.9-1.0 | 0.92-1.0 | 0.25-0.35 | 0.05-0.15",
    "dorel | 0.97-1.03 | 0.95-1.05 | 0.65-0.75 | 0.35-0.45 | 0.85-0.95 | 0.15-0.25 | 0.92-1.0 | 0.45-0.55 | 0.35-0.45 | 0.15-0.25 | 0.55-0.65",
    "kemi | 0.84-0.88 | 0.9-1.0 | 0.1-0.2 | 0.9-1.0 | 0.0-0.07 | 0.15-0.25 | 0.6-0.7 | 0.45-0.55 | 0.35-0.45 | 0.25-0.35 | 0.05-0.15",
    "tilpas | 1.0-1.05 | 1.0-1.1 | 0.75-0.85 | 0.2-0.3 | 0.8-0.9 | 0.75-0.85 | 0.7-0.8 | 0.65-0.75 | 0.75-0.85 | 0.2-0.3 | 0.0-0.1",
    "brunavel | 1.0-1.05 | 0.95-1.05 | 0.6-0.7 | 0.45-0.55 | 0.85-0.95 | 0.75-0.85 | 0.2-0.3 | 0.55-0.65 | 0.2-0.3 | 0.6-0.7 | 0.85-0.95",
    "yesko | 1.0-1.05 | 0.95-1.05 | 0.25-0.35 | 0.2-0.3 | 0.65-0.75 | 0.9-1.0 | 0.55-0.65 | 0.9-1.0 | 0.75-0.85 | 0.75-0.85 | 0.6-0.7",
};

// id | friends | senior; every breed not listed has neither
constexpr const char* kFriendRows[] = {
    "piru | quibel 1.0, vendi 0.6, salka 0.8, zunt 0.75, dorel 0.6, kemi 0.9, tilpas 0.3 | none",
    "vendi | quibel 1.0, piru 0.4, zunt 0.2, salka 0.2, dorel 0.2 | none",
    "salka | dorel 0.0, vendi 0.35, quibel 0.8, piru 0.8, zunt 0.75 | none",
    "quibel | vendi 1.0, piru 1.0, zunt 0.8, salka 0.8, dorel 0.75 | size 0.88, litter 1.8",
    "zunt | dorel 1.0, quibel 0.8, piru 0.75, salka 0.75, vendi 0.45 | none",
    "dorel | zunt 1.0, quibel 0.75, salka 0.0, vendi 0.2, piru 0.3 | none",
    "kemi | piru 0.9, brunavel 0.9, tilpas 0.6 | none",
    "tilpas | kemi 0.5, piru 0.3, brunavel 0.3 | none",
    "brunavel | kemi 0.9, tilpas 0.3 | none",
    "yesko | none | none",
};

// Cuts row at each sep and returns the pieces in order, copied into strings of their own. A row
// without sep comes back as one piece, and an empty row as one empty piece, so the result holds at
// least one element and cells[0] can be read. sep must not be empty, or start would stop
// advancing. With ", " the cell "size 0.88, litter 1.8" becomes "size 0.88" and "litter 1.8".
std::vector<std::string> split(std::string_view row, std::string_view sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = row.find(sep, start);
    // For the last piece end is npos, so end - start is far larger than what is left; substr cuts
    // the count at the end of the row. The piece therefore has to be stored before the test that
    // leaves the loop.
    parts.emplace_back(row.substr(start, end - start));
    if (end == row.npos) break;
    // Steps over the whole separator, so cells split at " | " carry no spaces around them and
    // compare equal to plain words.
    start = end + sep.size();
  }
  return parts;
}

// Reads straight to float, the type the tests compare with. The comparisons are exact, so a table
// value and a document value agree when both round to the same float. Text that is not a number
// reads as 0.
float number(const std::string& s) { return std::strtof(s.c_str(), nullptr); }

// Indexes a table by its first cell, so that its rows need not stand in the order of the breeds.
// If an id came twice, the later row would replace the earlier one.
std::map<std::string, std::vector<std::string>> by_id(const auto& rows) {
  std::map<std::string, std::vector<std::string>> out;
  for (const char* row : rows) {
    auto cells = split(row, " | ");
    // The id stays in the row as cell 0, which makes the cell indexes in the test equal to the
    // column positions in the table headings.
    out[cells[0]] = cells;
  }
  return out;
}

// Checks one range against a cell such as "0.95-1.08", or against "default", which stands for both
// bounds at zero. The bounds are split at the hyphen, so a negative bound cannot be written in the
// table: "-0.1-0.2" would give three pieces.
void expect_range(const Range& r, const std::string& cell, const char* what) {
  SCOPED_TRACE(what);
  if (cell == "default") {
    EXPECT_EQ(r.lo, 0.0f);
    EXPECT_EQ(r.hi, 0.0f);
    return;
  }
  auto bounds = split(cell, "-");
  // Both bounds are read next, so a malformed cell has to stop here. The assertion returns from
  // this helper alone; the caller goes on with its remaining ranges.
  ASSERT_EQ(bounds.size(), 2u);
  EXPECT_EQ(r.lo, number(bounds[0]));
  EXPECT_EQ(r.hi, number(bounds[1]));
}

// Goes through the breeds by position for the names and looks the other tables up by id. Most
// checks are EXPECT, so one run reports the wrong values of many breeds together.
TEST(BuiltinBreeds, MatchTheTables) {
  auto read = read_builtin_breeds();
  // Fatal, because the result is dereferenced on the next line and holds no breeds after a failed
  // read.
  ASSERT_TRUE(read.ok()) << read.error();
  const std::vector<Breed>& breeds = *read;
  // The loop below uses the index of a breed to read kNameRows, so the counts must agree before it
  // starts.
  ASSERT_EQ(breeds.size(), std::size(kNameRows));

  auto colors = by_id(kColorRows);
  auto ranges = by_id(kRangeRows);
  auto extras = by_id(kFriendRows);
  for (size_t i = 0; i < breeds.size(); ++i) {
    const Breed& b = breeds[i];
    auto names = split(kNameRows[i], " | ");
    SCOPED_TRACE(names[0]);
    EXPECT_EQ(b.id, names[0]);
    // The order matters as well as the content: breed i, row i of kNameRows and entry i of
    // kBuiltinBreedIds must all carry the same id.
    EXPECT_EQ(b.id, kBuiltinBreedIds[i]);
    EXPECT_EQ(b.name.es, names[1]);
    EXPECT_EQ(b.name.ca, names[2]);
    EXPECT_EQ(b.name.en, names[3]);
    EXPECT_EQ(b.name.de, names[4]);
    // A breed without a fixed name is compared as the word "none", the way the table writes it.
    EXPECT_EQ(b.fixed_name.value_or("none"), names[5]);
    // The enums are compared through their text, so the table has to use the spelling enum_name
    // gives, such as tabby_patches.
    EXPECT_EQ(json::enum_name(b.coat.pattern), names[6]);
    EXPECT_EQ(json::enum_name(b.coat.fur), names[7]);

    // Colours and ranges are required for every breed: at() throws when a row is missing, which
    // ends the test as a failure. The friends table is searched with find instead, since a row
    // there is optional.
    const auto& c = colors.at(b.id);
    // Listed in the column order of kColorRows. Entry k belongs to cell 1 + k because cell 0 is
    // the id, so the eye, entry 7, is checked against cell 8.
    const Color coat[] = {b.coat.base,    b.coat.stripe,    b.coat.accent, b.coat.patch,
                          b.coat.outline, b.coat.inner_ear, b.coat.nose,   b.coat.eye};
    for (size_t k = 0; k < std::size(coat); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(color_text(coat[k]), c[1 + k]);
    }

    const auto& r = ranges.at(b.id);
    expect_range(b.size, r[1], "size");
    expect_range(b.build, r[2], "build");
    const TraitRanges& t = b.traits;
    // Both arrays follow the trait columns of kRangeRows and must be changed together with them.
    // Size and build take cells 1 and 2, so the traits start at cell 3 and timid, entry 8, reads
    // cell 11.
    const Range* traits[] = {&t.glutton, &t.affectionate, &t.grumpy,  &t.adventurous, &t.lazy,
                             &t.playful, &t.fierce,       &t.curious, &t.timid};
    const char* trait_names[] = {"glutton", "affectionate", "grumpy", "adventurous", "lazy",
                                 "playful", "fierce",       "curious", "timid"};
    for (size_t k = 0; k < std::size(traits); ++k) expect_range(*traits[k], r[3 + k], trait_names[k]);

    // std::map has == for two maps of the same type, comparator included, so changing std::less<>
    // here can break the comparison with affinity.
    std::map<std::string, float, std::less<>> friends;
    std::string senior = "none";
    // A breed without a row keeps the values set above: no friends and "none" for senior.
    if (auto e = extras.find(b.id); e != extras.end()) {
      // "none" must not reach the split below, as it has no second word for parts[1] to read.
      if (e->second[1] != "none") {
        for (const std::string& pair : split(e->second[1], ", ")) {
          auto parts = split(pair, " ");
          friends[parts[0]] = number(parts[1]);
        }
      }
      senior = e->second[2];
    }
    // Compares whole maps, so a friend too many fails as well as one missing, while the order
    // within the row does not matter. An affinity of 0.0, as between salka and dorel, is still an
    // entry and differs from an absent one.
    EXPECT_EQ(b.friends.affinity, friends);
    std::string elder = "none";
    // Builds the text of the senior cell when at least one of the two values is present. An absent
    // half is written as -1: a size of 0.88 alone gives "size 0.88, litter -1", which matches
    // neither "none" nor a complete cell. The stream prints six significant digits, so the float
    // nearest 0.88 appears as 0.88.
    if (b.senior.size || b.senior.litter) {
      std::ostringstream s;
      s << "size " << b.senior.size.value_or(-1.0f) << ", litter " << b.senior.litter.value_or(-1.0f);
      elder = s.str();
    }
    EXPECT_EQ(elder, senior);
  }
}

TEST(BuiltinBreeds, IdsArePlainAndUnique) {
  for (size_t i = 0; i < kBuiltinBreedIds.size(); ++i) {
    SCOPED_TRACE(kBuiltinBreedIds[i]);
    EXPECT_TRUE(is_plain_id(kBuiltinBreedIds[i]));
    // Comparing with the earlier ids alone meets each pair once and keeps an id from being
    // compared with itself.
    for (size_t j = 0; j < i; ++j) EXPECT_NE(kBuiltinBreedIds[i], kBuiltinBreedIds[j]);
  }
}

}  // namespace
}  // namespace tavlin
