#pragma once
// Impossible states end the process through one path: the fatal handler,
// which the program points at its crash-record writer. There is no recovery
// and no unwinding.

#include <source_location>
#include <string_view>

namespace tavlin {

using FatalHandler = void (*)(std::string_view message, const std::source_location& where);

// Installs the handler that runs before the process ends; returns the old one.
FatalHandler set_fatal_handler(FatalHandler handler);

[[noreturn]] void fatal(std::string_view message,
                        const std::source_location& where = std::source_location::current());

}  // namespace tavlin

#define TAVLIN_CHECK(cond, message)       \
  do {                                    \
    if (!(cond)) ::tavlin::fatal(message); \
  } while (0)
