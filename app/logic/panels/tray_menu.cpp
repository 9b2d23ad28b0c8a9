/*
 * Builds the tray's menu tree and tip text as plain values, with no shell calls and no state kept
 * between calls. The menu is put together from small item builders, with labels looked up by
 * language. The tip is joined in UTF-8, converted to UTF-16 and only then cut, because its limit
 * counts UTF-16 units.
 */
#include "app/logic/panels/tray_menu.h"

#include <utility>

#include "app/logic/commands.h"
#include "core/text/text.h"

namespace tavlin {

// The braces fill MenuItem by position, so they depend on the order of its fields. The text is
// copied, and the view may end after the call.
MenuItem menu_item(std::string_view text, uint64_t command) {
  return {MenuItem::Kind::Item, std::string(text), command, {}};
}

MenuItem submenu(std::string_view text, std::vector<MenuItem> children) {
  return {MenuItem::Kind::Submenu, std::string(text), 0, std::move(children)};
}

// Relies on Separator being the default kind of a MenuItem.
MenuItem separator() { return {}; }

std::vector<MenuItem> tray_menu(Lang lang, bool play_in_progress) {
  using namespace command;
  auto item = [&](std::string_view key, int number) { return menu_item(tr(lang, key), uint64_t(number)); };
  std::vector<MenuItem> menu;
  // The stop entry brings its own separator, so the menu never opens with a bare line when nothing
  // is in play.
  if (play_in_progress) {
    menu.push_back(item("play.stop", kStopPlay));
    menu.push_back(separator());
  }
  menu.push_back(item("menu.feed", kFeed));
  menu.push_back(item("menu.water", kWater));
  menu.push_back(item("menu.clean", kCleanLitter));
  menu.push_back(submenu(tr(lang, "menu.play"),
                         {item("play.feather", kPlayFeather), item("play.laser", kPlayLaser),
                          item("play.ball", kPlayBall), item("play.fish", kPlayFish)}));
  menu.push_back(item("menu.house", kHouseWindow));
  menu.push_back(separator());
  menu.push_back(item("menu.notice", kNewReminder));
  menu.push_back(item("menu.options", kOptions));
  menu.push_back(item("menu.about", kOptionsAbout));
  menu.push_back(separator());
  menu.push_back(item("menu.quit", kQuit));
  return menu;
}

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::u16string utf16_of(std::string_view utf8) {
  std::u16string out;
  // Enough for any input: a bad byte gives one unit, and even four bytes give only two.
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The leading bits tell the length; 0 marks a byte that can't start a sequence, such as a
    // continuation byte.
    size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    char32_t code = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
    // Checked before the loop reads ahead, so a sequence cut off by the end of the text is never
    // read past it.
    bool whole = length > 0 && i + length <= utf8.size();
    for (size_t k = 1; whole && k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(utf8[i + k]);
      whole = is_continuation(next);
      code = code << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // The length indexes the smallest code that needs that many bytes. C0 AF decodes to 0x2F,
    // below 0x80, and is refused as overlong.
    bool valid = whole && code >= kLeast[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    // Steps over one byte only, so a valid character right after a broken sequence is still
    // decoded.
    if (!valid) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // U+1F63A less 0x10000 is 0xF63A: the upper bits 0x3D give D83D, the lower ten 0x23A give
    // DE3A.
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(char16_t(0xD800 + (code >> 10)));
      out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(char16_t(code));
    }
    i += length;
  }
  return out;
}

// May return one unit fewer than asked. The test for units > 0 keeps a limit of 0 from indexing
// before the start.
std::u16string cut_utf16(std::u16string text, size_t units) {
  if (text.size() <= units) return text;
  // A high surrogate as the last unit kept would lose its partner.
  if (units > 0 && text[units - 1] >= 0xD800 && text[units - 1] <= 0xDBFF) --units;
  text.resize(units);
  return text;
}

std::u16string tray_tip(std::string_view app_name, std::span<const std::string> cat_names) {
  std::string tip(app_name);
  tip += " - ";
  for (size_t i = 0; i < cat_names.size(); ++i) {
    if (i > 0) tip += ", ";
    tip += cat_names[i];
  }
  return cut_utf16(utf16_of(tip), kTipUnits);
}

}  // namespace tavlin
