// Writes the program's resource icon: brand_icon at every size Windows asks
// for, in one .ico file. The file is rewritten only when its bytes change, so
// an unchanged icon does not rebuild the resources.
//
//   make_icon <output.ico>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/brand/brand.h"
#include "tools/make_icon/ico.h"

namespace {

constexpr std::array<uint32_t, 8> kIconSides = {16, 20, 24, 32, 40, 48, 64, 256};

std::vector<uint8_t> read_all(const char* path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon <output.ico>\n");
    return 2;
  }
  std::vector<tavlin::Sprite> images;
  for (uint32_t side : kIconSides) images.push_back(tavlin::brand_icon(side));
  const std::vector<uint8_t> bytes = tavlin::tools::encode_ico(images);
  if (read_all(argv[1]) == bytes) return 0;
  std::ofstream f(argv[1], std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!f) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
