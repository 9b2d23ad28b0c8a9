#pragma once
// The options window and the question dialog as plain data: every text,
// list, selection and check state the window shows, which command or setting
// each control changes, the labels of the cats and reminders lists, the
// adopt choice, and the rules of renaming a cat and of saving a reminder
// from the editor. app/panels/options.cpp and app/panels/ask.cpp own the
// windows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/breed/breed.h"
#include "core/calendar/calendar.h"
#include "core/record/cat.h"
#include "core/record/notice.h"
#include "core/record/settings.h"

namespace tavlin {

// ---- tabs and controls ----------------------------------------------------------

inline constexpr int kOptionsTabs = 5;
enum class OptionsTab : uint8_t { General, Cats, Life, Reminders, About };

// Control ids of the options window.
namespace options_id {
inline constexpr int kTabs = 100;
inline constexpr int kClose = 900;
inline constexpr int kLanguage = 201;
inline constexpr int kSize = 202;
inline constexpr int kAutostart = 204;
inline constexpr int kSound = 206;
inline constexpr int kTyping = 207;
inline constexpr int kPace = 301;
inline constexpr int kDeath = 302;
inline constexpr int kStayAdult = 303;
inline constexpr int kCatsList = 401;
inline constexpr int kStatus = 402;
inline constexpr int kCall = 403;
inline constexpr int kRehome = 404;
inline constexpr int kAdoptKind = 405;
inline constexpr int kAdopt = 406;
inline constexpr int kRename = 407;
inline constexpr int kAdoptStage = 408;
inline constexpr int kEyesOn = 501;
inline constexpr int kEyesMinutes = 502;
inline constexpr int kStretchOn = 503;
inline constexpr int kStretchMinutes = 504;
inline constexpr int kNotices = 505;
inline constexpr int kNoticeNew = 506;
inline constexpr int kNoticeDelete = 507;
inline constexpr int kNoticeEdit = 508;
inline constexpr int kUpdate = 601;
}  // namespace options_id

// Tab numbers above the last select the last (about).
constexpr size_t clamp_tab(int tab) { return tab < 0 ? 0 : tab > 4 ? 4 : size_t(tab); }

// ---- what the controls change -----------------------------------------------------

// The language combo: 0 automatic, then es, en, de, ca.
int language_command(uint32_t selection);
// The language combo's selection for the setting.
uint32_t language_selection(std::optional<Lang> lang);
// The size combo: tiny, small, normal, large.
int size_command(uint32_t selection);
int pace_command(uint32_t selection);
int death_command(uint32_t selection);

inline constexpr std::array<uint32_t, 6> kEyesIntervals = {10, 15, 20, 30, 45, 60};
inline constexpr std::array<uint32_t, 6> kStretchIntervals = {30, 45, 50, 60, 90, 120};
// The interval at a combo selection (past the end: the last).
uint32_t break_minutes(const std::array<uint32_t, 6>& table, uint32_t selection);
// The selection showing the minutes; 0 when they are not in the table.
uint32_t break_selection(const std::array<uint32_t, 6>& table, uint32_t minutes);

// ---- the model --------------------------------------------------------------------

struct BreakRow {
  std::string label;
  std::vector<std::string> intervals;
  bool on = false;
  uint32_t selection = 0;
};

enum class AdoptKind : uint8_t { Random, Breed, Header };
struct AdoptEntry {
  std::string label;
  AdoptKind kind = AdoptKind::Random;
  size_t breed_index = 0;  // in the breed list; 0 for random and header rows
};

struct OptionsModel {
  std::string title;
  std::array<std::string, kOptionsTabs> tabs;
  std::string close;
  // general
  std::string language_label;
  std::vector<std::string> languages;
  uint32_t language = 0;
  std::string size_label;
  std::vector<std::string> sizes;  // empty: no size row
  uint32_t size = 0;
  std::string autostart_label, sound_label, typing_label;
  bool autostart = false, sound = false, typing = true;
  // life
  std::string pace_label;
  std::vector<std::string> paces;
  uint32_t pace = 0;
  std::string death_label;
  std::vector<std::string> deaths;
  uint32_t death = 0;
  std::string stay_adult_label;
  bool stay_adult = false;
  // reminders
  BreakRow eyes, stretch;
  std::string breaks_note, notices_label, notice_new, notice_edit, notice_delete;
  std::vector<std::string> notice_lines;
  // cats
  std::vector<std::string> cat_labels;
  std::vector<bool> renamable;
  std::string status, call, rename, rehome, adopt_label, adopt;
  std::vector<AdoptEntry> adopt_entries;
  std::vector<std::string> stages;
  // about
  std::string app_name, version, about_text, credits, update;
};

struct OptionsInput {
  Lang lang = Lang::En;
  const Settings* settings = nullptr;
  const std::vector<Cat>* cats = nullptr;
  const std::vector<Breed>* breeds = nullptr;
  const std::vector<Notice>* notices = nullptr;
  int64_t now = 0;     // Unix seconds
  TimeZone zone;       // the user's, for the reminders' days and hours
  bool dev = false;    // TAVLIN_DEV is set: the size row shows
  std::string_view version;
};

OptionsModel options_model(const OptionsInput& in);

std::string stage_text(Lang lang, Stage stage);
// A breed's name in the language; German falls back to English when empty.
const std::string& breed_name(Lang lang, const Breed& breed);

std::vector<std::string> cat_labels(Lang lang, const std::vector<Cat>& cats,
                                    const std::vector<Breed>& breeds);
std::vector<bool> renamable_flags(const std::vector<Cat>& cats, const std::vector<Breed>& breeds);
std::vector<AdoptEntry> adopt_entries(Lang lang, const std::vector<Breed>& breeds);
// The row the adopt combo shows after a pick: a header moves on to the row below.
uint32_t adopt_pick(const std::vector<AdoptEntry>& entries, uint32_t selection);
// The stage combo: values above 3 read as senior.
Stage adopt_stage(uint32_t selection);

std::string repeat_label(Lang lang, Repeat repeat);
std::string reminder_line(Lang lang, const Notice& notice, int64_t now, const TimeZone& zone);

// ---- renaming ---------------------------------------------------------------------

inline constexpr size_t kNameMaxUnits = 24;    // UTF-16 units the name box takes
inline constexpr size_t kNoticeMaxUnits = 120;  // UTF-16 units the reminder box takes

// The text with blanks removed at both ends and cut to at most max_units
// UTF-16 units, never inside a character.
std::string clean_text(std::string_view text, size_t max_units);

// The name the cat gets from the typed text; none keeps the old one (a
// blank text, or a cat whose breed fixes its name).
std::optional<std::string> new_name(std::string_view typed, bool renamable);

// ---- the reminder editor ------------------------------------------------------------

inline constexpr std::array<uint32_t, 10> kInMinutes = {5, 10, 15, 20, 30, 45, 60, 90, 120, 180};
inline constexpr size_t kInDefault = 1;  // 10 minutes
inline constexpr std::array<Repeat, 9> kRepeatRules = {
    Repeat{RepeatKind::Never},    Repeat{RepeatKind::Daily},  Repeat{RepeatKind::Weekdays},
    Repeat{RepeatKind::Weekends}, Repeat{RepeatKind::Weekly}, Repeat::every_hours(1),
    Repeat::every_hours(2),       Repeat::every_hours(4),     Repeat::every_hours(8)};
// The rule's row in the editor; a rule not in the table reads as Never.
uint32_t repeat_row(Repeat repeat);

// What the editor holds when OK is pressed.
struct NoticeDraft {
  std::string text;                // as typed
  std::optional<LocalTime> at;     // the at radio with the picked date and time
  uint32_t in_row = kInDefault;    // the in radio's choice
  uint32_t repeat_row = 0;
  std::optional<uint64_t> id;      // the edited reminder's id; none for a new one
};

// The reminder the draft makes; none when its text is blank (the editor stays
// open). new_id is used for a new reminder (made odd, never 0).
std::optional<Notice> draft_notice(const NoticeDraft& draft, int64_t now, const TimeZone& zone,
                                   uint64_t new_id);
// Replaces every reminder with the notice's id by it and sorts by due time.
void upsert_notice(std::vector<Notice>& notices, Notice notice);

// The picker's start for a new reminder: the next full local hour.
int64_t next_full_hour(int64_t now, int64_t offset);

// The date picker would write the day's name in the system's language; the
// editor writes it itself, taken from the locale of the program's language,
// as quoted text before "dd/MM/yyyy   HH:mm".
std::string_view picker_locale(Lang lang);
std::string picker_format(std::string_view day_name);

}  // namespace tavlin
