#include "app/logic/panels/focus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tavlin {
namespace {

// Two panel windows and their controls, as handle numbers.
constexpr uint64_t kOptions = 0x100, kStatus = 0x200;
constexpr uint64_t kTabs = 0x101, kRename = 0x107, kRehome = 0x104, kStatusTabs = 0x201, kMedicine = 0x202;
constexpr uint64_t kAskEdit = 0x301;  // a control of another window

struct Step {
  enum Kind { Leave, Destroy } kind;
  uint64_t window;
  uint64_t focused = 0;
  bool child = false;
};

TEST(FocusMemory, ActivationGivesBackTheControlLeft) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    uint64_t window;                 // the window activated at the end
    uint64_t first;                  // its first control
    std::vector<uint64_t> unusable;  // controls gone, hidden or disabled by then
    uint64_t focus;                  // the control it focuses
  };
  const Case cases[] = {
      {"opened for the first time", {}, kOptions, kTabs, {}, kTabs},
      // The rename dialog took the focus and left the options window on none.
      {"back from a question", {{Step::Leave, kOptions, kRename, true}}, kOptions, kTabs, {}, kRename},
      {"left twice, the last control counts",
       {{Step::Leave, kOptions, kRename, true}, {Step::Leave, kOptions, kRehome, true}}, kOptions, kTabs, {},
       kRehome},
      // A message box over a window already inactive finds the focus elsewhere.
      {"a focus outside the window keeps the memory",
       {{Step::Leave, kOptions, kRename, true}, {Step::Leave, kOptions, kAskEdit, false}}, kOptions, kTabs, {},
       kRename},
      {"no focus at all keeps the memory",
       {{Step::Leave, kOptions, kRename, true}, {Step::Leave, kOptions, 0, false}}, kOptions, kTabs, {}, kRename},
      {"the remembered control went disabled", {{Step::Leave, kStatus, kMedicine, true}}, kStatus, kStatusTabs,
       {kMedicine}, kStatusTabs},
      {"each window keeps its own",
       {{Step::Leave, kOptions, kRename, true}, {Step::Leave, kStatus, kMedicine, true}}, kOptions, kTabs, {},
       kRename},
      {"the other window's memory is not this one's", {{Step::Leave, kStatus, kMedicine, true}}, kOptions, kTabs,
       {}, kTabs},
      // A window built again may get the handle of the one destroyed.
      {"a destroyed window is forgotten",
       {{Step::Leave, kOptions, kRename, true}, {Step::Destroy, kOptions}}, kOptions, kTabs, {}, kTabs},
      {"destroying one window keeps the other's",
       {{Step::Leave, kOptions, kRename, true}, {Step::Leave, kStatus, kMedicine, true}, {Step::Destroy, kStatus}},
       kOptions, kTabs, {}, kRename},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FocusMemory memory;
    for (const Step& s : c.steps) {
      if (s.kind == Step::Leave) {
        memory.deactivated(s.window, s.focused, s.child);
      } else {
        memory.forget(s.window);
      }
    }
    auto usable = [&](uint64_t control) {
      return std::find(c.unusable.begin(), c.unusable.end(), control) == c.unusable.end();
    };
    EXPECT_EQ(memory.on_activated(c.window, c.first, usable), c.focus);
  }
}

}  // namespace
}  // namespace tavlin
