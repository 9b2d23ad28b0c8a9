#include "tools/make_icon/ico.h"

namespace tavlin::tools {
namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFFu);
  put16(out, v >> 16);
}

constexpr uint32_t kDirSize = 6;
constexpr uint32_t kEntrySize = 16;
constexpr uint32_t kInfoHeaderSize = 40;

uint32_t mask_stride(uint64_t width) { return uint32_t((width + 31) / 32 * 4); }

// BITMAPINFOHEADER, then the colour rows and the mask rows, both from the bottom up.
std::vector<uint8_t> bmp_entry(const Sprite& s) {
  const uint32_t w = uint32_t(s.width);
  const uint32_t h = uint32_t(s.height);
  const uint32_t stride = mask_stride(w);
  std::vector<uint8_t> out;
  put32(out, kInfoHeaderSize);
  put32(out, w);
  put32(out, 2 * h);  // NOTE: an icon's bitmap height counts the colour and the mask halves
  put16(out, 1);      // planes
  put16(out, 32);     // bits per pixel
  put32(out, 0);      // no compression
  put32(out, w * h * 4 + stride * h);
  for (int i = 0; i < 4; ++i) put32(out, 0);
  for (uint32_t row = h; row-- > 0;) {
    for (uint32_t x = 0; x < w; ++x) {
      // 0xAARRGGBB is stored little-endian as B, G, R, A: the order a 32-bit DIB wants.
      put32(out, s.pixels[size_t(row) * w + x]);
    }
  }
  for (uint32_t row = h; row-- > 0;) {
    std::vector<uint8_t> bits(stride, 0);
    for (uint32_t x = 0; x < w; ++x)
      if ((s.pixels[size_t(row) * w + x] >> 24) == 0) bits[x / 8] |= uint8_t(0x80u >> (x % 8));
    out.insert(out.end(), bits.begin(), bits.end());
  }
  return out;
}

}  // namespace

std::vector<uint8_t> encode_ico(std::span<const Sprite> images) {
  std::vector<std::vector<uint8_t>> entries;
  for (const Sprite& s : images) entries.push_back(bmp_entry(s));
  std::vector<uint8_t> out;
  put16(out, 0);  // reserved
  put16(out, 1);  // an icon, not a cursor
  put16(out, uint32_t(images.size()));
  uint32_t offset = kDirSize + kEntrySize * uint32_t(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    // A side of 256 is written as 0.
    out.push_back(uint8_t(images[i].width));
    out.push_back(uint8_t(images[i].height));
    out.push_back(0);  // no palette
    out.push_back(0);
    put16(out, 1);
    put16(out, 32);
    put32(out, uint32_t(entries[i].size()));
    put32(out, offset);
    offset += uint32_t(entries[i].size());
  }
  for (const auto& e : entries) out.insert(out.end(), e.begin(), e.end());
  return out;
}

}  // namespace tavlin::tools
