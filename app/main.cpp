// Program entry: the desktop dump for "--platforms", else the crash hook and
// the normal run.

#include <cstdio>
#include <string>
#include <vector>

#include "app/crash.h"
#include "app/desktop.h"
#include "app/logic/startup.h"
#include "app/run.h"
#include "app/win32.h"

#include <shellapi.h>

namespace {

// The wide process command line is split and narrowed here, so the parser gets plain strings with
// the program name first; a failed split gives an empty list.
std::vector<std::string> command_line() {
  std::vector<std::string> args;
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv) return args;
  for (int i = 0; i < argc; ++i) args.push_back(tavlin::narrow(argv[i]));
  LocalFree(argv);
  return args;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  std::vector<std::string> args = command_line();
  tavlin::StartArgs start = tavlin::parse_args(args);
  if (start.platforms) {
    // Has to come before the desktop is measured, or Windows could report scaled coordinates on
    // monitors of another DPI.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    tavlin::print_platforms();
    return 0;
  }
  tavlin::install_crash_hook();
  tavlin::run(start);
  return 0;
}
