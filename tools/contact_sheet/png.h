#pragma once
// A minimal PNG writer for developer tools: 8-bit RGB, no filtering, the
// image data in stored (uncompressed) deflate blocks.

#include <cstdint>
#include <string>
#include <vector>

namespace tavlin::tools {

struct RgbImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes per pixel, rows from the top

  void set(uint32_t x, uint32_t y, uint32_t color);  // 0xRRGGBB; ignored outside
};

RgbImage new_rgb_image(uint32_t width, uint32_t height, uint32_t fill);

// The whole PNG file.
std::vector<uint8_t> encode_png(const RgbImage& image);

// Writes the file; false when it cannot be written.
bool write_png(const std::string& path, const RgbImage& image);

}  // namespace tavlin::tools
