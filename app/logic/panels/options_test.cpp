/*
 * Checks the rules behind an options panel without opening a window: which command a chosen row
 * sends, what the panel shows for given settings, cats and reminders, and what becomes of a typed
 * name or an edited reminder. Small builders make the records, and tables of cases run them
 * through the functions, with the case's name traced so that a failure can be told apart. Times
 * are plain seconds, mostly with a zero offset, so expected moments are simple sums. Most
 * translated words are looked up through tr, so rewording a translation leaves those checks
 * standing.
 */
#include "app/logic/panels/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/text.h"

namespace tavlin {
namespace {

// The name slots run Spanish, Catalan, English, German. The first two get a prefix, so text taken
// from the wrong slot shows up in a comparison. An empty German name exercises the fallback to
// English, and a fixed name makes cats of the breed refuse a new one.
Breed breed(std::string id, std::string en, std::string de, std::optional<std::string> fixed = std::nullopt) {
  Breed b;
  b.id = std::move(id);
  b.name = {"es-" + en, "ca-" + en, en, std::move(de)};
  b.fixed_name = std::move(fixed);
  return b;
}

Cat cat(std::string name, std::string breed_id, Stage stage) {
  Cat c;
  c.name = std::move(name);
  c.breed = std::move(breed_id);
  c.stage = stage;
  return c;
}

Notice notice(uint64_t id, std::string text, int64_t at, Repeat repeat = {},
              std::optional<int64_t> snoozed = std::nullopt) {
  Notice n;
  n.id = id;
  n.text = std::move(text);
  n.at = at;
  n.repeat = repeat;
  n.snoozed = snoozed;
  return n;
}

// With at set, that date and time decides. Without it in_row picks a delay: row 0 is 5 minutes,
// row 1 is 10. Of the repeat rows used here, 0 is no repeat, 1 daily and 3 weekends.
NoticeDraft draft(std::string text, std::optional<LocalTime> at, uint32_t in_row, uint32_t repeat_row,
                  std::optional<uint64_t> id = std::nullopt) {
  NoticeDraft d;
  d.text = std::move(text);
  d.at = at;
  d.in_row = in_row;
  d.repeat_row = repeat_row;
  d.id = id;
  return d;
}

// The order matters: the index checks below count on tabby 0, piru 1, black 2. With the fixed-name
// breed in the middle, a list grouped by kind cannot have the same order as this one.
const std::vector<Breed> kBreeds = {breed("tabby", "Tabby", ""), breed("piru", "Piru", "Piru", "Piru"),
                                    breed("black", "Black", "Schwarz")};

TEST(OptionsModel, ControlsMapToCommands) {
  struct Case {
    const char* what;
    int got;
    int want;
  };
  // Rows and command numbers need not run in step: languages are 30 plus the row, but tiny is row
  // 0 with command 23 while small is row 1 with command 20. Values out of range land on a definite
  // entry: size row 9 gives large, and interval row 17 gives 60 minutes.
  const Case cases[] = {
      {"language automatic", language_command(0), 30},
      {"language es", language_command(1), 31},
      {"language ca, the last item", language_command(4), 34},
      {"size tiny", size_command(0), 23},
      {"size small", size_command(1), 20},
      {"size large", size_command(3), 22},
      {"size past the end reads as large", size_command(9), 22},
      {"pace long", pace_command(2), 42},
      {"death old age or neglect", death_command(2), 52},
      {"language selection of de", int(language_selection(Lang::De)), 3},
      {"language selection automatic", int(language_selection(std::nullopt)), 0},
      {"sixth stretch interval", int(break_minutes(kStretchIntervals, 5)), 120},
      {"interval past the end", int(break_minutes(kEyesIntervals, 17)), 60},
      {"minutes not in the table show the first", int(break_selection(kEyesIntervals, 25)), 0},
      {"minutes in the table", int(break_selection(kStretchIntervals, 50)), 2},
      {"tab above the last is about", int(clamp_tab(9)), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(OptionsModel, BuiltFromTheHousehold) {
  Settings settings;
  settings.lang = Lang::Ca;
  settings.size = CatSize::Large;
  // 45 minutes is row 4 of the eyes table. The 7 minutes below are in no row of the stretch table,
  // so that selection falls back to row 0.
  settings.breaks.eyes = {true, 45};
  settings.breaks.stretch = {false, 7};
  std::vector<Cat> cats = {cat("Mia", "tabby", Stage::Adult)};
  std::vector<Notice> notices = {notice(3, "Tea", 1000)};
  // The panel's own language is English while the stored choice is Catalan. Labels must follow the
  // first and the selected language row, 4, the second. The input holds addresses, so the records
  // above have to outlive it.
  OptionsInput in{Lang::En, &settings, &cats, &kBreeds, &notices, 0, 0, false, "0.4.1"};
  OptionsModel m = options_model(in);
  EXPECT_EQ(m.language, 4u);
  EXPECT_TRUE(m.sizes.empty()) << "no size row without TAVLIN_DEV";
  EXPECT_EQ(m.eyes.selection, 4u);
  EXPECT_TRUE(m.eyes.on);
  EXPECT_EQ(m.stretch.selection, 0u);
  EXPECT_EQ(m.stretch.intervals.back(), "120 min");
  EXPECT_EQ(m.notice_lines.size(), 1u);
  std::string adult(tr(Lang::En, "stage.adult"));
  EXPECT_EQ(m.cat_labels, std::vector<std::string>{"Mia (Tabby, " + adult + ")"});
  EXPECT_NE(m.version.find("0.4.1"), std::string::npos);
  EXPECT_EQ(m.languages[1], "Español");

  // Only this flag changes between the two models. The size row then appears with four entries,
  // and the stored Large selects the last, index 3.
  in.dev = true;
  m = options_model(in);
  EXPECT_EQ(m.sizes.size(), 4u);
  EXPECT_EQ(m.size, 3u);
}

TEST(OptionsCats, LabelsFlagsAndAdoptEntries) {
  // The three cats cover an ordinary breed, a breed with a fixed name, and a breed id that is not
  // in the list. The label names the breed only for the first, and the unknown breed still allows
  // renaming.
  std::vector<Cat> cats = {cat("Mia", "black", Stage::Kitten), cat("Piru", "piru", Stage::Senior),
                           cat("Ghost", "gone", Stage::Junior)};
  std::string kitten(tr(Lang::De, "stage.kitten"));
  std::string senior(tr(Lang::De, "stage.senior"));
  std::string junior(tr(Lang::De, "stage.junior"));
  EXPECT_EQ(cat_labels(Lang::De, cats, kBreeds),
            (std::vector<std::string>{"Mia (Schwarz, " + kitten + ")", "Piru (" + senior + ")",
                                      "Ghost (" + junior + ")"}));
  EXPECT_EQ(renamable_flags(cats, kBreeds), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(breed_name(Lang::De, kBreeds[0]), "Tabby") << "German falls back to English";

  // The rows come out as random, header, Tabby, Black, header, Piru. breed_index must lead back to
  // the breed's place in kBreeds, not its row: row 3 is breed 2 and row 5 is breed 1.
  std::vector<AdoptEntry> entries = adopt_entries(Lang::En, kBreeds);
  std::vector<std::string> labels;
  for (const AdoptEntry& e : entries) labels.push_back(e.label);
  EXPECT_EQ(labels, (std::vector<std::string>{std::string(tr(Lang::En, "adopt.random")),
                                              "── " + std::string(tr(Lang::En, "adopt.coats")) + " ──",
                                              "    Tabby", "    Black",
                                              "── " + std::string(tr(Lang::En, "adopt.own")) + " ──",
                                              "    Piru"}));
  EXPECT_EQ(entries[3].breed_index, 2u);
  EXPECT_EQ(entries[5].breed_index, 1u);
  EXPECT_EQ(adopt_pick(entries, 1), 2u) << "a header moves on to the breed below";
  EXPECT_EQ(adopt_pick(entries, 3), 3u);
  // A row past the end reads as the last stage.
  EXPECT_EQ(adopt_stage(7), Stage::Senior);
}

TEST(OptionsReminders, LinesAndRepeatLabels) {
  // off 0; now is 2024-03-04 12:00 (a Monday).
  const int64_t now = days_from_civil(2024, 3, 4) * 86400 + 12 * 3600;
  const std::string today(tr(Lang::En, "notice.today"));
  const std::string tomorrow(tr(Lang::En, "notice.tomorrow"));
  struct Case {
    const char* what;
    Notice notice;
    std::string want;
  };
  // The first time is midnight plus 9 h and 300 s, shown as 9:05: the hour is not padded, the
  // minutes are. Anything beyond tomorrow shows day/month, so 7/3 is 7 March. A reminder already
  // overdue counts as today, and a snooze to 14:00 does not replace the planned 12:01.
  const Case cases[] = {
      {"today", notice(1, "Tea", now - 12 * 3600 + 9 * 3600 + 300), today + " 9:05   Tea"},
      {"tomorrow, daily", notice(1, "Run", now + 6 * 3600 + 86400, {RepeatKind::Daily}),
       tomorrow + " 18:00   Run · " + std::string(tr(Lang::En, "repeat.daily"))},
      {"three days ahead", notice(1, "X", now + 3 * 86400), "7/3 12:00   X"},
      {"overdue from yesterday", notice(1, "Y", now - 86400), today + " 12:00   Y"},
      {"snoozed shows its planned time", notice(1, "Z", now + 60, {}, now + 7200), today + " 12:01   Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(reminder_line(Lang::En, c.notice, now, 0), c.want);
  }
  // One hour has a wording of its own; larger counts are filled into the {n} of a shared text.
  EXPECT_EQ(repeat_label(Lang::En, Repeat::every_hours(1)), tr(Lang::En, "repeat.hour"));
  EXPECT_EQ(repeat_label(Lang::En, Repeat::every_hours(4)),
            fill(tr(Lang::En, "repeat.hours"), {{"{n}", "4"}}));
  EXPECT_EQ(repeat_row(Repeat::every_hours(3)), 0u) << "a rule not in the table reads as Never";
  EXPECT_EQ(repeat_row(Repeat::every_hours(8)), 8u);
}

TEST(RenameRules, TrimBoundAndRefuse) {
  struct Case {
    const char* what;
    std::string typed;
    bool renamable;
    std::optional<std::string> want;
  };
  // No value means the old name stays. The limit counts UTF-16 units, not bytes: 23 letters plus a
  // two-unit character would make 25, so the whole character is dropped and 23 remain. The ñ takes
  // two bytes in UTF-8 but counts once.
  const Case cases[] = {
      {"blanks around", "  Luna \t", true, "Luna"},
      {"blanks only keep the old name", "   ", true, std::nullopt},
      {"empty keeps the old name", "", true, std::nullopt},
      {"a named breed keeps its name", "Luna", false, std::nullopt},
      {"cut at 24 units", std::string(30, 'a'), true, std::string(24, 'a')},
      // 23 letters then a character outside the BMP (two units): it does not fit.
      {"never cut inside a pair", std::string(23, 'b') + "\xF0\x9F\x90\xB1", true, std::string(23, 'b')},
      {"accents count one unit each", std::string(12, 'x') + "ñ", true, std::string(12, 'x') + "ñ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(new_name(c.typed, c.renamable), c.want);
  }
}

TEST(ReminderEditor, DraftsAndUpsert) {
  // off 0; now is Wednesday 2024-03-06 12:00:30.
  const int64_t day = days_from_civil(2024, 3, 6) * 86400;
  const int64_t now = day + 12 * 3600 + 30;
  // 1 March at 9:00 lies five days before now; the copy below only moves the day to Monday 11
  // March.
  LocalTime past;
  past.year = 2024;
  past.month = 3;
  past.day = 1;
  past.hour = 9;
  LocalTime monday = past;
  monday.day = 11;
  struct Case {
    const char* what;
    NoticeDraft draft;
    std::optional<int64_t> at;  // none: refused
    uint64_t id;
  };
  // Delays count from now with its 30 seconds kept. A past 9:00 moves to the next 9:00 still
  // ahead, which is 7 March because today's has gone by at 12:00:30. The weekend rule moves Monday
  // 11 March on to Saturday 16 March at the same hour.
  const Case cases[] = {
      {"in 10 minutes", draft("Tea", std::nullopt, 1, 0), now + 600, 7},
      {"in past the last choice reads as 180", draft("Tea", std::nullopt, 40, 0), now + 180 * 60, 7},
      {"daily at a past moment moves to the next day", draft("Walk", past, 0, 1),
       day + 86400 + 9 * 3600, 7},
      {"one time in the past fires tomorrow at its hour", draft("Once", past, 0, 0),
       day + 86400 + 9 * 3600, 7},
      {"weekends from a Monday: Saturday", draft("Rest", monday, 0, 3),
       days_from_civil(2024, 3, 16) * 86400 + 9 * 3600, 7},
      {"blank text is refused", draft("   ", std::nullopt, 1, 0), std::nullopt, 0},
      {"an edit keeps its id", draft(" Tea ", std::nullopt, 0, 0, 42), now + 300, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<Notice> got = draft_notice(c.draft, now, 0, 6);
    // This has to stop the test on a mismatch, since at is dereferenced below whenever a notice
    // was made.
    ASSERT_EQ(got.has_value(), c.at.has_value());
    if (!got) continue;
    EXPECT_EQ(got->at, *c.at);
    EXPECT_EQ(got->id, c.id) << "new ids are odd";
    EXPECT_EQ(got->text, clean_text(c.draft.text, kNoticeMaxUnits));
  }

  // The list is ordered by at. Moving id 42 from 200 to 400 must replace the old entry and put it
  // last, leaving three; a new id at 10 must then come first.
  std::vector<Notice> notices = {notice(5, "a", 100), notice(42, "old", 200, {}, 50), notice(9, "c", 300)};
  upsert_notice(notices, notice(42, "new", 400, {RepeatKind::Daily}));
  // Stops the test before notices[2] is read from a list that is too short.
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_EQ(notices[2].id, 42u);
  EXPECT_EQ(notices[2].text, "new");
  EXPECT_FALSE(notices[2].snoozed) << "an edit clears the snooze";
  upsert_notice(notices, notice(11, "first", 10));
  EXPECT_EQ(notices[0].id, 11u);

  // A time exactly on the hour moves on to the next one, so 14:00 gives 15:00. An offset of one
  // whole hour leaves the result for 14:59 at 15:00.
  EXPECT_EQ(next_full_hour(day + 14 * 3600, 0), day + 15 * 3600);
  EXPECT_EQ(next_full_hour(day + 14 * 3600 + 59 * 60, 3600), day + 15 * 3600);
}

// The picker wrote "ddd" in the system's language beside German texts.
TEST(ReminderEditor, PickerWritesTheDayNameItself) {
  struct Case {
    const char* name;
    const char* day;
    const char* format;
  };
  // The day name goes into the format as quoted literal text, so its letters are not read as date
  // fields. A quote inside it is doubled, and an empty name drops the quotes together with the
  // space after them.
  const Case cases[] = {
      {"German", "Mo.", "'Mo.' dd/MM/yyyy   HH:mm"},
      {"a quote in the name", "d'x", "'d''x' dd/MM/yyyy   HH:mm"},
      {"no name", "", "dd/MM/yyyy   HH:mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(picker_format(c.day), c.format);
  }
  EXPECT_EQ(picker_locale(Lang::De), "de-DE");
  EXPECT_EQ(picker_locale(Lang::Ca), "ca-ES");
}

}  // namespace
}  // namespace tavlin
