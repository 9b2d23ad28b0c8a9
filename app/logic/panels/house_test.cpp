/*
 * Checks the house window's model and the rule for falling cats, each with a table of named cases
 * run in a loop. SCOPED_TRACE adds the case's name to a failure, since all the cases share the
 * same lines.
 */
#include "app/logic/panels/house.h"

#include <gtest/gtest.h>

#include "core/text/text.h"

namespace tavlin {
namespace {

TEST(HouseModel, ListButtonsAndPost) {
  struct Case {
    const char* name;
    size_t hammocks;
    bool post;
    Lang lang;
    std::vector<std::string> list;
    bool can_add;
    const char* post_text;
  };
  // Three hammocks are the most: can_add is true for 0, 1 and 2 and false for 3. The German label
  // spells its umlaut as two UTF-8 bytes; the escape ends at the n, which is not a hex digit.
  const Case cases[] = {
      {"empty house", 0, false, Lang::En, {}, true, "Place the scratching post"},
      {"two hammocks and the post", 2, true, Lang::En, {"Hammock 1", "Hammock 2"}, true,
       "Remove the scratching post"},
      {"full", 3, false, Lang::En, {"Hammock 1", "Hammock 2", "Hammock 3"}, false, "Place the scratching post"},
      {"Spanish", 1, true, Lang::Es, {"Hamaca 1"}, true, "Quitar el rascador"},
      {"Catalan", 3, false, Lang::Ca, {"Hamaca 1", "Hamaca 2", "Hamaca 3"}, false, "Col·locar el rascador"},
      {"German", 1, false, Lang::De, {"H\xC3\xA4ngematte 1"}, true, "Kratzbaum aufstellen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFile household;
    household.hammocks.resize(c.hammocks);
    // Left unset otherwise, which the model reads as no post standing.
    if (c.post) household.scratch_post_x = 300.0f;
    HouseModel model = house_model(household, c.lang);
    EXPECT_EQ(model.hammocks, c.list);
    EXPECT_EQ(model.can_add, c.can_add);
    EXPECT_EQ(model.post, c.post_text);
    EXPECT_EQ(model.title, tr(c.lang, "radial.home"));
    EXPECT_EQ(model.close, tr(c.lang, "options.close"));
    for (const std::string* t : {&model.intro, &model.list_caption, &model.add, &model.remove}) {
      EXPECT_FALSE(t->empty());
      EXPECT_EQ(t->find("???"), std::string::npos);
    }
  }
}

// Removing hammock 1 of 3 drops the cats on it and on the later ones.
TEST(HouseModel, WhoFallsWhenAHammockGoes) {
  struct Case {
    const char* name;
    Support support;
    size_t removed;
    bool falls;
  };
  // The index counts from 0, so removing 1 takes the second hammock. The window case is a platform
  // too, but its id is not a hammock's.
  const Case cases[] = {
      {"on the floor", Support::floor(), 0, false},
      {"in the air", Support::air(), 0, false},
      {"on a window", Support::on(PlatformId{0x1234}), 0, false},
      {"on an earlier hammock", Support::on(hammock_id(0)), 1, false},
      {"on the removed one", Support::on(hammock_id(1)), 1, true},
      {"on a later one", Support::on(hammock_id(2)), 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(falls_when_hammock_removed(c.support, c.removed), c.falls);
  }
}

}  // namespace
}  // namespace tavlin
