/*
 * Turns settings, cats, breeds and reminders into the texts and selections of the options window,
 * and turns what the user picks back into commands, stages, names and reminders. options_model
 * gathers the first direction from the small helpers above it. The other direction works on row
 * numbers, so the order of a list's texts must match the function that reads its selection. For a
 * reminder, draft_notice builds it from the editor and upsert_notice puts it in the list.
 */
#include "app/logic/panels/options.h"

#include <algorithm>

#include "app/logic/cats.h"
#include "app/logic/commands.h"
#include "core/text/text.h"

namespace tavlin {

namespace {

std::string text_of(Lang lang, std::string_view key) { return std::string(tr(lang, key)); }

std::vector<std::string> texts_of(Lang lang, std::initializer_list<std::string_view> keys) {
  std::vector<std::string> out;
  for (std::string_view key : keys) out.push_back(text_of(lang, key));
  return out;
}

BreakRow break_row(Lang lang, std::string_view key, const Break& brk,
                   const std::array<uint32_t, 6>& table) {
  BreakRow row;
  row.label = text_of(lang, key);
  for (uint32_t minutes : table) row.intervals.push_back(std::to_string(minutes) + " min");
  row.on = brk.on;
  row.selection = break_selection(table, brk.minutes);
  return row;
}

// Only ASCII blanks count. No byte of a longer UTF-8 character equals one of them, so trimming
// byte by byte cannot split a character.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

// Needs the language commands to be numbered in a row from kLangAuto, in the order of the combo. A
// selection past the end reads as the last, so 9 acts as 4.
int language_command(uint32_t selection) {
  return command::kLangAuto + int(std::min<uint32_t>(selection, 4));
}

// The inverse of the combo's order in options_model; a new language has to be added in both places
// and in language_command.
uint32_t language_selection(std::optional<Lang> lang) {
  if (!lang) return 0;
  switch (*lang) {
    case Lang::Es: return 1;
    case Lang::En: return 2;
    case Lang::De: return 3;
    case Lang::Ca: return 4;
    default: return 0;
  }
}

int size_command(uint32_t selection) {
  // A table, so unlike the language, pace and death commands these need not be numbered in a row.
  constexpr int kSizes[] = {command::kSizeTiny, command::kSizeSmall, command::kSizeNormal,
                            command::kSizeLarge};
  return kSizes[std::min<uint32_t>(selection, 3)];
}

int pace_command(uint32_t selection) { return command::kPaceShort + int(std::min<uint32_t>(selection, 2)); }

int death_command(uint32_t selection) {
  return command::kDeathNever + int(std::min<uint32_t>(selection, 2));
}

uint32_t break_minutes(const std::array<uint32_t, 6>& table, uint32_t selection) {
  return table[std::min<size_t>(selection, table.size() - 1)];
}

uint32_t break_selection(const std::array<uint32_t, 6>& table, uint32_t minutes) {
  // With the eye intervals, 30 minutes is row 3; 25 is not in the table and shows as row 0, "10
  // min".
  auto it = std::find(table.begin(), table.end(), minutes);
  return it == table.end() ? 0 : uint32_t(it - table.begin());
}

std::string stage_text(Lang lang, Stage stage) {
  constexpr std::string_view kKeys[] = {"stage.kitten", "stage.junior", "stage.adult", "stage.senior"};
  return text_of(lang, kKeys[std::min<size_t>(size_t(stage), 3)]);
}

// Returns a reference into the breed, so the breed must outlive the result.
const std::string& breed_name(Lang lang, const Breed& breed) {
  switch (lang) {
    case Lang::Es: return breed.name.es;
    case Lang::Ca: return breed.name.ca;
    case Lang::De: return breed.name.de.empty() ? breed.name.en : breed.name.de;
    default: return breed.name.en;
  }
}

std::vector<std::string> cat_labels(Lang lang, const std::vector<Cat>& cats,
                                    const std::vector<Breed>& breeds) {
  std::vector<std::string> out;
  for (const Cat& cat : cats) {
    std::string stage = stage_text(lang, cat.stage);
    const Breed* breed = find_breed(breeds, cat.breed);
    // A cat of an unknown breed, or of one with a fixed name, shows its stage alone.
    if (breed && !breed->fixed_name) {
      out.push_back(cat.name + " (" + breed_name(lang, *breed) + ", " + stage + ")");
    } else {
      out.push_back(cat.name + " (" + stage + ")");
    }
  }
  return out;
}

// One flag for each cat in the same order, so a row of the cats list indexes both.
std::vector<bool> renamable_flags(const std::vector<Cat>& cats, const std::vector<Breed>& breeds) {
  std::vector<bool> out;
  for (const Cat& cat : cats) out.push_back(!is_own_cat(cat, breeds));
  return out;
}

// The combo regroups the breeds, so a row number is not a breed number; breed_index keeps the
// place in the full list. If only the second of three breeds has a fixed name, the breed rows
// carry 0, 2 and then 1.
std::vector<AdoptEntry> adopt_entries(Lang lang, const std::vector<Breed>& breeds) {
  std::vector<AdoptEntry> out;
  out.push_back({text_of(lang, "adopt.random"), AdoptKind::Random, 0});
  out.push_back({"── " + text_of(lang, "adopt.coats") + " ──", AdoptKind::Header, 0});
  for (size_t i = 0; i < breeds.size(); ++i) {
    if (!breeds[i].fixed_name) out.push_back({"    " + breed_name(lang, breeds[i]), AdoptKind::Breed, i});
  }
  out.push_back({"── " + text_of(lang, "adopt.own") + " ──", AdoptKind::Header, 0});
  for (size_t i = 0; i < breeds.size(); ++i) {
    if (breeds[i].fixed_name) out.push_back({"    " + *breeds[i].fixed_name, AdoptKind::Breed, i});
  }
  return out;
}

uint32_t adopt_pick(const std::vector<AdoptEntry>& entries, uint32_t selection) {
  // A header at the very end has no row below and stays selected, so the result can still be a
  // header. A selection past the end comes back unchanged.
  if (selection < entries.size() && entries[selection].kind == AdoptKind::Header &&
      selection + 1 < entries.size()) {
    return selection + 1;
  }
  return selection;
}

Stage adopt_stage(uint32_t selection) { return Stage(std::min<uint32_t>(selection, 3)); }

std::string repeat_label(Lang lang, Repeat repeat) {
  switch (repeat.kind) {
    case RepeatKind::Never: return text_of(lang, "repeat.never");
    case RepeatKind::Daily: return text_of(lang, "repeat.daily");
    case RepeatKind::Weekdays: return text_of(lang, "repeat.weekdays");
    case RepeatKind::Weekends: return text_of(lang, "repeat.weekends");
    case RepeatKind::Weekly: return text_of(lang, "repeat.weekly");
    case RepeatKind::Hours:
      if (repeat.hours == 1) return text_of(lang, "repeat.hour");
      return fill(tr(lang, "repeat.hours"), {{"{n}", std::to_string(repeat.hours)}});
  }
  // Reached only by a kind outside the enum, as each case above returns.
  return text_of(lang, "repeat.never");
}

std::string reminder_line(Lang lang, const Notice& notice, int64_t now, const TimeZone& zone) {
  LocalTime t = split_local_time(notice.at, now, zone);
  std::string day;
  // Below 1 also takes in reminders already due on an earlier day, which read as today.
  if (t.days < 1) {
    day = text_of(lang, "notice.today");
  } else if (t.days == 1) {
    day = text_of(lang, "notice.tomorrow");
  } else {
    day = std::to_string(t.day) + "/" + std::to_string(t.month);
  }
  // Only the minute is padded, so five past nine is written 9:05.
  std::string minute = (t.minute < 10 ? "0" : "") + std::to_string(t.minute);
  std::string line = day + " " + std::to_string(t.hour) + ":" + minute + "   " + notice.text;
  if (notice.repeat.kind != RepeatKind::Never) line += " · " + repeat_label(lang, notice.repeat);
  return line;
}

// The settings, cats, breeds and notices pointers must all be set; they are read without a check.
OptionsModel options_model(const OptionsInput& in) {
  Lang lang = in.lang;
  const Settings& s = *in.settings;
  OptionsModel m;
  m.title = text_of(lang, "options.title");
  // In the order of OptionsTab.
  m.tabs = {text_of(lang, "tab.general"), text_of(lang, "tab.cats"), text_of(lang, "tab.life"),
            text_of(lang, "tab.reminders"), text_of(lang, "tab.about")};
  m.close = text_of(lang, "options.close");

  m.language_label = text_of(lang, "menu.language");
  // Each language is named in itself, so users can find theirs whatever the window is showing.
  m.languages = {text_of(lang, "lang.auto"), "Español", "English", "Deutsch", "Català"};
  m.language = language_selection(s.lang);
  m.size_label = text_of(lang, "menu.size");
  if (in.dev) m.sizes = texts_of(lang, {"size.tiny", "size.small", "size.normal", "size.large"});
  m.size = std::min<uint32_t>(uint32_t(s.size), 3);
  m.autostart_label = text_of(lang, "menu.autostart");
  m.sound_label = text_of(lang, "options.sound");
  m.typing_label = text_of(lang, "options.typing");
  m.autostart = s.autostart;
  m.sound = s.sound;
  m.typing = s.typing;

  m.pace_label = text_of(lang, "menu.pace");
  m.paces = texts_of(lang, {"pace.short", "pace.normal", "pace.long"});
  // The enum's value is used as the row, so the texts above must keep the enum's order; the same
  // holds for death.
  m.pace = uint32_t(s.life.pace);
  m.death_label = text_of(lang, "menu.death");
  m.deaths = texts_of(lang, {"death.never", "death.old_age", "death.neglect"});
  m.death = uint32_t(s.life.death);
  m.stay_adult_label = text_of(lang, "menu.stay_adult");
  m.stay_adult = s.life.stay_adult;

  m.eyes = break_row(lang, "options.break_eyes", s.breaks.eyes, kEyesIntervals);
  m.stretch = break_row(lang, "options.break_stretch", s.breaks.stretch, kStretchIntervals);
  m.breaks_note = text_of(lang, "options.breaks_note");
  m.notices_label = text_of(lang, "options.notices");
  m.notice_new = text_of(lang, "options.notice_new");
  m.notice_edit = text_of(lang, "options.notice_edit");
  m.notice_delete = text_of(lang, "options.notice_delete");
  for (const Notice& n : *in.notices) m.notice_lines.push_back(reminder_line(lang, n, in.now, in.zone));

  m.cat_labels = cat_labels(lang, *in.cats, *in.breeds);
  m.renamable = renamable_flags(*in.cats, *in.breeds);
  m.status = text_of(lang, "radial.status");
  m.call = text_of(lang, "menu.call");
  m.rename = text_of(lang, "options.rename");
  m.rehome = text_of(lang, "menu.rehome");
  m.adopt_label = text_of(lang, "menu.adopt");
  m.adopt_entries = adopt_entries(lang, *in.breeds);
  m.stages = texts_of(lang, {"stage.kitten", "stage.junior", "stage.adult", "stage.senior"});
  m.adopt = text_of(lang, "options.adopt");

  m.app_name = text_of(lang, "app.name");
  m.version = fill(tr(lang, "about.version"), {{"{v}", in.version}});
  m.about_text = text_of(lang, "about.text");
  m.credits = text_of(lang, "about.credits");
  m.update = text_of(lang, "menu.update");
  return m;
}

// Trims first, so leading blanks do not use up the limit, then counts whole characters until the
// next one would not fit.
std::string clean_text(std::string_view text, size_t max_units) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && is_blank(text[begin])) ++begin;
  while (end > begin && is_blank(text[end - 1])) --end;
  text = text.substr(begin, end - begin);
  size_t units = 0;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // The first byte of a UTF-8 character gives its length. A stray continuation byte counts as
    // one character of its own.
    size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t need = len == 4 ? 2 : 1;  // a character past U+FFFF is a surrogate pair
    // With one unit left, a character that needs a pair is dropped whole; one whose bytes run past
    // the end of the text stops the count too.
    if (units + need > max_units || i + len > text.size()) break;
    units += need;
    i += len;
  }
  std::string out(text.substr(0, i));
  while (!out.empty() && is_blank(out.back())) out.pop_back();
  return out;
}

