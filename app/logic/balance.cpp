/*
 * Loads the simulation's rates from balance.json, or writes the default file when no text can be
 * read. Reading and parsing fail separately: only the first leads to a write, so a player's
 * mistyped file survives.
 */
#include "app/logic/balance.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "core/json/codec.h"

namespace tavlin {

namespace {

std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code form does not throw, and a folder of that name counts as unreadable. An empty
  // file does give a text, which then goes to the parser.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace

BalanceLoad load_balance(const std::filesystem::path& folder) {
  BalanceLoad out;
  std::filesystem::path path = folder / "balance.json";
  auto text = read_file(path);
  if (!text) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << json::write_text(Rates{});
    out.wrote_defaults = true;
    return out;
  }
  auto rates = json::read_text<Rates>(*text);
  if (rates) {
    out.rates = *rates;
  } else {
    out.invalid = true;
  }
  return out;
}

}  // namespace tavlin
