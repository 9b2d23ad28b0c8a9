/*
 * Follows breeds from JSON text to the cats they act on: parsing, names, clamping and ids first,
 * then the "cats" folder, then apply_breeds. Documents are put together by Doc, which starts out
 * valid so that a test changes just the part it is about. Folder tests write such documents into a
 * DataFolder and compare the ids that load_breeds returns, order included. The apply_breeds tests
 * mostly run on the built-in breeds, so their expected numbers come from those documents and have
 * to change with them.
 */
#include "core/breed/breed.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/temp_folder.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kName = R"({"es": "Gato", "ca": "Gat", "en": "Cat", "de": "Katze"})";
constexpr const char* kCoat =
    R"({"pattern": "solid", "base": "#101010", "stripe": "#202020", "accent": "#303030",
        "patch": "#404040", "outline": "#505050", "inner_ear": "#606060", "nose": "#707070",
        "eye": "#808080"})";
// Just the six traits a document must give; fierce, curious and timid are left out so that their
// defaults can be tested.
constexpr const char* kSixTraits =
    R"({"glutton": [0.1, 0.2], "affectionate": [0.2, 0.3], "grumpy": [0.3, 0.4],
        "adventurous": [0.4, 0.5], "lazy": [0.5, 0.6], "playful": [0.6, 0.7]})";

// The parts are pasted in as raw JSON without escaping, which lets a test insert malformed values.
// Only id gets its quotes from text(), so it is given bare while name, traits and size bring their
// own brackets.
struct Doc {
  std::string id = "moggy";
  std::string name = kName;
  std::string traits = kSixTraits;
  std::string size = "[0.9, 1.1]";
  std::string extra;  // further members, each with a leading comma

  std::string text() const {
    return R"({"id": ")" + id + R"(", "name": )" + name + R"(, "coat": )" + kCoat +
           R"(, "size": )" + size + R"(, "build": [0.8, 1.2], "traits": )" + traits + extra + "}";
  }
};

TEST(ParseBreed, AcceptsAndRejects) {
  struct Case { const char* name; std::string text; bool ok; };
  Doc no_de;
  no_de.name = R"({"es": "Gato", "ca": "Gat", "en": "Cat"})";
  Doc no_es;
  no_es.name = R"({"ca": "Gat", "en": "Cat"})";
  auto with = [](std::string extra) {
    Doc d;
    d.extra = std::move(extra);
    return d.text();
  };
  auto sized = [](std::string size) {
    Doc d;
    d.size = std::move(size);
    return d.text();
  };
  // The array form gives the fields in the order of Record<Breed>, with null standing for
  // fixed_name, and may stop after traits because friends and senior are optional. The too long
  // one fills all nine fields and adds a tenth value. Null is accepted for fixed_name, which is a
  // std::optional, but not for friends or senior. 1e39 is beyond the largest float, about 3.4e38,
  // yet has to read as a finite bound, since an infinite one would be refused.
  const Case cases[] = {
      {"plain", Doc{}.text(), true},
      {"blank lines after", Doc{}.text() + "\n\r\n\t \n", true},
      {"second value after", Doc{}.text() + " {}", false},
      {"other text after", Doc{}.text() + " x", false},
      {"no german name", no_de.text(), true},
      {"no spanish name", no_es.text(), false},
      {"fixed name null", with(R"(, "fixed_name": null)"), true},
      {"fixed name", with(R"(, "fixed_name": "Mox")"), true},
      {"friends null", with(R"(, "friends": null)"), false},
      {"friends not numbers", with(R"(, "friends": {"tabby": "a lot"})"), false},
      {"friends naming no breed", with(R"(, "friends": {"nobody": 0.5})"), true},
      {"senior null", with(R"(, "senior": null)"), false},
      {"senior with nulls", with(R"(, "senior": {"size": null, "litter": 2})"), true},
      {"unknown key", with(R"(, "whiskers": [1, 2, 3])"), true},
      {"repeated key", with(R"(, "id": "again")"), false},
      {"reversed range", sized("[1.1, 0.9]"), true},
      {"integer range", sized("[1, 2]"), true},
      {"range of three", sized("[0.9, 1.0, 1.1]"), false},
      {"range of one", sized("[0.9]"), false},
      {"range as object", sized(R"({"lo": 0.9, "hi": 1.1})"), false},
      {"range past f32 saturates", sized("[0.9, 1e39]"), true},
      {"no traits", R"({"id": "x", "name": )" + std::string(kName) + R"(, "coat": )" + kCoat +
                        R"(, "size": [1, 1], "build": [1, 1]})", false},
      {"array form", R"(["x", ["E", "C", "N"], null, )" + std::string(kCoat) +
                         R"(, [1, 1], [1, 1], [[0,1],[0,1],[0,1],[0,1],[0,1],[0,1]]])", true},
      {"array form too long", R"(["x", ["E", "C", "N"], null, )" + std::string(kCoat) +
                                  R"(, [1, 1], [1, 1], [[0,1],[0,1],[0,1],[0,1],[0,1],[0,1]],
                                  {}, {}, 7])", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto breed = parse_breed(c.text);
    // The reader's message is printed when a document is refused against expectation; error() is
    // asked for only when there is one.
    EXPECT_EQ(breed.ok(), c.ok) << (breed.ok() ? "" : breed.error());
  }
}

