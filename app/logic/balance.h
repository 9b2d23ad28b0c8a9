#pragma once
// balance.json: the tuning values of the needs simulation, kept in the data
// folder so a player can adjust them.

#include <filesystem>

#include "core/sim/needs.h"

namespace tavlin {

struct BalanceLoad {
  Rates rates;
  bool wrote_defaults = false;  // the file could not be read and was written anew
  bool invalid = false;         // the file was read but is not valid; it was left alone
};

// Reads <folder>/balance.json. A file that cannot be read (missing, locked, a
// folder) is written with the defaults, creating the folder; an invalid one
// gives the defaults and stays as the user left it. Nothing is reported.
BalanceLoad load_balance(const std::filesystem::path& folder);

}  // namespace tavlin
