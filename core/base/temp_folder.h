#pragma once
// For tests: a new, empty folder under the system's temporary folder, removed
// with everything in it afterwards. The folder is made under a name that did
// not exist yet, so two runs of the same tests at once (two build folders, the
// native and the sanitizer build, the Windows build under Wine) never share it.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace tavlin {

class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix) {
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path();
    // The clock and the address of this object tell runs apart even where
    // random_device always gives the same numbers.
    std::seed_seq seed{uint64_t(std::random_device{}()),
                       uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()),
                       uint64_t(reinterpret_cast<uintptr_t>(this))};
    std::mt19937_64 names(seed);
    for (;;) {
      fs::path candidate = base / (std::string(prefix) + "-" + std::to_string(names()));
      // create_directory says false when the name is taken: then try another.
      if (fs::create_directory(candidate)) {
        path_ = std::move(candidate);
        return;
      }
    }
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Removes everything inside, keeping the folder (and its name) for this run.
  void empty() const {
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      std::filesystem::remove_all(entry.path());
    }
  }

 private:
  std::filesystem::path path_;
};

}  // namespace tavlin