TEST(ParseBreed, ReadsValuesAndDefaults) {
  Doc d;
  d.name = R"({"es": "Gato", "ca": "Gat", "en": "Cat"})";
  d.size = "[1.1, 0.9]";
  // "grey" lies outside 0..1 and "tabby" comes twice, to show that reading keeps the number as
  // written and the later of two entries.
  d.extra = R"(, "fixed_name": null, "friends": {"tabby": 0.2, "grey": 2, "tabby": 0.7})";
  auto breed = parse_breed(d.text());
  ASSERT_TRUE(breed.ok()) << breed.error();
  EXPECT_EQ(breed->name.de, "");
  EXPECT_FALSE(breed->fixed_name);
  // A range keeps its written order; users of it sort the bounds.
  EXPECT_EQ(breed->size.lo, 1.1f);
  EXPECT_EQ(breed->size.hi, 0.9f);
  EXPECT_EQ(breed->traits.playful.hi, 0.7f);
  // The document names none of these three, so they must come out as 0..0.
  for (const Range* r : {&breed->traits.fierce, &breed->traits.curious, &breed->traits.timid}) {
    EXPECT_EQ(r->lo, 0.0f);
    EXPECT_EQ(r->hi, 0.0f);
  }
  // A repeated friend keeps its last value; affinities are clamped only when used.
  EXPECT_EQ(breed->friends.affinity.at("tabby"), 0.7f);
  EXPECT_EQ(breed->friends.affinity.at("grey"), 2.0f);
  EXPECT_FALSE(breed->senior.size);
  EXPECT_FALSE(breed->senior.litter);
}

