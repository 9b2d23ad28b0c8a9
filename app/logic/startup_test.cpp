/*
 * Checks the start-up functions against literal inputs and results. The arguments, process ids and
 * data folders run through case tables, where SCOPED_TRACE names the failing row; the other
 * functions are asserted directly. Random placement is checked by replaying the same draws from a
 * second generator with the same seed.
 */
#include "app/logic/startup.h"

#include <gtest/gtest.h>

namespace tavlin {
namespace {

TEST(StartArgs, FirstOccurrenceAndTrailingSwitches) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    StartArgs want;
  };
  // The expected values follow the field order of StartArgs: platforms, after_update, adopt, add,
  // stage. Reordering the struct would change what each row means.
  const Case cases[] = {
      {"nothing", {"tavlin.exe"}, {}},
      {"platforms anywhere", {"tavlin.exe", "--add", "--platforms"}, {true, {}, {}, "--platforms", {}}},
      {"first occurrence wins", {"x", "--adopt", "a,b", "--adopt", "c"}, {false, {}, "a,b", {}, {}}},
      {"last argument has no value", {"x", "--stage"}, {}},
      {"all switches", {"x", "--after-update", "12", "--add", "piru", "--stage", "senior"},
       {false, "12", {}, "piru", "senior"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartArgs got = parse_args(c.args);
    // StartArgs has no equality operator, so the fields are compared one by one; a new field needs
    // its own line here.
    EXPECT_EQ(got.platforms, c.want.platforms);
    EXPECT_EQ(got.after_update, c.want.after_update);
    EXPECT_EQ(got.adopt, c.want.adopt);
    EXPECT_EQ(got.add, c.want.add);
    EXPECT_EQ(got.stage, c.want.stage);
  }
}

TEST(StartArgs, ProcessIds) {
  struct Case { const char* text; std::optional<uint32_t> want; };
  // The rows stand on both sides of the 32-bit limit: 4294967295 is accepted and one more is
  // refused. A leading blank is refused too, as parse_pid does not trim.
  const Case cases[] = {
      {"12", 12u},        {"+12", 12u},  {"0", 0u},     {"4294967295", 4294967295u},
      {"4294967296", {}}, {"-5", {}},    {"", {}},      {"+", {}},
      {"12a", {}},        {" 12", {}},   {"++1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_pid(c.text), c.want);
  }
}

TEST(StartArgs, BreedIdsAndStage) {
  // "nosuch" stays in the result because splitting does not check whether a breed exists.
  EXPECT_EQ(split_breed_ids("piru,,nosuch, vendi"),
            (std::vector<std::string>{"piru", "nosuch", "vendi"}));
  EXPECT_EQ(split_breed_ids(" , "), std::vector<std::string>{});
  EXPECT_EQ(split_breed_ids("a"), std::vector<std::string>{"a"});
  EXPECT_EQ(stage_switch(std::string("senior")), Stage::Senior);
  // The comparison is case-sensitive, so a capital letter is enough to fall back to kitten.
  EXPECT_EQ(stage_switch(std::string("Adult")), Stage::Kitten);
  EXPECT_EQ(stage_switch(std::nullopt), Stage::Kitten);
}

TEST(DataFolder, ChosenFromTheEnvironment) {
  using std::filesystem::path;
  struct Case { const char* name; Environment env; std::optional<path> want; };
  // The environment values stand in the order own folder, APPDATA, temporary folder, and {} leaves
  // one unset.
  const Case cases[] = {
      {"own folder as given", {"D:/pets", "C:/Users/a/AppData/Roaming", "C:/Temp"}, path("D:/pets")},
      {"roaming", {{}, "C:/Users/a/AppData/Roaming", "C:/Temp"},
       path("C:/Users/a/AppData/Roaming") / "tavlin"},
      // An empty value would give a relative folder that autostart cannot write to.
      {"empty own folder counts as unset", {"", "R", "T"}, path("R") / "tavlin"},
      {"temporary folder", {{}, {}, "T"}, path("T") / "tavlin"},
      {"nothing at all", {{}, "", {}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(data_dir_from(c.env), c.want);
  }
  EXPECT_EQ(exe_sibling("C:/x/app.exe", "exe.old"), std::filesystem::path("C:/x/app.exe.old"));
}

TEST(Clocks, UnixTimeAndUtcOffset) {
  EXPECT_EQ(unix_from_filetime(0), 0.0);
  // Exactly 1970 passes the early return and gets its 0 from the subtraction.
  EXPECT_EQ(unix_from_filetime(116444736000000000ull), 0.0);
  // 15 whole seconds plus 5000000 ticks make 15.5, which a double holds exactly, so plain equality
  // is enough.
  EXPECT_EQ(unix_from_filetime(116444736000000000ull + 15ull * 10000000ull + 5000000ull), 15.5);
  // 23:30 UTC in UTC+2 is 01:30 the next day; 02:00 UTC in UTC-5 is 21:00 the day before.
  EXPECT_EQ(utc_offset_from({20, 1, 30, 0}, {19, 23, 30, 0}), 7200);
  // 21:00 minus 02:00 is 68400; the days differ and the value is positive, so a day is taken off.
  EXPECT_EQ(utc_offset_from({18, 21, 0, 0}, {19, 2, 0, 0}), -18000);
  EXPECT_EQ(utc_offset_from({19, 12, 45, 0}, {19, 12, 0, 0}), 2700);
}

TEST(RunRecords, CrashRecordAndTraceLine) {
  EXPECT_EQ(crash_record(1700000000, "boom at a.cpp:1:2", "0: main"),
            "unix 1700000000\nboom at a.cpp:1:2\n0: main\n\n");
  // A negative time is written as 0.
  EXPECT_EQ(crash_record(-3, "x", "y"), "unix 0\nx\ny\n\n");
  EXPECT_EQ(trace_line(12.345, "cat 0 go_eat"), "12.3 cat 0 go_eat\n");
  EXPECT_EQ(trace_line(0.0, "m"), "0.0 m\n");
}

TEST(CatPlacement, SizeFactors) {
  EXPECT_EQ(size_factor(CatSize::Tiny), 1.2f);
  EXPECT_EQ(size_factor(CatSize::Large), 3.0f);
  // Works the scale formula by hand: 144 x 2.0 / 96 = 3.0.
  EXPECT_EQ(144.0f * size_factor(CatSize::Normal) / 96.0f, 3.0f);
}

TEST(CatPlacement, MonitorsAndDraws) {
  const ScreenRect cursor{0, 0, 1920, 1040};
  // The second area starts at x 1920 and y -200, so a position not measured from the area's own
  // corner would show up.
  const std::vector<ScreenRect> monitors{cursor, {1920, -200, 3200, 800}};
  Rng rng{7};
  // This generator must stay in step with rng: one more or one fewer draw for a cat would also
  // upset the cats after it.
  Rng expected{7};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    CatPlacement p = place_cat(i, monitors, cursor, 1.5f, rng);
    // Cat 2 lands on monitor 0, the same rectangle as the cursor monitor, yet its flag is expected
    // to be false.
    const ScreenRect& area = i == 0 ? cursor : monitors[i % 2];
    float r = expected.next_f32();
    uint64_t seed = expected.next_u64();
    EXPECT_EQ(p.on_cursor_monitor, i == 0);
    EXPECT_FLOAT_EQ(p.x, float(area.left) + 100.0f + r * (float(area.right) - 100.0f - float(area.left) - 100.0f));
    EXPECT_EQ(p.y, float(area.top) + 120.0f);
    EXPECT_EQ(p.seed, seed);
  }
  // A work area narrower than 200 px still gives a place inside its first pixel.
  CatPlacement narrow = place_cat(0, {}, {0, 0, 150, 100}, 1.0f, rng);
  // The right edge less 100 is 50, so the 1 px minimum span applies and x lies between 100 and
  // 101.
  EXPECT_GE(narrow.x, 100.0f);
  EXPECT_LE(narrow.x, 101.0f);
  // No monitor list: later cats fall back to the cursor monitor.
  EXPECT_TRUE(place_cat(3, {}, cursor, 1.0f, rng).on_cursor_monitor);
}

}  // namespace
}  // namespace tavlin
