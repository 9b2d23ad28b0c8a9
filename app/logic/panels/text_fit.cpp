#include "app/logic/panels/text_fit.h"

#include <numeric>

namespace tavlin {

std::string escape_mnemonics(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

std::u16string without_half_pair(std::u16string text) {
  if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
  return text;
}

namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The code point that starts at byte i (a lone or broken byte as itself).
char32_t code_at(std::string_view text, size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  char32_t code = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
  for (size_t k = 1; k < length && i + k < text.size(); ++k) {
    code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  }
  return code;
}

// Characters that belong to the one before them.
bool clings_to_previous(char32_t code) {
  return (code >= 0x0300 && code <= 0x036F) || code == 0x200D || code == 0xFE0E || code == 0xFE0F ||
         code == 0x20E3 || (code >= 0x1F3FB && code <= 0x1F3FF) || (code >= 0xE0020 && code <= 0xE007F);
}

// The byte offsets where the text may be cut, ascending, the whole text last.
std::vector<size_t> cut_points(std::string_view text) {
  std::vector<size_t> points;
  size_t previous_start = 0;  // the first byte of the code point before i
  for (size_t i = 1; i <= text.size(); ++i) {
    if (i < text.size()) {
      if (is_continuation(static_cast<unsigned char>(text[i]))) continue;
      char32_t previous = code_at(text, previous_start);
      previous_start = i;
      if (clings_to_previous(code_at(text, i)) || previous == 0x200D) continue;
    }
    points.push_back(i);
  }
  return points;
}

// A cut list ("Mia, Nube, ...") ends at its last whole word.
std::string_view without_trailing_separators(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == ',')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string fit_with_ellipsis(std::string_view text, int32_t room, const TextWidth& width) {
  if (width(text) <= room) return std::string(text);
  auto shortened = [&](size_t end) {
    return std::string(without_trailing_separators(text.substr(0, end))) + std::string(kEllipsis);
  };
  std::vector<size_t> points = cut_points(text);
  // The longest start that fits; widths grow with the text, so a binary
  // search over the cut points finds it.
  size_t lo = 0, hi = points.size();  // points[0, lo) fit; [hi, end) do not
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (width(shortened(points[mid])) <= room) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (lo > 0) return shortened(points[lo - 1]);
  return width(kEllipsis) <= room ? std::string(kEllipsis) : std::string();
}

std::vector<PanelBox> fit_button_row(std::span<const PanelBox> row, std::span<const int32_t> needed,
                                     int32_t left_limit) {
  std::vector<PanelBox> out(row.begin(), row.end());
  if (row.empty() || needed.size() != row.size()) return out;
  bool all_fit = true;
  for (size_t i = 0; i < row.size(); ++i) all_fit = all_fit && needed[i] <= row[i].width;
  if (all_fit) return out;

  const int32_t right = row.back().x + row.back().width;
  std::vector<int32_t> gaps(row.size(), 0);  // gaps[i]: before button i
  for (size_t i = 1; i < row.size(); ++i) gaps[i] = row[i].x - (row[i - 1].x + row[i - 1].width);
  const int32_t gap_total = std::accumulate(gaps.begin(), gaps.end(), 0);
  const int32_t room = right - left_limit - gap_total;

  std::vector<int32_t> widths(row.size());
  int32_t wide_total = 0, need_total = 0;
  for (size_t i = 0; i < row.size(); ++i) {
    widths[i] = std::max(row[i].width, needed[i]);
    wide_total += widths[i];
    need_total += std::max(needed[i], 0);
  }
  int32_t left = right - gap_total - wide_total;
  if (left < left_limit) {
    left = left_limit;
    if (need_total <= room) {
      int32_t spare = room - need_total;
      int32_t n = int32_t(row.size());
      for (size_t i = 0; i < row.size(); ++i) widths[i] = needed[i] + spare / n + (i + 1 == row.size() ? spare % n : 0);
    } else {
      int32_t given = 0;
      for (size_t i = 0; i < row.size(); ++i) {
        widths[i] = i + 1 == row.size() ? room - given
                                         : int32_t(int64_t(room) * std::max(needed[i], 0) / std::max(need_total, 1));
        given += widths[i];
      }
    }
  }
  int32_t x = left;
  for (size_t i = 0; i < row.size(); ++i) {
    x += gaps[i];
    out[i].x = x;
    out[i].width = widths[i];
    x += widths[i];
  }
  return out;
}

}  // namespace tavlin