std::optional<std::string> new_name(std::string_view typed, bool renamable) {
  if (!renamable) return std::nullopt;
  std::string name = clean_text(typed, kNameMaxUnits);
  if (name.empty()) return std::nullopt;
  return name;
}

uint32_t repeat_row(Repeat repeat) {
  for (size_t i = 0; i < kRepeatRules.size(); ++i) {
    // Compares the whole rule, hours included, so every 3 hours is not found and reads as row 0.
    if (kRepeatRules[i] == repeat) return uint32_t(i);
  }
  return 0;
}

std::optional<Notice> draft_notice(const NoticeDraft& draft, int64_t now, const TimeZone& zone,
                                   uint64_t new_id) {
  std::string text = clean_text(draft.text, kNoticeMaxUnits);
  if (text.empty()) return std::nullopt;
  Notice notice;
  notice.text = std::move(text);
  notice.repeat = kRepeatRules[std::min<size_t>(draft.repeat_row, kRepeatRules.size() - 1)];
  if (draft.at) {
    notice.at = first_occurrence(*draft.at, notice.repeat, now, zone);
  } else {
    // Row 1 is 10 minutes, so the reminder is due at now + 600. Widened before multiplying to keep
    // the sum in 64 bits.
    notice.at = now + int64_t(kInMinutes[std::min<size_t>(draft.in_row, kInMinutes.size() - 1)]) * 60;
  }
  // An edited reminder keeps its id, which is how upsert_notice finds the one to replace.
  notice.id = draft.id ? *draft.id : (new_id | 1);
  return notice;
}

