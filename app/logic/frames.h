#pragma once
// How a cat frame reaches its layered window: the premultiplied copy into the
// window's pixels, the mirrored image of a cat facing left, the head point,
// where the window goes, and the bounded cache of finished frames.

#include <cstdint>
#include <list>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/art/sprite.h"

namespace tavlin {

// Clears the W x H surface, then copies the sprite magnified by a whole
// factor, aligned to the surface's left and bottom edges (cut at the right
// and the top), with every colour premultiplied by its alpha.
void blit_scaled(std::span<uint32_t> surface, int32_t width, int32_t height, const Sprite& sprite,
                 int32_t factor);

// The sprite reversed left to right; the anchor becomes width - 1 - anchor.
Sprite mirrored(const Sprite& sprite);

struct PixelPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// The top of the head: the first row holding an opaque pixel, and the middle
// of the opaque columns in the top sixth from there; (anchor, 0) for a
// sprite with nothing opaque.
PixelPoint head_point(const Sprite& sprite);

// How far the window moves down for the poses that draw a ledge inside the
// sprite (30 and 32 pull up or sleep on an edge, 31 hangs from one).
int32_t ledge_drop(uint8_t pose, const SpriteMetrics& metrics, int32_t factor);

// The window's top-left corner for a cat at (x, y) on its floor.
PixelPoint cat_window_origin(float x, float y, uint64_t anchor, int32_t factor,
                             int32_t surface_height, int32_t drop);

// One finished frame: the pose's frame number reduced to the pose's own
// frames, so a growing animation counter cannot make new entries.
struct FrameKey {
  uint64_t frame = 0;
  uint8_t pose = 0;
  uint8_t eyes = 0;
  bool facing_right = true;
  friend bool operator==(const FrameKey&, const FrameKey&) = default;
};

struct FrameKeyHash {
  size_t operator()(const FrameKey& k) const {
    return std::hash<uint64_t>()(k.frame * 0x9E3779B97F4A7C15ull ^ uint64_t(k.pose) << 16 ^
                                 uint64_t(k.eyes) << 8 ^ uint64_t(k.facing_right));
  }
};

// A finished frame as a cat keeps it: premultiplied, each row as runs of
// equal pixels, with its size, anchor and head point. A cat's picture is
// nine tenths clear and made of a few dozen colours, some 28 pixels to a run
// at the largest detail, so its runs take about a twelfth of its pixels'
// bytes; a picture that would not be smaller so keeps its pixels as they are.
struct PixelRun {
  uint32_t pixel = 0;  // premultiplied 0xAARRGGBB
  uint32_t count = 0;
};
struct PackedFrame {
  uint64_t width = 0;
  uint64_t height = 0;
  uint64_t anchor = 0;
  PixelPoint head;              // head_point of the sprite
  std::vector<PixelRun> runs;   // row after row; a run never crosses a row's end
  std::vector<uint32_t> pixels; // premultiplied, when runs would not be smaller
  size_t bytes() const { return runs.size() * sizeof(PixelRun) + pixels.size() * sizeof(uint32_t); }
};
PackedFrame pack_frame(const Sprite& sprite);

// As blit_scaled for the sprite the frame was packed from.
void blit_scaled(std::span<uint32_t> surface, int32_t width, int32_t height, const PackedFrame& frame,
                 int32_t factor);

// The frames a cat has shown, for its current look. A cat can reach at most
// 33 poses x 4 frames x 3 eye states x 2 facings (792 frames), and a frame's
// size grows with the cat's size, its detail and the display's DPI: packed,
// from about 2 KB for a tiny cat at 96 DPI to about 10 KB for a large one at
// the largest detail. Each cat's cache keeps the most recently drawn frames
// within a budget of bytes: 1 MiB, about a hundred frames of the largest cat
// and every frame of a tiny one, so six cats' caches stay within 6 MiB at any
// DPI, size and detail. The newest frame always stays, whatever its size.
inline constexpr size_t kFrameCacheBudget = size_t(1) << 20;

// What a layered window is sent for its next picture: nothing when the
// picture and its place are unchanged, only a move when just the place
// changed (cheaper than a new upload of the same pixels), else an upload.
enum class WindowSend : uint8_t { Nothing, Move, Upload };

WindowSend window_send(bool redrawn, const std::optional<PixelPoint>& placed, PixelPoint corner);

class FrameCache {
 public:
  explicit FrameCache(size_t budget = kFrameCacheBudget) : budget_(budget) {}

  // The cached frame, or nullptr; a hit becomes the most recent entry.
  const PackedFrame* find(const FrameKey& key);
  const PackedFrame& insert(const FrameKey& key, PackedFrame frame);
  void clear();
  size_t size() const { return entries_.size(); }
  // Bytes of the frames held.
  size_t bytes() const { return bytes_; }

 private:
  using Order = std::list<FrameKey>;
  struct Entry {
    PackedFrame frame;
    Order::iterator position;
  };
  std::unordered_map<FrameKey, Entry, FrameKeyHash> entries_;
  Order order_;  // most recent first
  size_t bytes_ = 0;
  size_t budget_;
};

}  // namespace tavlin
