/*
 * Ends the process after calling one replaceable handler, held in an atomic so it can be swapped
 * while other threads run.
 */
#include "core/base/check.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace tavlin {

namespace {

void print_fatal(std::string_view message, const std::source_location& where) {
  // A string_view need not end in a zero byte, so its length goes along as the precision.
  std::fprintf(stderr, "fatal: %.*s at %s:%u:%u\n", int(message.size()), message.data(),
               where.file_name(), unsigned(where.line()), unsigned(where.column()));
}

std::atomic<FatalHandler> g_handler{&print_fatal};

}  // namespace

FatalHandler set_fatal_handler(FatalHandler handler) {
  return g_handler.exchange(handler ? handler : &print_fatal);
}

void fatal(std::string_view message, const std::source_location& where) {
  g_handler.load()(message, where);
  std::_Exit(70);
}

}  // namespace tavlin
