#include "app/logic/panels/status_card.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/logic/places.h"
#include "core/text/text.h"

namespace tavlin {

namespace {

constexpr std::string_view kDot = "\xC2\xB7";  // the middle dot

std::string decimals(double v, int places) {
  // snprintf cuts a number too long for the buffer and still terminates it. It also rounds, so
  // 29.9 with no places prints as 30.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", places, v);
  return buf;
}

std::string_view stage_key(Stage stage) {
  switch (stage) {
    case Stage::Kitten: return "stage.kitten";
    case Stage::Junior: return "stage.junior";
    case Stage::Adult: return "stage.adult";
    default: return "stage.senior";
  }
}

std::string_view adult_key(AdultType type) {
  switch (type) {
    case AdultType::Balanced: return "adult.balanced";
    case AdultType::Cuddly: return "adult.cuddly";
    case AdultType::Chubby: return "adult.chubby";
    case AdultType::Independent: return "adult.independent";
    default: return "adult.grumpy";
  }
}

// Gives nothing both for an unknown id and for a breed with a fixed name; the caller then shows
// the stage alone.
std::optional<std::string> shown_breed_name(std::span<const Breed> breeds, const std::string& id,
                                            Lang lang) {
  for (const Breed& breed : breeds) {
    if (breed.id == id && !breed.fixed_name) return breed_name(breed.name, lang);
  }
  return std::nullopt;
}

std::string joined(std::string_view a, std::string_view separator, std::string_view b) {
  std::string out(a);
  out += separator;
  out += b;
  return out;
}

}  // namespace

size_t shown_tab(size_t selected, size_t cat_count) {
  // The zero test has to come first: cat_count - 1 would wrap to the largest size_t. Tab 5 of 2
  // cats becomes 1.
  return cat_count == 0 ? 0 : std::min(selected, cat_count - 1);
}

std::string_view relation_word_key(float value) {
  // Each limit belongs to the band above it, so 0.6 is already friends. build_status_card lists
  // one value per band to collect all the words; a new band needs a value there too.
  if (value >= 0.85f) return "rel.inseparable";
  if (value >= 0.6f) return "rel.friends";
  if (value >= 0.35f) return "rel.neutral";
  if (value >= 0.15f) return "rel.cold";
  return "rel.enemies";
}

std::string_view weight_word_key(float weight) {
  // Here the limits are exclusive upper ends: 0.88 is normal, no longer slim.
  if (weight < 0.88f) return "weight.slim";
  if (weight < 1.15f) return "weight.normal";
  if (weight < 1.35f) return "weight.chubby";
  return "weight.fat";
}

StatusCard build_status_card(std::span<const Cat> cats, size_t index,
                             std::span<const MemorialEntry> memorial, std::span<const Breed> breeds,
                             Lang lang) {
  // The index is not checked, and the 0 that shown_tab gives for no cats is not valid here.
  const Cat& cat = cats[index];
  auto text = [lang](std::string_view key) { return std::string(tr(lang, key)); };
  StatusCard card;
  card.name = cat.name;
  card.sick = cat.sick;

  std::string stage = text(stage_key(cat.stage));
  // The adult type follows whatever stage the cat is in, so a senior with a type reads "Senior
  // grumpy".
  if (cat.adult_type) stage = joined(stage, " ", tr(lang, adult_key(*cat.adult_type)));
  std::optional<std::string> breed = shown_breed_name(breeds, cat.breed, lang);
  std::string separator = "  " + std::string(kDot) + "  ";
  card.subtitle = breed ? joined(*breed, separator, stage) : stage;

  // Age is kept in seconds: 302400 / 86400 prints as 3.5 days.
  card.lines.push_back(text("label.age") + ": " + decimals(cat.age / 86400.0, 1) + " " +
                       text("label.days") + separator + text("label.weight") + ": " +
                       text(weight_word_key(cat.stats.weight)));
  card.lines.push_back(text("label.mistakes") + ": " + std::to_string(cat.care_mistakes));
  if (cat.sick) card.lines.push_back(text("label.sick"));
  if (!memorial.empty()) {
    std::string names;
    size_t shown = std::min<size_t>(3, memorial.size());
    // Walks back from the end, where the newest entries are: with five entries it reads indexes 4,
    // 3 and 2.
    for (size_t i = 0; i < shown; ++i) {
      if (i > 0) names += ", ";
      names += memorial[memorial.size() - 1 - i].name;
    }
    card.lines.push_back(text("label.memorial") + ": " + names);
  }

  // One value from each band of relation_word_key, whatever relations this cat has, so the widest
  // word does not depend on who is on the card.
  for (float value : {1.0f, 0.6f, 0.35f, 0.15f, 0.0f}) card.relation_words.push_back(text(relation_word_key(value)));
  for (const Cat& other : cats) {
    // The cat is recognised by id, not by its position in the span.
    if (other.id == cat.id) continue;
    // The shown cat's feeling towards the other, kept unclamped; 1.4 stays 1.4 until the bar is
    // drawn.
    float value = friendship_towards(cat, other.id);
    card.relations.push_back({other.name, value, text(relation_word_key(value))});
  }

  const Stats& st = cat.stats;
  // Litter is turned round so that a fuller bar is better, as in the other rows: 25 in the record
  // shows as 75.
  card.needs = {{text("stat.satiety"), st.satiety},     {text("stat.hydration"), st.hydration},
                {text("stat.energy"), st.energy},       {text("stat.happiness"), st.happiness},
                {text("stat.hygiene"), st.hygiene},     {text("stat.health"), st.health},
                {text("stat.bond"), st.bond},           {text("stat.litter"), 100.0f - st.litter}};
  const Traits& t = cat.traits;
  // Traits are fractions; times 100 they fit the scale layout_need_rows expects.
  card.traits = {{text("trait.glutton"), t.glutton * 100.0f},
                 {text("trait.affectionate"), t.affectionate * 100.0f},
                 {text("trait.grumpy"), t.grumpy * 100.0f},
                 {text("trait.adventurous"), t.adventurous * 100.0f},
                 {text("trait.lazy"), t.lazy * 100.0f},
                 {text("trait.playful"), t.playful * 100.0f},
                 {text("trait.fierce"), t.fierce * 100.0f},
                 {text("trait.curious"), t.curious * 100.0f},
                 {text("trait.timid"), t.timid * 100.0f}};
  card.needs_title = text("status.needs");
  card.personality_title = text("label.personality");
  card.relations_title = text("label.relations");
  return card;
}

std::string status_window_title(const StatusCard& card) {
  return card.name + " " + std::string(kDot) + " " + card.subtitle;
}

// ---- painting ---------------------------------------------------------------------

uint32_t bar_colour(float value) {
  if (value >= 60.0f) return 0x6AB04C;
  if (value >= 30.0f) return 0xE8A838;
  return 0xD8503C;
}

int32_t CardMetrics::scaled(float v) const { return int32_t(std::lround(v * s)); }

CardMetrics card_metrics(uint32_t dpi) {
  CardMetrics m;
  m.s = float(dpi) / 96.0f;
  m.line = m.scaled(19);
  m.margin = m.scaled(18);
  // Three margins: left, between the columns and right. At 96 DPI that is (600 - 54) / 2 = 273.
  m.column = (m.scaled(600) - 3 * m.margin) / 2;
  return m;
}

void layout_need_rows(std::span<const NeedRow> rows, int32_t x, int32_t& y, const CardMetrics& m,
                      CardPaint& out) {
  int32_t label_width = m.scaled(96);
  int32_t bar_left = x + label_width;
  // The 38 pixels are kept for the number. At 96 DPI the bar is 273 - 38 - 96 = 139 wide; the
  // number's box runs on through the margin, up to where the next column or the canvas edge
  // begins.
  int32_t bar_width = m.column - m.scaled(38) - label_width;
  int32_t bar_right = bar_left + bar_width;
  for (const NeedRow& row : rows) {
    out.texts.push_back({row.label, {x, y, bar_left, y + m.line}, kCardText, false});
    int32_t top = y + m.line / 2 - m.scaled(4);
    int32_t bottom = top + m.scaled(8);
    // The track must go in before the filled part, since fills are painted in order and the later
    // one covers it.
    out.fills.push_back({{bar_left, top, bar_right, bottom}, kCardTrack});
    // Only the length is clamped. 130 fills the bar but still prints 130, and -5 leaves it empty.
    int32_t filled = int32_t(std::lround(std::clamp(row.value, 0.0f, 100.0f) * float(bar_width) / 100.0f));
    out.fills.push_back({{bar_left, top, bar_left + filled, bottom}, row.colour.value_or(bar_colour(row.value))});
    out.texts.push_back({decimals(row.value, 0), {bar_right + m.scaled(6), y, x + m.column + m.margin, y + m.line},
                         kCardMuted, false});
    y += m.line;
  }
}

namespace {

std::vector<NeedRow> rows_of(const std::vector<std::pair<std::string, float>>& values,
                             std::optional<uint32_t> colour) {
  std::vector<NeedRow> rows;
  for (const auto& [label, value] : values) rows.push_back({label, value, colour});
  return rows;
}

}  // namespace

int32_t relation_name_width(const CardMetrics& m, int32_t widest_word, int32_t column) {
  int32_t room = column - m.scaled(60) - m.scaled(8) - widest_word;
  return std::clamp(room, m.scaled(40), m.scaled(96));
}

CardPaint lay_out_card(const StatusCard* card, uint32_t dpi, int32_t widest_word, int32_t shown_width) {
  CardMetrics m = card_metrics(dpi);
  CardPaint out;
  out.width = m.scaled(600);
  out.height = m.scaled(360);
  out.text_px = m.scaled(13);
  if (!card) return out;
  // Texts end the card's margin before the right edge of what shows of it.
  int32_t text_right = std::min(out.width, shown_width) - m.margin;
  auto write = [&](const std::string& text, int32_t x, int32_t y, int32_t right, uint32_t colour,
                   bool bold) { out.texts.push_back({text, {x, y, right, y + m.line}, colour, bold}); };

  int32_t x = m.margin;
  int32_t y = m.scaled(10);
  write(card->subtitle, x, y, x + m.column, kCardMuted, false);
  y += m.line;
  for (const std::string& line : card->lines) {
    write(line, x, y, x + m.column, kCardText, false);
    y += m.line;
  }
  y += m.scaled(10);
  write(card->needs_title, x, y, x + m.column, kCardMuted, true);
  y += m.line;
  layout_need_rows(rows_of(card->needs, std::nullopt), x, y, m, out);

  int32_t x2 = 2 * m.margin + m.column;
  int32_t y2 = m.scaled(10);
  write(card->personality_title, x2, y2, x2 + m.column, kCardMuted, true);
  y2 += m.line;
  layout_need_rows(rows_of(card->traits, kTraitColour), x2, y2, m, out);
  if (!card->relations.empty()) {
    y2 += m.scaled(10);
    write(card->relations_title, x2, y2, x2 + m.column, kCardMuted, true);
    y2 += m.line;
    int32_t word_right = std::min(x2 + m.column, text_right);
    int32_t name_width = relation_name_width(m, widest_word, word_right - x2);
    for (const CardRelation& relation : card->relations) {
      int32_t left = x2 + name_width;
      write(relation.name, x2, y2, left, kCardText, false);
      int32_t top = y2 + m.line / 2 - m.scaled(4);
      int32_t bottom = top + m.scaled(8);
      int32_t track = m.scaled(60);
      out.fills.push_back({{left, top, left + track, bottom}, kCardTrack});
      int32_t filled = int32_t(std::lround(std::clamp(relation.value, 0.0f, 1.0f) * float(track)));
      out.fills.push_back({{left, top, left + filled, bottom}, bar_colour(relation.value * 100.0f)});
      write(relation.word, left + track + m.scaled(8), y2, word_right, kCardMuted, false);
      y2 += m.line;
    }
  }
  // So the check that a text fits measures the box that really shows.
  for (CardText& text : out.texts) text.box.right = std::max(text.box.left, std::min(text.box.right, text_right));
  return out;
}

}  // namespace tavlin
