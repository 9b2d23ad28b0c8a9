// Writes the program's built-in sound clips, clip0.wav .. clip7.wav in the
// order of the clip list, rendered by the cats' own synthesiser. A file is
// rewritten only when its bytes change, so unchanged clips do not rebuild the
// resources.
//
//   make_clips <folder>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/voice/voice.h"

namespace {

std::vector<uint8_t> read_all(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_clips <folder>\n");
    return 2;
  }
  for (size_t i = 0; i < tavlin::kBuiltinClipCount; ++i) {
    std::vector<uint8_t> bytes = tavlin::build_wav(tavlin::builtin_clip_samples(i));
    std::filesystem::path path = std::filesystem::path(argv[1]) / ("clip" + std::to_string(i) + ".wav");
    if (read_all(path) == bytes) continue;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) {
      std::fprintf(stderr, "make_clips: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  return 0;
}
