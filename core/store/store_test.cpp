/*
 * Runs loading and saving against real files in a temporary folder and compares the folder's
 * entire contents, names and bytes, after each step. A table case writes its starting files,
 * loads, saves through the store that loading returned, then loads again to see that the new save
 * is found. Failures come from substitute Disk values that refuse to move or copy, or from folders
 * placed where files belong. All clocks are fixed, so the names of files set aside and the saved
 * times can be compared exactly.
 */
#include "core/store/store.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/temp_folder.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;

// The load and save stamps differ on purpose of the checks: 091502 in a name means loading set the
// file aside, 092000 means the save did.
constexpr LocalStamp kLoadTime{2024, 3, 7, 9, 15, 2};
constexpr int64_t kLoadUnix = 1709802902;  // the same moment at UTC+1
constexpr LocalStamp kSaveTime{2024, 3, 7, 9, 20, 0};
constexpr const char* kAsideAtLoad = "save.ilegible-2024-03-07-091502.json";
constexpr const char* kAsideBakAtLoad = "save.ilegible-2024-03-07-091502.bak.json";
constexpr const char* kAsideAtSave = "save.ilegible-2024-03-07-092000.json";

// Names and contents of everything under a folder; a folder's own entry is
// "<dir>", so nothing inside one can go missing unnoticed.
using Files = std::map<std::string, std::string>;

class StoreTest : public ::testing::Test {
 protected:
  // Adds to what the folder already holds. Parents are created first, so the single entry
  // "save.json/keep" is enough to turn save.json into a folder. A failed ASSERT leaves only this
  // method; the calling test runs on.
  void put(const Files& files) {
    for (const auto& [name, content] : files) {
      fs::path p = dir_ / fs::path(name);
      fs::create_directories(p.parent_path());
      if (content == "<dir>") {
        fs::create_directories(p);
        continue;
      }
      // Binary mode keeps Windows from translating line ends, so the bytes read back equal the
      // string given here.
      std::FILE* f = std::fopen(p.string().c_str(), "wb");
      ASSERT_NE(f, nullptr) << name;
      std::fwrite(content.data(), 1, content.size(), f);
      std::fclose(f);
    }
  }

