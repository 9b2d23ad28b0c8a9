/*
 * Turns a finished cat sprite into the pixels and position of its window. pack_frame premultiplies
 * the colours and codes each row as runs, FrameCache keeps the result under its key, and
 * blit_scaled expands it into the surface. The Sprite overload draws the same picture without
 * packing, so the two must round and clip alike. What find and insert return points into the cache
 * and lasts until a later insert evicts or replaces that frame, or clear drops it.
 */
#include "app/logic/frames.h"

#include <algorithm>
#include <cmath>

#include "core/base/convert.h"

namespace tavlin {

void blit_scaled(std::span<uint32_t> surface, int32_t width, int32_t height, const Sprite& sprite,
                 int32_t factor) {
  // Cleared before the size checks, so a rejected call leaves a blank surface and not the last
  // picture.
  std::fill(surface.begin(), surface.end(), 0u);
  if (sprite.width == 0 || sprite.height == 0 || factor <= 0 || width <= 0 || height <= 0) return;
  if (surface.size() < size_t(width) * size_t(height)) return;
  const int64_t h = int64_t(sprite.height);
  for (int64_t i = 0; i < h; ++i) {
    for (uint64_t j = 0; j < sprite.width; ++j) {
      uint32_t p = sprite.pixels[size_t(i) * sprite.width + j];
      uint32_t a = p >> 24;
      if (a == 0) continue;
      if (a < 255) {
        uint32_t r = ((p >> 16) & 0xFF) * a / 255;
        uint32_t g = ((p >> 8) & 0xFF) * a / 255;
        uint32_t b = (p & 0xFF) * a / 255;
        p = a << 24 | r << 16 | g << 8 | b;
      }
      for (int64_t k = 0; k < factor; ++k) {
        // A 4-row sprite at factor 3 on a 20-row surface starts at row 20 - 12 = 8. On a shorter
        // surface the top rows come out negative and are skipped.
        int64_t row = int64_t(height) - (h - i) * factor + k;
        if (row < 0 || row >= height) continue;
        for (int64_t c = 0; c < factor; ++c) {
          int64_t col = int64_t(j) * factor + c;
          if (col >= width) break;
          surface[size_t(row) * size_t(width) + size_t(col)] = p;
        }
      }
    }
  }
}

Sprite mirrored(const Sprite& sprite) {
  Sprite out = sprite;
  for (uint64_t y = 0; y < sprite.height; ++y) {
    auto row = out.pixels.begin() + ptrdiff_t(y * sprite.width);
    std::reverse(row, row + ptrdiff_t(sprite.width));
  }
  // The anchor is limited to the last column first, because the unsigned subtraction would
  // otherwise wrap: width 4 turns anchor 1 into 2, and anchor 9 into 0.
  if (sprite.width > 0) out.anchor = sprite.width - 1 - std::min(sprite.anchor, sprite.width - 1);
  return out;
}

PixelPoint head_point(const Sprite& sprite) {
  // The height stands for "no row found yet" and also ends the outer loop once a row is found.
  uint64_t top = sprite.height;
  for (uint64_t y = 0; y < sprite.height && top == sprite.height; ++y) {
    for (uint64_t x = 0; x < sprite.width; ++x) {
      if (sprite.pixels[y * sprite.width + x] >> 24) {
        top = y;
        break;
      }
    }
  }
  if (top == sprite.height) top = 0;
  // With 12 rows and the top at 2, the band is rows 2 and 3; opaque columns from 3 to 10 there
  // give (3 + 10) / 2 = 6.
  uint64_t band_end = std::min(sprite.height, top + sprite.height / 6);
  uint64_t lo = UINT64_MAX, hi = 0;
  for (uint64_t y = top; y < band_end; ++y) {
    for (uint64_t x = 0; x < sprite.width; ++x) {
      if (sprite.pixels[y * sprite.width + x] >> 24) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
    }
  }
  uint64_t head_x = lo == UINT64_MAX ? sprite.anchor : (lo + hi) / 2;
  return {int32_t(std::min<uint64_t>(head_x, INT32_MAX)), int32_t(std::min<uint64_t>(top, INT32_MAX))};
}

int32_t ledge_drop(uint8_t pose, const SpriteMetrics& m, int32_t factor) {
  switch (pose) {
    case 30:
    case 32:
      // Rounded before magnifying, so the drop is a whole number of sprite pixels: a leg of 6.6
      // gives 9.24, then 9, and 18 at factor 2.
      return factor * round_to<int32_t>(1.4f * m.leg);
    case 31:
      return factor * round_to<int32_t>(0.95f * m.leg + 0.6f * 2.1f * m.body_length + m.unit);
    default:
      return 0;
  }
}

PixelPoint cat_window_origin(float x, float y, uint64_t anchor, int32_t factor,
                             int32_t surface_height, int32_t drop) {
  // Half the factor puts x in the middle of the magnified anchor column: x 10.5, anchor 4 and
  // factor 2 give 11 - 8 - 1 = 2.
  int64_t left = int64_t(round_to<int32_t>(x)) - int64_t(anchor) * factor - factor / 2;
  int64_t top = int64_t(round_to<int32_t>(y)) - surface_height + drop;
  auto narrow = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return {narrow(left), narrow(top)};
}

WindowSend window_send(bool redrawn, const std::optional<PixelPoint>& placed, PixelPoint corner) {
  // Without an earlier place there is nothing to move, so even an unchanged picture is uploaded.
  if (redrawn || !placed) return WindowSend::Upload;
  return *placed == corner ? WindowSend::Nothing : WindowSend::Move;
}

namespace {

uint32_t premultiplied(uint32_t p) {
  uint32_t a = p >> 24;
  // Clear pixels become 0 whatever their colour, so they join into one run and the blit can skip
  // them by value.
  if (a == 0) return 0;
  if (a == 255) return p;
  uint32_t r = ((p >> 16) & 0xFF) * a / 255;
  uint32_t g = ((p >> 8) & 0xFF) * a / 255;
  uint32_t b = (p & 0xFF) * a / 255;
  return a << 24 | r << 16 | g << 8 | b;
}

// Writes count sprite pixels of row i from column j, magnified, aligned to
// the surface's left and bottom edges and cut at its right and top.
void put_span(std::span<uint32_t> surface, int64_t width, int64_t height, int64_t sprite_height,
              int64_t factor, int64_t i, int64_t j, int64_t count, uint32_t pixel) {
  const int64_t left = j * factor;
  // Only the right end needs cutting, since j is never negative: columns 1 and 2 at factor 3 on a
  // surface 5 wide fill 3 to 4.
  const int64_t right = std::min(width, (j + count) * factor);
  if (left >= right) return;
  for (int64_t k = 0; k < factor; ++k) {
    const int64_t row = height - (sprite_height - i) * factor + k;
    if (row < 0 || row >= height) continue;
    auto start = surface.begin() + ptrdiff_t(row * width + left);
    std::fill(start, start + ptrdiff_t(right - left), pixel);
  }
}

}  // namespace

PackedFrame pack_frame(const Sprite& sprite) {
  PackedFrame out;
  out.width = sprite.width;
  out.height = sprite.height;
  out.anchor = sprite.anchor;
  out.head = head_point(sprite);
  for (uint64_t y = 0; y < sprite.height; ++y) {
    for (uint64_t x = 0; x < sprite.width; ++x) {
      uint32_t p = premultiplied(sprite.pixels[y * sprite.width + x]);
      // The test on x starts a new run at each row, which the blit relies on to find row ends, and
      // keeps back() from being called on an empty list.
      if (x > 0 && out.runs.back().pixel == p) {
        ++out.runs.back().count;
      } else {
        out.runs.push_back({p, 1});
      }
    }
  }
  // A run takes 8 bytes and a pixel 4, so runs must average more than two pixels to be kept. Four
  // different pixels would need 32 bytes against 16 and stay as pixels.
  if (out.runs.size() * sizeof(PixelRun) >= sprite.pixels.size() * sizeof(uint32_t)) {
    out.runs = {};
    out.pixels.reserve(sprite.pixels.size());
    for (uint32_t p : sprite.pixels) out.pixels.push_back(premultiplied(p));
  } else {
    out.runs.shrink_to_fit();
  }
  return out;
}

void blit_scaled(std::span<uint32_t> surface, int32_t width, int32_t height, const PackedFrame& frame,
                 int32_t factor) {
  std::fill(surface.begin(), surface.end(), 0u);
  if (frame.width == 0 || frame.height == 0 || factor <= 0 || width <= 0 || height <= 0) return;
  if (surface.size() < size_t(width) * size_t(height)) return;
  const auto h = int64_t(frame.height);
  if (!frame.pixels.empty()) {
    for (int64_t i = 0; i < h; ++i) {
      for (uint64_t j = 0; j < frame.width; ++j) {
        uint32_t p = frame.pixels[size_t(i) * frame.width + j];
        if (p) put_span(surface, width, height, h, factor, i, int64_t(j), 1, p);
      }
    }
    return;
  }
  int64_t i = 0, j = 0;
  for (const PixelRun& run : frame.runs) {
    if (run.pixel) put_span(surface, width, height, h, factor, i, j, run.count, run.pixel);
    j += run.count;
    // Runs stop at row ends, so j lands exactly on the width before it returns to 0.
    if (j >= int64_t(frame.width)) {
      j = 0;
      ++i;
    }
  }
}

const PackedFrame* FrameCache::find(const FrameKey& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  // splice relinks the node without invalidating iterators, so the entry's stored position stays
  // good.
  order_.splice(order_.begin(), order_, it->second.position);
  return &it->second.frame;
}

const PackedFrame& FrameCache::insert(const FrameKey& key, PackedFrame frame) {
  // The old entry goes first, or its bytes would be counted twice and its key would stand twice in
  // the order.
  if (auto it = entries_.find(key); it != entries_.end()) {
    bytes_ -= it->second.frame.bytes();
    order_.erase(it->second.position);
    entries_.erase(it);
  }
  // Taken before the move below, which empties the frame's vectors.
  const size_t size = frame.bytes();
  // Evicts from the least recently used end. An empty list also stops the loop, so with a budget
  // of 1000 a 1600-byte frame pushes out the rest and is held alone.
  while (!order_.empty() && bytes_ + size > budget_) {
    auto last = entries_.find(order_.back());
    bytes_ -= last->second.frame.bytes();
    entries_.erase(last);
    order_.pop_back();
  }
  order_.push_front(key);
  bytes_ += size;
  Entry& e = entries_[key];
  e.frame = std::move(frame);
  e.position = order_.begin();
  return e.frame;
}

void FrameCache::clear() {
  entries_.clear();
  order_.clear();
  bytes_ = 0;
}

}  // namespace tavlin