TEST(BreedName, GermanFallsBackToEnglish) {
  struct Case { const char* name; std::string de; Lang lang; std::string want; };
  const Case cases[] = {
      {"spanish", "Katze", Lang::Es, "Gato"},
      {"catalan", "Katze", Lang::Ca, "Gat"},
      {"english", "Katze", Lang::En, "Cat"},
      {"german", "Katze", Lang::De, "Katze"},
      {"german missing", "", Lang::De, "Cat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Kept in a variable because breed_name returns a reference into it.
    LocalizedName n{"Gato", "Gat", "Cat", c.de};
    EXPECT_EQ(breed_name(n, c.lang), c.want);
  }
}

TEST(ClampBetween, EitherOrder) {
  struct Case { const char* name; float a, b, v, want; };
  // The reversed rows give the larger bound first: 0.5 against 1.05 and 1.0 must still stop at
  // 1.0, the smaller one.
  const Case cases[] = {
      {"inside", 1.0f, 2.0f, 1.5f, 1.5f},
      {"below", 1.0f, 2.0f, 0.5f, 1.0f},
      {"above", 1.0f, 2.0f, 3.0f, 2.0f},
      {"reversed below", 1.05f, 1.0f, 0.5f, 1.0f},
      {"reversed above", 1.05f, 1.0f, 1.5f, 1.05f},
      {"empty range", 0.0f, 0.0f, 0.7f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(clamp_between(c.a, c.b, c.v), c.want);
  }
}

TEST(PlainId, OnlySingleFileNameComponents) {
  struct Case { const char* name; std::string id; bool plain; };
  // The nul byte row passes a length of 4, as the string would otherwise end at "ab" and count as
  // plain. "com10" has five characters, so the check for four-character port names does not apply
  // to it.
  const Case cases[] = {
      {"word", "tabby", true},
      {"mixed", "My_Cat-2", true},
      {"64 characters", std::string(64, 'a'), true},
      {"65 characters", std::string(65, 'a'), false},
      {"empty", "", false},
      {"parent folder", "..", false},
      {"path", "a/b", false},
      {"windows path", "a\\b", false},
      {"drive", "c:", false},
      {"blank", "my cat", false},
      {"dot", "cat.json", false},
      {"non-ascii", "gat\xc3\xb3", false},
      {"nul byte", std::string("ab\0c", 4), false},
      {"device", "CON", false},
      {"device lower", "nul", false},
      {"port", "com1", false},
      {"not a port", "com10", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_plain_id(c.id), c.plain);
  }
}

// ---- the "cats" folder ------------------------------------------------------

// A data folder of its own for one test, removed afterwards.
class DataFolder {
 public:
  // folder_ is already constructed when this body runs, although it is declared last, so root()
  // can be used here.
  DataFolder() { fs::create_directories(root() / "cats"); }
  const fs::path& root() const { return folder_.path(); }

  // Binary mode keeps the bytes exact, which the encoding cases need. The stream closes on return,
  // so the file is complete before a test loads the folder.
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(root() / "cats" / name, std::ios::binary);
    out << bytes;
  }

 private:
  TempFolder folder_{"tavlin-breeds"};
};

// Comparing id lists checks content, count and order in one go.
std::vector<std::string> ids(const std::vector<Breed>& breeds) {
  std::vector<std::string> out;
  for (const Breed& b : breeds) out.push_back(b.id);
  return out;
}

std::vector<std::string> builtin_ids() {
  return std::vector<std::string>(kBuiltinBreedIds.begin(), kBuiltinBreedIds.end());
}

TEST(BreedFolder, MissingFolderGivesTheBuiltins) {
  DataFolder data;
  // This folder does not exist at all, so neither does a "cats" folder in it; that must not count
  // as an error.
  EXPECT_EQ(ids(load_breeds(data.root() / "elsewhere")), builtin_ids());
  EXPECT_TRUE(breed_files(data.root() / "elsewhere").empty());
}

TEST(BreedFolder, UserBreedReplacesAndMovesToTheEnd) {
  DataFolder data;
  Doc tabby;
  tabby.id = "tabby";
  tabby.name = R"({"es": "Mio", "ca": "Meu", "en": "Mine"})";
  data.write("tabby.json", tabby.text());
  data.write("newcomer.json", Doc{}.text());
  auto breeds = load_breeds(data.root());
  std::vector<std::string> want = builtin_ids();
  // "tabby" is the first built-in id, so the replaced breed leaves the front of the list.
  want.erase(want.begin());
  want.push_back("moggy");  // "newcomer.json" sorts before "tabby.json"
  want.push_back("tabby");
  EXPECT_EQ(ids(breeds), want);
  EXPECT_EQ(breeds.back().name.en, "Mine");
}

TEST(BreedFolder, SameIdTwiceKeepsTheLaterName) {
  DataFolder data;
  Doc first, second;
  first.name = R"({"es": "A", "ca": "A", "en": "first"})";
  second.name = R"({"es": "B", "ca": "B", "en": "second"})";
  // Written in the opposite order of their names: the name order decides.
  data.write("b.json", second.text());
  data.write("a.json", first.text());
  auto breeds = load_breeds(data.root());
  // Both files hold "moggy", so together they add one breed to the built-ins, not two.
  ASSERT_EQ(breeds.size(), kBuiltinBreedIds.size() + 1);
  EXPECT_EQ(breeds.back().id, "moggy");
  EXPECT_EQ(breeds.back().name.en, "second");
}

TEST(BreedFolder, SkipsWhatCannotBeRead) {
  DataFolder data;
  auto named = [](std::string id) {
    Doc d;
    d.id = std::move(id);
    return d.text();
  };
  // The first four names fail on the extension alone, although each file holds a valid document:
  // wrong case, a leading dot only, another last extension, and none.
  data.write("upper.JSON", named("upper"));
  data.write(".json", named("dotfile"));
  data.write("x.json.txt", named("txt"));
  data.write("noext", named("noext"));
  // E9 announces a three-byte character, but the closing quote of the id follows it, so the file
  // is not UTF-8.
  data.write("latin1.json", named("caf\xe9"));
  data.write("overlong.json", named("\xc0\xaf"));
  // Proper UTF-8 with a stray comma after the document: breed_files still yields it and only
  // parse_breed turns it down.
  data.write("broken.json", named("broken") + ",");
  data.write("empty.json", "");
  // A folder passes the name check of the scan and is dropped when it is to be read.
  fs::create_directories(data.root() / "cats" / "folder.json");
  data.write("good.json", named("good"));
  data.write("utf8.json", named("gat\xc3\xb3"));

  auto texts = breed_files(data.root());
  // Here only names and bytes count; load_breeds below loses two more, broken and empty, when they
  // are parsed.
  EXPECT_EQ(texts.size(), 4u);  // broken, empty, good, utf8
  auto breeds = load_breeds(data.root());
  std::vector<std::string> want = builtin_ids();
  want.push_back("good");
  want.push_back("gat\xc3\xb3");
  EXPECT_EQ(ids(breeds), want);
}

// ---- apply_breeds -----------------------------------------------------------

Cat cat_of(std::string breed, uint64_t id) {
  Cat c;
  c.id = id;
  c.breed = std::move(breed);
  c.name = "Mixa";
  return c;
}

TEST(ApplyBreeds, PullsFixedNameCatsBackIntoTheirBreed) {
  std::vector<Breed> breeds = builtin_breeds();
  // The reference stays good because breeds is not changed afterwards, and "piru" is a built-in
  // id, so find_breed cannot return nullptr here.
  const Breed& piru = *find_breed(breeds, "piru");

  Cat cat = cat_of("piru", 3);
  // The values follow the field order glutton, affectionate, grumpy, adventurous, lazy, playful,
  // fierce, curious, timid. Glutton at 0.0 is raised to 0.65 and grumpy at 0.9 lowered to 0.1,
  // while affectionate and lazy already fit.
  cat.traits = {0.0f, 0.95f, 0.9f, 2.0f, 0.3f, 0.0f, 1.0f, 0.0f, 0.5f};
  cat.appearance.size = 1.3f;
  cat.appearance.build = 1.4f;
  std::vector<Cat> cats = {cat};
  apply_breeds(cats, breeds);

  const Traits& t = cats[0].traits;
  EXPECT_EQ(t.glutton, 0.65f);
  EXPECT_EQ(t.affectionate, 0.95f);  // inside its range: kept
  EXPECT_EQ(t.grumpy, 0.1f);
  EXPECT_EQ(t.adventurous, 1.0f);
  EXPECT_EQ(t.lazy, 0.3f);
  EXPECT_EQ(t.playful, 0.9f);
  EXPECT_EQ(t.fierce, 0.35f);
  EXPECT_EQ(t.curious, 0.55f);
  EXPECT_EQ(t.timid, 0.0f);  // no range given: 0..0
  EXPECT_EQ(cats[0].appearance.size, 1.08f);
  // Build is not pulled back, so the 1.4 set above survives.
  EXPECT_EQ(cats[0].appearance.build, 1.4f);
  EXPECT_EQ(cats[0].appearance.coat, piru.coat);
  EXPECT_EQ(cats[0].name, "Mixa");

  auto again = cats;
  apply_breeds(again, breeds);
  // Comparing the written JSON covers the whole record at once, not just the fields checked above.
  EXPECT_EQ(json::write_text(again[0]), json::write_text(cats[0]));
}

TEST(ApplyBreeds, GenericBreedsKeepTheirCatsAndUnknownBreedsAreUntouched) {
  std::vector<Breed> breeds = builtin_breeds();
  Cat tabby = cat_of("tabby", 3);
  tabby.traits.glutton = 0.0f;
  tabby.traits.timid = 0.8f;
  tabby.appearance.size = 1.3f;
  // Set beforehand so that the test can tell clearing from leaving alone: the known breed wipes
  // these values, the unknown one keeps them.
  tabby.elder = {0.5f, 3.0f};
  Cat stray = cat_of("Tabby", 5);  // ids match case and all
  stray.elder = {0.5f, 3.0f};
  std::vector<Cat> cats = {tabby, stray};
  apply_breeds(cats, breeds);
  EXPECT_EQ(cats[0].traits.glutton, 0.0f);
  EXPECT_EQ(cats[0].traits.timid, 0.8f);
  EXPECT_EQ(cats[0].appearance.size, 1.3f);
  EXPECT_FALSE(cats[0].elder.size);
  EXPECT_FALSE(cats[0].elder.litter);
  EXPECT_EQ(json::write_text(cats[1]), json::write_text(stray));
}

TEST(ApplyBreeds, HandsOnSeniorOverrides) {
  std::vector<Breed> breeds = builtin_breeds();
  std::vector<Cat> cats = {cat_of("quibel", 3)};
  apply_breeds(cats, breeds);
  EXPECT_EQ(cats[0].elder.size, 0.88f);
  EXPECT_EQ(cats[0].elder.litter, 1.8f);
}

TEST(ApplyBreeds, SeedsFriendshipsWithoutOverwriting) {
  std::vector<Breed> breeds = builtin_breeds();
  Cat piru = cat_of("piru", 3);
  Cat quibel = cat_of("quibel", 5);
  Cat tabby = cat_of("tabby", 7);
  Cat vendi = cat_of("vendi", 9);
  // This entry must keep its 0.1 and its place at the front, with new friends appended behind it.
  vendi.memory.friends = {{5, 0.1f}};  // vendi already knows the quibel cat
  std::vector<Cat> cats = {piru, quibel, tabby, vendi};
  apply_breeds(cats, breeds);
  // New entries follow the order of the cats, here 5 and then 9; the tabby cat, 7, gets none.
  // Affinity is one-sided: piru holds 0.6 for vendi, while vendi holds 0.4 for piru.
  EXPECT_EQ(cats[0].memory.friends, (FriendList{{5, 1.0f}, {9, 0.6f}}));
  EXPECT_EQ(cats[1].memory.friends, (FriendList{{3, 1.0f}, {9, 1.0f}}));
  EXPECT_TRUE(cats[2].memory.friends.empty());
  EXPECT_EQ(cats[3].memory.friends, (FriendList{{5, 0.1f}, {3, 0.4f}}));

  auto again = cats;
  apply_breeds(again, breeds);
  for (size_t i = 0; i < cats.size(); ++i) EXPECT_EQ(again[i].memory.friends, cats[i].memory.friends);
}

TEST(ApplyBreeds, SelfNamingBreedBefriendsItsOthersAndClampsAffinity) {
  Doc d;
  // Both numbers lie outside 0..1: 3 must be stored as 1.0 and -1 as 0.0, which still makes an
  // entry.
  d.extra = R"(, "friends": {"moggy": 3, "tabby": -1})";
  auto moggy = parse_breed(d.text());
  ASSERT_TRUE(moggy.ok()) << moggy.error();
  std::vector<Breed> breeds = builtin_breeds();
  add_breed(breeds, *moggy);
  std::vector<Cat> cats = {cat_of("moggy", 3), cat_of("moggy", 5), cat_of("tabby", 7)};
  apply_breeds(cats, breeds);
  // Each moggy lists the other but not itself, although the breed names its own id.
  EXPECT_EQ(cats[0].memory.friends, (FriendList{{5, 1.0f}, {7, 0.0f}}));
  EXPECT_EQ(cats[1].memory.friends, (FriendList{{3, 1.0f}, {7, 0.0f}}));
}

TEST(Breed, CloneIsIndependent) {
  // Index 9 is "quibel" in kBuiltinBreedIds, counting from 0, so a change to that order breaks
  // this test. The element is copied before the temporary vector goes away.
  Breed b = builtin_breeds()[9];
  Breed copy = clone_breed(b);
  // Emptying the copy must leave the five affinities and the fixed name of b in place.
  copy.friends.affinity.clear();
  copy.fixed_name.reset();
  EXPECT_EQ(b.friends.affinity.size(), 5u);
  EXPECT_EQ(b.fixed_name, "Quibel");
}

}  // namespace
}  // namespace tavlin
