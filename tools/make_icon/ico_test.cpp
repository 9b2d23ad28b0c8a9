/*
 * Encodes a 2x2 and a 256x256 sprite into one icon and checks the bytes by offset: first the
 * directory, then the small sprite's header, colour rows and mask. The small bitmap is located
 * through the offset read from its directory entry, so a wrong entry also upsets the later checks.
 * Of the large sprite only the directory fields are checked, not its pixels.
 */
#include "tools/make_icon/ico.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavlin::tools {
namespace {

// Little-endian read with no bounds check: at + 1 must lie inside b.
uint32_t u16(const std::vector<uint8_t>& b, size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; }
uint32_t u32(const std::vector<uint8_t>& b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

// encode_ico reads side * side pixels, rows from the top, so the list must hold that many.
Sprite sprite(uint64_t side, std::vector<uint32_t> pixels) {
  Sprite s;
  s.width = side;
  s.height = side;
  s.pixels = std::move(pixels);
  return s;
}

TEST(EncodeIco, DirectoryBitmapRowsAndMask) {
  // Top row: opaque red, transparent; bottom row: translucent green, opaque blue.
  const Sprite small = sprite(2, {0xFFFF0000u, 0x00000000u, 0x8000FF00u, 0xFF0000FFu});
  const Sprite large = sprite(256, std::vector<uint32_t>(256 * 256, 0xFF102030u));
  const Sprite images[] = {small, large};
  const std::vector<uint8_t> ico = encode_ico(images);

  EXPECT_EQ(u16(ico, 0), 0u);
  EXPECT_EQ(u16(ico, 2), 1u) << "an icon";
  ASSERT_EQ(u16(ico, 4), 2u);
  EXPECT_EQ(ico[6], 2u);
  EXPECT_EQ(ico[7], 2u);
  EXPECT_EQ(ico[6 + 16], 0u) << "256 is written as 0";
  EXPECT_EQ(ico[7 + 16], 0u);
  const uint32_t small_bytes = u32(ico, 6 + 8);
  const uint32_t small_at = u32(ico, 6 + 12);
  EXPECT_EQ(small_at, 6u + 2 * 16);
  // 40 + 16 + 8 = 64 bytes; starting at 38, this puts the second entry at 102.
  EXPECT_EQ(small_bytes, 40u + 2 * 2 * 4 + 2 * 4) << "header, colour rows, mask rows padded to 4 bytes";
  EXPECT_EQ(u32(ico, 6 + 16 + 12), small_at + small_bytes) << "the second entry follows the first";
  EXPECT_EQ(u32(ico, 6 + 16 + 12) + u32(ico, 6 + 16 + 8), ico.size());

  EXPECT_EQ(u32(ico, small_at + 4), 2u);
  EXPECT_EQ(u32(ico, small_at + 8), 4u) << "the height counts colour and mask";
  EXPECT_EQ(u16(ico, small_at + 14), 32u);
  // Rows from the bottom, each pixel as B, G, R, A.
  const size_t colour = small_at + 40;
  EXPECT_EQ(u32(ico, colour + 0), 0x8000FF00u);
  EXPECT_EQ(u32(ico, colour + 4), 0xFF0000FFu);
  EXPECT_EQ(ico[colour + 4], 0xFFu) << "blue comes first in the file";
  EXPECT_EQ(u32(ico, colour + 8), 0xFFFF0000u);
  EXPECT_EQ(ico[colour + 8 + 2], 0xFFu) << "red third";
  EXPECT_EQ(u32(ico, colour + 12), 0u);
  // The mask marks only the fully transparent pixel: top row, right column.
  const size_t mask = colour + 16;
  EXPECT_EQ(ico[mask], 0x00u) << "bottom row";
  // Column 1 is bit 0x80 >> 1 = 0x40, one 4-byte row after the bottom row.
  EXPECT_EQ(ico[mask + 4], 0x40u) << "top row";
}

}  // namespace
}  // namespace tavlin::tools