  Files files() const {
    Files out;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      // Names are relative and use forward slashes on every system, so expected keys such as
      // "new/data/save.json" match on Windows too.
      std::string name = fs::relative(entry.path(), dir_).generic_string();
      if (entry.is_directory()) {
        out[name] = "<dir>";
        continue;
      }
      // A file that cannot be opened is still listed, with empty content, so it shows up in a
      // failed comparison instead of vanishing.
      std::FILE* f = std::fopen(entry.path().string().c_str(), "rb");
      std::string text;
      char buf[4096];
      size_t n;
      while (f && (n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
      if (f) std::fclose(f);
      out[name] = text;
    }
    return out;
  }

  // dir_ refers into folder_, and members are initialised in the order they are declared, so
  // folder_ has to come first.
  TempFolder folder_{"tavlin-store"};
  const fs::path& dir_ = folder_.path();
};

// The water level is what tells households apart: 11 marks the one in save.json and 22 the one in
// the backup, so a mix-up of the two shows in the text.
SaveFile household(float water) {
  SaveFile s;
  s.saved_unix = 1700000000;
  s.water = water;
  return s;
}

// These texts come from write_save itself, so a household that loads unchanged and is written
// again must match byte for byte. kFresh also requires that adopting and mending leave an empty
// household as it was.
const std::string kGoodSave = write_save(household(11.0f));
const std::string kGoodBackup = write_save(household(22.0f));
const std::string kFresh = write_save(SaveFile{});
constexpr const char* kBadSave = "{}";  // "version" is required
// Has a version and is still expected to be refused. Its text differs from kBadSave so that the
// two files can be told apart once they have been set aside.
constexpr const char* kBadBackup = R"({"version": 1})";

// The monotonic time is 42.0 whatever unix_now is, so last_save_secs must read 42.0 after each
// save attempt.
SaveClock clock_at(double unix_now) { return {unix_now, 42.0, kSaveTime}; }

// Disks on which household files can be neither moved nor copied: only the
// new save itself still moves into place.
bool move_only_the_new_save(const fs::path& from, const fs::path& to) {
  // The test is on the source name alone, so save.tmp may land on save.json or on save.bak.json.
  // Moving a household file aside starts from another name and fails.
  return from.filename() == "save.tmp" && real_disk().move(from, to);
}
bool copy_nothing(const fs::path&, const fs::path&) { return false; }
// With both routes closed, set_aside ends in Stuck. The ordinary copy of save.json to the backup
// fails on this disk as well.
const Disk kStuckDisk{&move_only_the_new_save, &copy_nothing};
// A disk where moving aside fails but copying works.
const Disk kCopyingDisk{&move_only_the_new_save, real_disk().copy};

// Placeholders in expected contents: NEW is the first save of the run.
std::string expand(const std::string& token, const std::string& fresh_save) {
  // Anything that is not a placeholder passes through unchanged, so literal contents and "<dir>"
  // can stand in the same table.
  if (token == "GOOD_SAVE") return kGoodSave;
  if (token == "GOOD_BACKUP") return kGoodBackup;
  if (token == "NEW") return fresh_save;
  return token;
}

// One row follows a folder through three states: before, after_load, after_save. Only after_save
// goes through expand, because the text of NEW is not known until the save has set saved_unix;
// after_load holds literal contents.
struct Case {
  const char* name;
  Files before;
  const char* loaded;   // GOOD_SAVE, GOOD_BACKUP, or nullptr for a fresh household
  const char* message;  // the file the message names, nullptr for none
  Files after_load;
  Files after_save;
  const Disk* disk = &real_disk();
  bool save_ok = true;
};

class StoreCases : public StoreTest {
 protected:
  void run_case(const Case& c) {
    SCOPED_TRACE(c.name);
    // The cases of one test share a folder, and the comparisons are exact, so files left by the
    // previous case would count as a failure.
    folder_.empty();
    put(c.before);

    // The store keeps a pointer to this disk, so the later save runs into the same failures as the
    // load.
    Loaded loaded = load_household(dir_, kLoadTime, kLoadUnix, *c.disk);
    EXPECT_EQ(write_save(loaded.household), c.loaded ? expand(c.loaded, "") : kFresh);
    EXPECT_EQ(loaded.source, !c.loaded                                ? LoadSource::Fresh
                             : std::string(c.loaded) == "GOOD_SAVE" ? LoadSource::Save
                                                                      : LoadSource::Backup);
    if (c.message) {
      // A failed ASSERT ends this case only; the loop in the test goes on with the next one.
      ASSERT_TRUE(loaded.message.has_value());
      EXPECT_EQ(loaded.message->key, "save.unreadable");
      EXPECT_EQ(loaded.message->file, dir_ / c.message);
      EXPECT_EQ(message_text(Lang::En, *loaded.message),
                "The saved household could not be read, so Tavlin starts afresh. The old one is "
                "not lost: it is in " + path_text(dir_ / c.message));
    } else {
      EXPECT_FALSE(loaded.message.has_value());
    }
    // Loading may change the folder only when neither file can be read. An unreadable save.json
    // beside a good backup must still be in place here.
    EXPECT_EQ(files(), c.after_load);

    // save_household writes saved_unix into the household it is given, so it works on a copy.
    SaveFile next = loaded.household;
    Status saved = save_household(loaded.store, next, clock_at(1710000000.75));
    EXPECT_EQ(saved.ok(), c.save_ok) << (saved.ok() ? "" : saved.error());
    // 1710000000.75 loses its fraction. This and the next check hold for failed saves too, because
    // both times are set before any file is touched.
    EXPECT_EQ(next.saved_unix, 1710000000);
    EXPECT_EQ(loaded.store.last_save_secs, 42.0);
    // Must follow the save: the text on disk carries the new saved_unix, and a text made earlier
    // would not match.
    std::string new_save = write_save(next);
    Files want;
    for (const auto& [name, token] : c.after_save) want[name] = expand(token, new_save);
    // Being exact, this also shows that no save.tmp is left behind by a successful save.
    EXPECT_EQ(files(), want);

    // Whatever the first save did, the next start finds the newest household.
    if (c.save_ok) {
      // The new save may be in save.json or, when save.json is stuck, in the backup. Either way
      // loading must find it without a message.
      Loaded again = load_household(dir_, kLoadTime, kLoadUnix, *c.disk);
      EXPECT_EQ(write_save(again.household), new_save);
      EXPECT_FALSE(again.message.has_value());
    }
  }
};

// Each file can be good, unreadable or absent, which gives the nine rows. An unreadable save
// beside a good backup is only marked while loading; the save then moves it to the 092000 name,
// finds no save.json left to copy, and so leaves the backup alone. A lone unreadable backup is set
// aside with the plain .json ending, hence kAsideAtLoad in that row.
TEST_F(StoreCases, FallbackMatrix) {
  const Case cases[] = {
      // Under MinGW the copy to the backup failed whenever save.bak.json existed.
      {"good save, good backup",
       {{"save.json", kGoodSave}, {"save.bak.json", kGoodBackup}},
       "GOOD_SAVE", nullptr,
       {{"save.json", kGoodSave}, {"save.bak.json", kGoodBackup}},
       {{"save.json", "NEW"}, {"save.bak.json", "GOOD_SAVE"}}},
      {"good save, unreadable backup",
       {{"save.json", kGoodSave}, {"save.bak.json", kBadBackup}},
       "GOOD_SAVE", nullptr,
       {{"save.json", kGoodSave}, {"save.bak.json", kBadBackup}},
       {{"save.json", "NEW"}, {"save.bak.json", "GOOD_SAVE"}}},
      {"good save, no backup",
       {{"save.json", kGoodSave}},
       "GOOD_SAVE", nullptr,
       {{"save.json", kGoodSave}},
       {{"save.json", "NEW"}, {"save.bak.json", "GOOD_SAVE"}}},
      // The first save used to copy the unreadable save.json over the only good backup.
      {"unreadable save, good backup",
       {{"save.json", kBadSave}, {"save.bak.json", kGoodBackup}},
       "GOOD_BACKUP", nullptr,
       {{"save.json", kBadSave}, {"save.bak.json", kGoodBackup}},
       {{kAsideAtSave, kBadSave}, {"save.bak.json", "GOOD_BACKUP"}, {"save.json", "NEW"}}},
      {"unreadable save, unreadable backup",
       {{"save.json", kBadSave}, {"save.bak.json", kBadBackup}},
       nullptr, kAsideAtLoad,
       {{kAsideAtLoad, kBadSave}, {kAsideBakAtLoad, kBadBackup}},
       {{kAsideAtLoad, kBadSave}, {kAsideBakAtLoad, kBadBackup}, {"save.json", "NEW"}}},
      {"unreadable save, no backup",
       {{"save.json", kBadSave}},
       nullptr, kAsideAtLoad,
       {{kAsideAtLoad, kBadSave}},
       {{kAsideAtLoad, kBadSave}, {"save.json", "NEW"}}},
      {"no save, good backup",
       {{"save.bak.json", kGoodBackup}},
       "GOOD_BACKUP", nullptr,
       {{"save.bak.json", kGoodBackup}},
       {{"save.bak.json", kGoodBackup}, {"save.json", "NEW"}}},
      {"no save, unreadable backup",
       {{"save.bak.json", kBadBackup}},
       nullptr, kAsideAtLoad,
       {{kAsideAtLoad, kBadBackup}},
       {{kAsideAtLoad, kBadBackup}, {"save.json", "NEW"}}},
      {"no save, no backup", {}, nullptr, nullptr, {}, {{"save.json", "NEW"}}},
  };
  for (const Case& c : cases) run_case(c);
}

// When both files are stuck, the save is refused before save.tmp is written, so the folder stays
// exactly as it was. When only save.json is stuck, save.tmp is renamed over the backup instead. On
// kCopyingDisk the original is removed once the copy has the same size, so the result looks like a
// move.
TEST_F(StoreCases, FilesThatCannotBeSetAsideStayWhereTheyAre) {
  const Case cases[] = {
      // The message used to name a set-aside file that was never made.
      {"both unreadable, nothing can move or be copied",
       {{"save.json", kBadSave}, {"save.bak.json", kBadBackup}},
       nullptr, "save.json",
       {{"save.json", kBadSave}, {"save.bak.json", kBadBackup}},
       {{"save.json", kBadSave}, {"save.bak.json", kBadBackup}},
       &kStuckDisk, false},
      {"only an unreadable backup, it cannot move",
       {{"save.bak.json", kBadBackup}},
       nullptr, "save.bak.json",
       {{"save.bak.json", kBadBackup}},
       {{"save.bak.json", kBadBackup}, {"save.json", "NEW"}},
       &kStuckDisk},
      {"unreadable save that cannot move, good backup: the save goes to the backup",
       {{"save.json", kBadSave}, {"save.bak.json", kGoodBackup}},
       "GOOD_BACKUP", nullptr,
       {{"save.json", kBadSave}, {"save.bak.json", kGoodBackup}},
       {{"save.json", kBadSave}, {"save.bak.json", "NEW"}},
       &kStuckDisk},
      {"both unreadable, copied aside where they cannot move",
       {{"save.json", kBadSave}, {"save.bak.json", kBadBackup}},
       nullptr, kAsideAtLoad,
       {{kAsideAtLoad, kBadSave}, {kAsideBakAtLoad, kBadBackup}},
       {{kAsideAtLoad, kBadSave}, {kAsideBakAtLoad, kBadBackup}, {"save.json", "NEW"}},
       &kCopyingDisk},
      // A second set-aside in the same second used to replace the first one.
      {"an earlier set-aside file of the same second is kept",
       {{"save.json", kBadSave}, {kAsideAtLoad, "earlier"}},
       nullptr, "save.ilegible-2024-03-07-091502-2.json",
       {{kAsideAtLoad, "earlier"}, {"save.ilegible-2024-03-07-091502-2.json", kBadSave}},
       {{kAsideAtLoad, "earlier"},
        {"save.ilegible-2024-03-07-091502-2.json", kBadSave},
        {"save.json", "NEW"}}},
  };
  for (const Case& c : cases) run_case(c);
}

// A folder at save.tmp stops the save before either household file is touched. A folder at
// save.json fails to read yet is present, so it counts as unreadable and is moved with its
// contents. A folder at save.bak.json only makes the backup copy fail, which the save ignores.
TEST_F(StoreCases, AFolderWhereAFileShouldBeLosesNothing) {
  const Case cases[] = {
      {"save.tmp is a folder: the save fails and says so",
       {{"save.json", kGoodSave}, {"save.bak.json", kGoodBackup}, {"save.tmp/keep", "K"}},
       "GOOD_SAVE", nullptr,
       {{"save.json", kGoodSave}, {"save.bak.json", kGoodBackup}, {"save.tmp", "<dir>"},
        {"save.tmp/keep", "K"}},
       {{"save.json", "GOOD_SAVE"}, {"save.bak.json", "GOOD_BACKUP"}, {"save.tmp", "<dir>"},
        {"save.tmp/keep", "K"}},
       &real_disk(), false},
      {"save.json is a folder: the backup loads, the folder is set aside whole",
       {{"save.json/keep", "K"}, {"save.bak.json", kGoodBackup}},
       "GOOD_BACKUP", nullptr,
       {{"save.json", "<dir>"}, {"save.json/keep", "K"}, {"save.bak.json", kGoodBackup}},
       {{kAsideAtSave, "<dir>"}, {std::string(kAsideAtSave) + "/keep", "K"},
        {"save.bak.json", "GOOD_BACKUP"}, {"save.json", "NEW"}}},
      {"save.bak.json is a folder: the save still lands",
       {{"save.json", kGoodSave}, {"save.bak.json/keep", "K"}},
       "GOOD_SAVE", nullptr,
       {{"save.json", kGoodSave}, {"save.bak.json", "<dir>"}, {"save.bak.json/keep", "K"}},
       {{"save.json", "NEW"}, {"save.bak.json", "<dir>"}, {"save.bak.json/keep", "K"}}},
  };
  for (const Case& c : cases) run_case(c);
}

TEST_F(StoreTest, TwoSavesRotateTheBackup) {
  // Loading does not create the folder; the first save has to, including the missing parent.
  fs::path folder = dir_ / "new" / "data";  // not there yet
  Loaded loaded = load_household(folder, kLoadTime, kLoadUnix);
  ASSERT_EQ(loaded.source, LoadSource::Fresh);

  SaveFile first = household(50.0f);
  ASSERT_TRUE(save_household(loaded.store, first, clock_at(1000.0)).ok());
  std::string first_text = write_save(first);
  // There was no save.json to copy at the first save, so no backup is expected yet.
  EXPECT_EQ(files(), (Files{{"new", "<dir>"}, {"new/data", "<dir>"},
                            {"new/data/save.json", first_text}}));

  SaveFile second = first;
  second.water = 40.0f;
  // Now save.json exists and is readable, so it is copied to the backup before the new save
  // replaces it.
  ASSERT_TRUE(save_household(loaded.store, second, clock_at(2000.0)).ok());
  std::string second_text = write_save(second);
  EXPECT_EQ(files(), (Files{{"new", "<dir>"}, {"new/data", "<dir>"},
                            {"new/data/save.json", second_text},
                            {"new/data/save.bak.json", first_text}}));
  // Checks the written text directly: the comma rules out a longer number that merely starts with
  // 2000.
  EXPECT_NE(second_text.find("\"saved_unix\": 2000,"), std::string::npos);

  Loaded again = load_household(folder, kLoadTime, kLoadUnix);
  EXPECT_EQ(again.source, LoadSource::Save);
  EXPECT_EQ(write_save(again.household), second_text);
}

// Windows user names put letters outside ASCII into the data folder's path.
TEST_F(StoreTest, AFolderNamedOutsideAsciiWorksLikeAnyOther) {
  // The u8 literal is taken as UTF-8 on every system, where a narrow string would depend on the
  // local encoding on Windows.
  fs::path folder = dir_ / fs::path(u8"Jos\u00e9 \u732b");
  Loaded loaded = load_household(folder, kLoadTime, kLoadUnix);
  ASSERT_EQ(loaded.source, LoadSource::Fresh);
  SaveFile first = household(50.0f);
  ASSERT_TRUE(save_household(loaded.store, first, clock_at(1000.0)).ok());
  SaveFile second = household(40.0f);
  ASSERT_TRUE(save_household(loaded.store, second, clock_at(2000.0)).ok());
  EXPECT_TRUE(fs::exists(backup_path(folder)));
  Loaded again = load_household(folder, kLoadTime, kLoadUnix);
  EXPECT_EQ(again.source, LoadSource::Save);
  EXPECT_EQ(write_save(again.household), write_save(second));

  // Puts the backup in the place of save.json to prove that it holds the first save, with water
  // 50. It also leaves no backup, so the unreadable file written below has nothing to fall back on
  // and must be set aside.
  fs::remove(save_path(folder));
  fs::rename(backup_path(folder), save_path(folder));
  Loaded from_save = load_household(folder, kLoadTime, kLoadUnix);
  EXPECT_EQ(write_save(from_save.household), write_save(first));

  {
    std::FILE* f = nullptr;
#ifdef _WIN32
    // The wide call is needed because a narrow path may be unable to spell this folder's name on
    // Windows.
    f = _wfopen(save_path(folder).c_str(), L"wb");
#else
    f = std::fopen(save_path(folder).c_str(), "wb");
#endif
    ASSERT_NE(f, nullptr);
    std::fputs(kBadSave, f);
    std::fclose(f);
  }
  Loaded aside = load_household(folder, kLoadTime, kLoadUnix);
  ASSERT_TRUE(aside.message.has_value());
  EXPECT_EQ(aside.message->file, folder / kAsideAtLoad);
  EXPECT_TRUE(fs::exists(folder / kAsideAtLoad));
  EXPECT_FALSE(fs::exists(save_path(folder)));
  EXPECT_NE(message_text(Lang::En, *aside.message).find(path_text(folder / kAsideAtLoad)),
            std::string::npos);
}

// Nothing can exist below a plain file, so loading sees both household files as absent and starts
// fresh with nothing to set aside. The save must then fail without touching that file.
TEST_F(StoreTest, ADataFolderThatIsAFileIsLeftAlone) {
  put({{"data", "not a folder"}});
  Loaded loaded = load_household(dir_ / "data", kLoadTime, kLoadUnix);
  EXPECT_EQ(loaded.source, LoadSource::Fresh);
  SaveFile s = household(5.0f);
  Status saved = save_household(loaded.store, s, clock_at(5.0));
  EXPECT_FALSE(saved.ok());
  // A failed save still records its time, which is what delays the next attempt by a full
  // interval.
  EXPECT_EQ(loaded.store.last_save_secs, 42.0);
  EXPECT_EQ(files(), (Files{{"data", "not a folder"}}));
}

// The legacy cat sits under "cat" without an id, beside a list whose cat already has id 9. After
// loading it must come first in the list with an id, the other must keep 9, and the old field must
// be empty.
TEST_F(StoreTest, LoadingTakesInTheLegacyCatAndGivesIds) {
  Cat old;
  old.name = "Old";
  old.breed = "tabby";
  old.born_unix = 1000;
  Cat kept = old;
  kept.name = "Kept";
  kept.id = 9;
  std::string text = R"({"version": 1, "saved_unix": 0, "cat": )" + json::write_text(old) +
                     R"(, "cats": [)" + json::write_text(kept) + "]}";
  put({{"save.json", text}});
  Loaded loaded = load_household(dir_, kLoadTime, kLoadUnix);
  ASSERT_EQ(loaded.household.cats.size(), 2u);
  EXPECT_EQ(loaded.household.cats[0].name, "Old");
  // An exact value is expected, so the same legacy cat must be given the same id on each load.
  EXPECT_EQ(loaded.household.cats[0].id, 2654435769001u);
  EXPECT_EQ(loaded.household.cats[1].id, 9u);
  EXPECT_FALSE(loaded.household.cat.has_value());
}

// Loading once kept two cats with one id, and made a window per saved mess.
TEST_F(StoreTest, LoadingMendsWhatItReadAndSaysSo) {
  Cat cat;
  cat.name = "A";
  cat.breed = "tabby";
  cat.id = 9;
  std::string text = R"({"version": 1, "saved_unix": 0, "cats": [)" + json::write_text(cat) + "," +
                     json::write_text(cat) + R"(], "messes": [)";
  // The comma goes before each item but the first, since i is 0 there.
  for (int i = 0; i < 20; ++i) text += std::string(i ? "," : "") + R"({"x": 1, "puddle": false})";
  put({{"save.json", text + "]}"}});
  Loaded loaded = load_household(dir_, kLoadTime, kLoadUnix);
  ASSERT_EQ(loaded.household.cats.size(), 2u);
  EXPECT_NE(loaded.household.cats[0].id, loaded.household.cats[1].id);
  EXPECT_EQ(loaded.household.messes.size(), kMaxMesses);
  // One entry for the repeated id and one for the overlong list of messes.
  EXPECT_EQ(loaded.mended.size(), 2u);
}

// Rounding towards zero turns -1.5 into -1, where rounding down would give -2. Not-a-number and
// values beyond the range need set results, because a plain cast of them to an integer is
// undefined in C++.
TEST_F(StoreTest, SavedTimeIsWholeSecondsTowardsZero) {
  struct Case { const char* name; double unix_now; int64_t want; };
  const Case cases[] = {
      {"fraction dropped", 1710000000.75, 1710000000},
      {"before 1970 towards zero", -1.5, -1},
      {"not a number", std::nan(""), 0},
      {"beyond 64 bits", 1e300, INT64_MAX},
  };
  Loaded loaded = load_household(dir_, kLoadTime, kLoadUnix);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFile s;
    ASSERT_TRUE(save_household(loaded.store, s, clock_at(c.unix_now)).ok());
    EXPECT_EQ(s.saved_unix, c.want);
    // Reading back matters for INT64_MAX: a double cannot hold it exactly, so the number has to
    // pass through the file as an integer. The first row is also later than kLoadUnix, and loading
    // must keep it.
    Loaded again = load_household(dir_, kLoadTime, kLoadUnix);
    EXPECT_EQ(again.household.saved_unix, c.want);
  }
}

TEST(Stamp, IsZeroPadded) {
  EXPECT_EQ(stamp_text({2024, 3, 7, 9, 15, 2}), "2024-03-07-091502");
  // Four digits is the least width for the year, not a limit, so 12345 is written in full.
  EXPECT_EQ(stamp_text({12345, 12, 31, 23, 59, 59}), "12345-12-31-235959");
}

}  // namespace
}  // namespace tavlin
