#pragma once
// Paths from and to UTF-8 text. NOTE: on Windows a std::filesystem::path made
// from a plain std::string is read in the ANSI code page, not UTF-8, so every
// path that comes from text (settings, the environment, breed ids) goes
// through these.

#include <filesystem>
#include <string>
#include <string_view>

namespace tavlin {

inline std::filesystem::path path_from_utf8(std::string_view utf8) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

inline std::string path_to_utf8(const std::filesystem::path& p) {
  std::u8string s = p.u8string();
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

}  // namespace tavlin
