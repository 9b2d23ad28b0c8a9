#pragma once
// Built-in data files (breeds, texts, sounds) compiled into the program.

#include <span>
#include <string_view>

namespace tavlin::assets {

struct Asset {
  std::string_view path;  // below assets/, with forward slashes: "breeds/tabby.json"
  std::string_view data;  // the file's bytes
};

// Every embedded file, sorted by path.
std::span<const Asset> all();

}  // namespace tavlin::assets