// Erasing before adding leaves one notice with this id; with no match it is simply added.
void upsert_notice(std::vector<Notice>& notices, Notice notice) {
  std::erase_if(notices, [&](const Notice& n) { return n.id == notice.id; });
  notices.push_back(std::move(notice));
  sort_notices(notices);
}

int64_t next_full_hour(int64_t now, int64_t offset) {
  int64_t local = now + offset;
  // Rounds down for times before 1970 too, where plain division would round toward zero: -1 gives
  // hour -1, not 0.
  int64_t hour = local >= 0 ? local / 3600 : -((-local + 3599) / 3600);
  // Hours are counted in local time, then shifted back. With an offset of 19800 (5:30), now = 0 is
  // hour 5 and the result is 1800, which is 6:00 local. A time exactly on the hour gives the one
  // after it.
  return hour * 3600 - offset + 3600;
}

std::string_view picker_locale(Lang lang) {
  switch (lang) {
    case Lang::Es: return "es-ES";
    case Lang::Ca: return "ca-ES";
    case Lang::De: return "de-DE";
    default: return "en-GB";
  }
}

std::string picker_format(std::string_view day_name) {
  if (day_name.empty()) return "dd/MM/yyyy   HH:mm";
  // Quoted so the picker shows the letters as they are instead of reading a d or M as a date
  // field: Montag gives 'Montag' dd/MM/yyyy and the time.
  std::string format = "'";
  for (char c : day_name) {
    format += c;
    if (c == '\'') format += '\'';  // a quote inside quoted text is doubled
  }
  return format + "' dd/MM/yyyy   HH:mm";
}

}  // namespace tavlin
