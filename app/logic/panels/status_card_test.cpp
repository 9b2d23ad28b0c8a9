#include "app/logic/panels/status_card.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/text/text.h"

namespace tavlin {
namespace {

// The eight need values all differ, so two needs swapped on the card would show. The stage is left
// at its default, which several tests expect to read as "Kitten".
Cat cat_named(uint64_t id, std::string name) {
  Cat cat;
  cat.id = id;
  cat.name = std::move(name);
  cat.breed = "tabby";
  // In seconds, hence the "3.5 days" in the expected lines.
  cat.age = 3.5 * 86400.0;
  cat.stats.satiety = 80.0f;
  cat.stats.hydration = 70.0f;
  cat.stats.energy = 60.0f;
  cat.stats.happiness = 50.0f;
  cat.stats.hygiene = 40.0f;
  cat.stats.health = 90.0f;
  cat.stats.bond = 20.0f;
  cat.stats.litter = 25.0f;
  cat.stats.weight = 1.0f;
  cat.traits.glutton = 0.5f;
  cat.traits.timid = 0.25f;
  return cat;
}

Breed tabby() {
  Breed b;
  b.id = "tabby";
  // In the order Spanish, Catalan, English, German, as the language cases expect.
  b.name = {"Atigrado", "Tigrat", "Tabby", ""};
  return b;
}

// Ends each line with a newline, so a single comparison catches a missing, extra or misplaced
// line.
std::string lines(const StatusCard& card) {
  std::string out;
  for (const std::string& line : card.lines) out += line + "\n";
  return out;
}

// Stages, adult types, sickness, a lone cat and the four languages, as the
// card words them.
TEST(StatusCard, TextsFromTheCatRecord) {
  struct Case {
    const char* name;
    Stage stage;
    std::optional<AdultType> adult;
    bool sick;
    Lang lang;
    const char* subtitle;
    const char* lines;
  };
  // The Catalan case pairs the chubby adult type with a normal weight: the type comes from
  // adult_type and the weight word from the stats, and neither affects the other.
  const Case cases[] = {
      {"kitten", Stage::Kitten, std::nullopt, false, Lang::En, "Tabby  \xC2\xB7  Kitten",
       "Age: 3.5 days  \xC2\xB7  Weight: normal\nCare mistakes: 2\n"},
      {"junior", Stage::Junior, std::nullopt, false, Lang::En, "Tabby  \xC2\xB7  Junior",
       "Age: 3.5 days  \xC2\xB7  Weight: normal\nCare mistakes: 2\n"},
      {"adult with a type", Stage::Adult, AdultType::Cuddly, false, Lang::En,
       "Tabby  \xC2\xB7  Adult cuddly", "Age: 3.5 days  \xC2\xB7  Weight: normal\nCare mistakes: 2\n"},
      {"sick senior", Stage::Senior, AdultType::Grumpy, true, Lang::En, "Tabby  \xC2\xB7  Senior grumpy",
       "Age: 3.5 days  \xC2\xB7  Weight: normal\nCare mistakes: 2\nIs sick\n"},
      {"Spanish", Stage::Junior, std::nullopt, true, Lang::Es, "Atigrado  \xC2\xB7  Joven",
       "Edad: 3.5 días  \xC2\xB7  Peso: normal\nDescuidos: 2\nEstá enfermo\n"},
      {"Catalan", Stage::Adult, AdultType::Chubby, false, Lang::Ca, "Tigrat  \xC2\xB7  Adult grassonet",
       "Edat: 3.5 dies  \xC2\xB7  Pes: normal\nDescuits: 2\n"},
      // No German breed name: the English one.
      {"German", Stage::Kitten, std::nullopt, false, Lang::De, "Tabby  \xC2\xB7  K\xC3\xA4tzchen",
       "Alter: 3.5 Tage  \xC2\xB7  Gewicht: normal\nPflegefehler: 2\n"},
  };
  std::vector<Breed> breeds = {tabby()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh cat for each case, so no stage, type or sickness carries over.
    Cat cat = cat_named(1, "Miso");
    cat.stage = c.stage;
    cat.adult_type = c.adult;
    cat.sick = c.sick;
    cat.care_mistakes = 2;
    std::vector<Cat> cats = {cat};
    // With no memorial entries the card has two lines, or three when the cat is sick.
    StatusCard card = build_status_card(cats, 0, {}, breeds, c.lang);
    EXPECT_EQ(card.name, "Miso");
    EXPECT_EQ(card.subtitle, c.subtitle);
    EXPECT_EQ(lines(card), c.lines);
    EXPECT_EQ(card.sick, c.sick);
    EXPECT_TRUE(card.relations.empty());
    EXPECT_EQ(card.needs_title, tr(c.lang, "status.needs"));
    EXPECT_EQ(card.personality_title, tr(c.lang, "label.personality"));
    // These sizes are asserted for every language; the wording and order of the needs are checked
    // in English by the next test.
    ASSERT_EQ(card.needs.size(), 8u);
    ASSERT_EQ(card.traits.size(), 9u);
    for (const auto& [label, value] : card.needs) EXPECT_EQ(label.find("???"), std::string::npos);
    for (const auto& [label, value] : card.traits) EXPECT_EQ(label.find("???"), std::string::npos);
    // The title has single spaces round its own dot, while the subtitle inside it keeps the double
    // ones.
    EXPECT_EQ(status_window_title(card), "Miso \xC2\xB7 " + std::string(c.subtitle));
  }
}

TEST(StatusCard, NeedsAndTraitsInOrder) {
  std::vector<Cat> cats = {cat_named(1, "Miso")};
  // Both the memorial and the breed list are empty, so the cat's "tabby" matches nothing.
  StatusCard card = build_status_card(cats, 0, {}, {}, Lang::En);
  std::vector<std::pair<std::string, float>> needs = {
      {"Food", 80.0f},      {"Water", 70.0f},  {"Energy", 60.0f}, {"Happiness", 50.0f},
      {"Hygiene", 40.0f},   {"Health", 90.0f}, {"Bond", 20.0f},   {"Litter box", 75.0f}};
  // Exact comparison of floats works because these values have no rounding error: 100 - 25 is
  // exactly 75, and 0.5 and 0.25 times 100 are exactly 50 and 25.
  EXPECT_EQ(card.needs, needs);
  EXPECT_EQ(card.traits.front(), (std::pair<std::string, float>{"Greedy", 50.0f}));
  EXPECT_EQ(card.traits.back(), (std::pair<std::string, float>{"Timid", 25.0f}));
  // No such breed: the stage alone.
  EXPECT_EQ(card.subtitle, "Kitten");
}

TEST(StatusCard, FixedNameBreedShowsTheStageAlone) {
  Breed own = tabby();
  // The id still matches the cat's breed; it is the fixed name alone that makes shown_breed_name
  // pass it over.
  own.fixed_name = "Miso";
  std::vector<Breed> breeds = {own};
  std::vector<Cat> cats = {cat_named(1, "Miso")};
  EXPECT_EQ(build_status_card(cats, 0, {}, breeds, Lang::En).subtitle, "Kitten");
}

TEST(StatusCard, WeightWords) {
  struct Case {
    float weight;
    const char* want;
  };
  // The values sit on a limit or just under it. The limits in weight_word_key are the same float
  // literals, so 0.88f compares equal and falls in the upper band.
  const Case cases[] = {{0.75f, "weight.slim"},   {0.879f, "weight.slim"},  {0.88f, "weight.normal"},
                        {1.15f, "weight.chubby"}, {1.349f, "weight.chubby"}, {1.35f, "weight.fat"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    EXPECT_EQ(weight_word_key(c.weight), c.want);
  }
}

TEST(StatusCard, RelationsToEveryOtherCat) {
  Cat shown = cat_named(1, "Miso");
  shown.traits.affectionate = 0.5f;
  shown.traits.grumpy = 0.4f;
  // 0.85 and 0.15 lie exactly on the lower ends of their bands, and 1.4 lies above the nominal
  // range, to show that the card passes it on unclamped.
  shown.memory.friends = {{5, 0.85f}, {7, 0.15f}, {9, 1.4f}};
  // The shown cat stands second, so the test would fail if the card skipped the first cat instead
  // of the one with its own id. The others keep this order on the card.
  std::vector<Cat> cats = {cat_named(5, "Nube"), shown, cat_named(7, "Tiza"), cat_named(9, "Bruma"),
                           cat_named(11, "Luna")};
  StatusCard card = build_status_card(cats, 1, {}, {}, Lang::En);
  // Must stop the test on failure, since the loop below indexes four relations.
  ASSERT_EQ(card.relations.size(), 4u);
  struct Want {
    const char* name;
    float value;
    const char* word;
  };
  // Luna has no entry: 0.5 + 0.2 x 0.5 - 0.25 x 0.4 = 0.5.
  const Want want[] = {{"Nube", 0.85f, "Inseparable"},
                       {"Tiza", 0.15f, "Can't stand each other"},
                       {"Bruma", 1.4f, "Inseparable"},
                       {"Luna", 0.5f, "Get along"}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(card.relations[i].name, want[i].name);
    // Compared with a tolerance because Luna's value is the result of a sum and may be off in the
    // last bits.
    EXPECT_FLOAT_EQ(card.relations[i].value, want[i].value);
    EXPECT_EQ(card.relations[i].word, want[i].word);
  }
  // Covers band edges the cats above do not reach: exactly 0.6, and just under 0.35 and 0.15.
  EXPECT_EQ(relation_word_key(0.6f), "rel.friends");
  EXPECT_EQ(relation_word_key(0.349f), "rel.cold");
  EXPECT_EQ(relation_word_key(0.149f), "rel.enemies");
}

TEST(StatusCard, MemorialNamesTheLastThreeNewestFirst) {
  std::vector<MemorialEntry> memorial;
  // Added oldest first, the order build_status_card relies on when it reads from the back.
  for (const char* name : {"Uno", "Dos", "Tres", "Cuatro", "Cinco"}) {
    MemorialEntry entry;
    entry.name = name;
    memorial.push_back(entry);
  }
  std::vector<Cat> cats = {cat_named(1, "Miso")};
  StatusCard card = build_status_card(cats, 0, memorial, {}, Lang::En);
  // Age with weight, care mistakes, memorial. The cat is not sick, so no line comes between and
  // the memorial is at index 2.
  ASSERT_EQ(card.lines.size(), 3u);
  EXPECT_EQ(card.lines[2], "Cats we remember: Cinco, Cuatro, Tres");
  // Leaves only the oldest entry. The count drops to min(3, 1) = 1, and a single name has no
  // comma.
  memorial.resize(1);
  EXPECT_EQ(build_status_card(cats, 0, memorial, {}, Lang::En).lines[2], "Cats we remember: Uno");
}

// The card follows the selected tab, or the last cat once cats are gone.
TEST(StatusCard, ShownTabAfterRemovals) {
  struct Case {
    size_t selected;
    size_t cats;
    size_t want;
  };
  // The first two cases have no cats, where taking 1 from the count would wrap round. {3, 4, 3} is
  // the last valid tab, and 9 of 4 and 5 of 2 are pulled back to the last cat.
  const Case cases[] = {{0, 0, 0}, {3, 0, 0}, {0, 1, 0}, {2, 4, 2}, {3, 4, 3}, {9, 4, 3}, {5, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.selected) + " of " + std::to_string(c.cats));
    EXPECT_EQ(shown_tab(c.selected, c.cats), c.want);
  }
}

// ---- painting ---------------------------------------------------------------------

const CardText* text_at(const CardPaint& paint, const std::string& text) {
  // The first exact match wins, and null means none. The pointer reaches into paint.texts, so the
  // paint has to outlive it and stay unchanged.
  for (const CardText& t : paint.texts) {
    if (t.text == text) return &t;
  }
  return nullptr;
}

TEST(StatusCardPaint, BarRows) {
  CardMetrics m = card_metrics(96);
  ASSERT_EQ(m.column, (600 - 3 * 18) / 2);
  // One row for each case: just under the amber limit, over the full bar, exactly on the limit, a
  // fixed colour, and below zero.
  std::vector<NeedRow> rows = {{"low", 29.9f, std::nullopt},
                               {"over", 130.0f, std::nullopt},
                               {"mid", 30.0f, std::nullopt},
                               {"trait", 10.0f, kTraitColour},
                               {"under", -5.0f, std::nullopt}};
  CardPaint paint;
  int32_t y = 40;
  layout_need_rows(rows, 18, y, m, paint);
  // y is passed by reference and ends just below the last row: 40 + 95 = 135.
  EXPECT_EQ(y, 40 + 5 * 19);
  // The bar starts at 114 and is 273 - 38 - 96 = 139 pixels wide.
  int32_t bar_left = 18 + 96;
  int32_t bar_width = m.column - 38 - 96;
  ASSERT_EQ(paint.fills.size(), 10u);
  struct Want {
    int32_t right;
    uint32_t colour;
    const char* printed;
  };
  // 29.9 and 30 both print "30" and both round to 42 pixels (41.56 and 41.7), yet one is red and
  // the other amber: the colour is chosen from the unrounded value.
  const Want want[] = {{bar_left + int32_t(std::lround(29.9f * float(bar_width) / 100.0f)), 0xD8503C, "30"},
                       {bar_left + bar_width, 0x6AB04C, "130"},
                       {bar_left + int32_t(std::lround(30.0f * float(bar_width) / 100.0f)), 0xE8A838, "30"},
                       {bar_left + int32_t(std::lround(10.0f * float(bar_width) / 100.0f)), kTraitColour, "10"},
                       {bar_left, 0xD8503C, "-5"}};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(rows[i].label);
    // Fills come in pairs, track then filled part, and texts in pairs, label then number; hence 2
    // * i and 2 * i + 1.
    const CardFill& track = paint.fills[2 * i];
    const CardFill& fill = paint.fills[2 * i + 1];
    // A bar 8 pixels high in the middle of a 19 pixel line: for the first row 40 + 9 - 4 = 45,
    // down to 53.
    int32_t top = 40 + 19 * int32_t(i) + 19 / 2 - 4;
    EXPECT_EQ(track.box, (CardBox{bar_left, top, bar_left + bar_width, top + 8}));
    EXPECT_EQ(track.colour, kCardTrack);
    EXPECT_EQ(fill.box, (CardBox{bar_left, top, want[i].right, top + 8}));
    EXPECT_EQ(fill.colour, want[i].colour);
    EXPECT_EQ(paint.texts[2 * i].text, rows[i].label);
    EXPECT_EQ(paint.texts[2 * i + 1].text, want[i].printed);
    EXPECT_EQ(paint.texts[2 * i + 1].box.left, bar_left + bar_width + 6);
  }
}

TEST(StatusCardPaint, WholeCardAtTwoScales) {
  Cat shown = cat_named(1, "Miso");
  // Above the nominal 1, to check that the bar stops at the end of its track.
  shown.memory.friends = {{3, 1.7f}};
  std::vector<Cat> cats = {shown, cat_named(3, "Nube")};
  StatusCard card = build_status_card(cats, 0, {}, {}, Lang::En);
  // At 144 DPI the scale is 1.5 and rounding matters: a line is 28.5, rounded to 29, and a column
  // (900 - 81) / 2 = 409. The expected values are therefore built from m, not by scaling the 96
  // DPI results.
  for (uint32_t dpi : {96u, 144u}) {
    SCOPED_TRACE(dpi);
    CardMetrics m = card_metrics(dpi);
    CardPaint paint = lay_out_card(&card, dpi);
    EXPECT_EQ(paint.width, m.scaled(600));
    EXPECT_EQ(paint.height, m.scaled(360));
    EXPECT_EQ(paint.text_px, m.scaled(13));
    // No breeds were passed, so the subtitle is the stage alone.
    const CardText* subtitle = text_at(paint, "Kitten");
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(subtitle->box, (CardBox{m.margin, m.scaled(10), m.margin + m.column, m.scaled(10) + m.line}));
    const CardText* relations = text_at(paint, "Relationships");
    ASSERT_NE(relations, nullptr);
    EXPECT_TRUE(relations->bold);
    int32_t x2 = 2 * m.margin + m.column;
    EXPECT_EQ(relations->box.left, x2);
    // Title, nine traits, a gap, the relations title.
    EXPECT_EQ(relations->box.top, m.scaled(10) + 10 * m.line + m.scaled(10));
    // A friendship above 1 fills the whole track and keeps its word.
    const CardFill& fill = paint.fills.back();
    // Relations are laid out last, so the last fill is the filled part of Nube's bar.
    EXPECT_EQ(fill.box.right - fill.box.left, m.scaled(60));
    EXPECT_EQ(fill.colour, 0x6AB04Cu);
    EXPECT_NE(text_at(paint, "Inseparable"), nullptr);
    // Eight needs and nine traits with track and fill each, and the relation's two.
    EXPECT_EQ(paint.fills.size(), 2u * (8 + 9) + 2);
  }
  // A lone cat has no relations title; no card, an empty canvas.
  std::vector<Cat> one = {shown};
  // The cat still remembers a friend with id 3, but relations are made from the cats present, not
  // from its memory, so none appears.
  StatusCard lone = build_status_card(one, 0, {}, {}, Lang::En);
  EXPECT_EQ(text_at(lay_out_card(&lone, 96), "Relationships"), nullptr);
  // A null card keeps the canvas size and leaves both lists empty.
  CardPaint empty = lay_out_card(nullptr, 96);
  EXPECT_TRUE(empty.fills.empty());
  EXPECT_TRUE(empty.texts.empty());
  EXPECT_EQ(empty.width, 600);
}

// The German "Können sich nicht leiden" was cut at the card's edge: the
// name column gives way to the language's widest relation word. Its box then
// ended at the card's very edge, under the window's border, and a client
// narrower than the card hid its end while the word was said to fit.
TEST(StatusCardPaint, RelationWordsGetTheRoomTheyNeed) {
  struct Case {
    const char* name;
    uint32_t dpi;
    int32_t widest_word;  // device pixels
    int32_t shown;        // how much of the card's width the window shows
    int32_t name_width;   // the name column
    int32_t word_right;   // where the word's box ends
  };
  constexpr int32_t kAll = std::numeric_limits<int32_t>::max();
  const Case cases[] = {
      {"short words keep the layout", 96, 100, kAll, 96, 600 - 18},
      {"a long word narrows the names", 96, 150, kAll, 273 - 60 - 8 - 150, 600 - 18},
      {"the German word keeps the margin", 96, 159, 600, 273 - 60 - 8 - 159, 600 - 18},
      {"the names keep forty pixels", 96, 400, kAll, 40, 600 - 18},
      {"twice the DPI", 192, 300, kAll, (1200 - 3 * 36) / 2 - 120 - 16 - 300, 1200 - 36},
      {"a narrower client: the names give way", 96, 130, 580, 273 - 20 - 60 - 8 - 130, 580 - 18},
  };
  std::vector<Cat> cats = {cat_named(1, "Miso"), cat_named(3, "Nube")};
  cats[0].memory.friends = {{3, 0.2f}};
  StatusCard card = build_status_card(cats, 0, {}, {}, Lang::De);
  ASSERT_EQ(card.relation_words.size(), 5u);
  EXPECT_NE(std::find(card.relation_words.begin(), card.relation_words.end(),
                      "K\xC3\xB6nnen sich nicht leiden"),
            card.relation_words.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CardMetrics m = card_metrics(c.dpi);
    CardPaint paint = lay_out_card(&card, c.dpi, c.widest_word, c.shown);
    int32_t x2 = 2 * m.margin + m.column;
    const CardText* name = text_at(paint, "Nube");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->box.right - name->box.left, c.name_width);
    const CardText* word = text_at(paint, "K\xC3\xB6nnen sich nicht leiden");
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->box.left, x2 + c.name_width + m.scaled(60) + m.scaled(8));
    EXPECT_EQ(word->box.right, c.word_right);
    if (c.name_width > 40 * int32_t(c.dpi) / 96) {
      EXPECT_GE(word->box.right - word->box.left, c.widest_word);
    }
    // No text reaches into the margin of what shows of the card.
    for (const CardText& text : paint.texts) {
      EXPECT_LE(text.box.right, std::min(paint.width, c.shown) - m.margin) << text.text;
    }
  }
}

// Small text needs 4.5 : 1 against its background; the muted grey had 3.9.
TEST(StatusCardPaint, MutedTextIsReadable) {
  // Relative luminance as WCAG defines it: 0 for black, 1 for white. Each channel is made linear
  // before weighting, as the stored values are gamma encoded.
  auto luminance = [](uint32_t rgb) {
    double sum = 0.0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
      // Shifts of 16, 8 and 0 take red, green and blue from 0xRRGGBB, in the order of the weights.
      double v = double((rgb >> (16 - 8 * i)) & 0xFF) / 255.0;
      v = v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
      sum += weights[i] * v;
    }
    return sum;
  };
  for (uint32_t colour : {kCardText, kCardMuted}) {
    SCOPED_TRACE(colour);
    // The lighter colour has to be on top for a ratio above 1; here that is the background, as
    // both text colours are darker.
    double ratio = (luminance(kCardBackground) + 0.05) / (luminance(colour) + 0.05);
    EXPECT_GE(ratio, 4.5);
  }
}

}  // namespace
}  // namespace tavlin
