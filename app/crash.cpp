/*
 * Reports failed checks, unhandled exceptions and std::terminate through one path.
 * install_crash_hook registers three handlers; each builds its own line of failure text and passes
 * it to crash_hook. That adds the time and a stack trace taken at that moment, so the first frames
 * belong to the reporting itself, and appends the record to crash.log.
 */
#include "app/crash.h"

#include <cstdio>
#include <exception>
#include <string>

#include "app/logic/startup.h"
#include "app/platform.h"
#include "app/win32.h"
#include "core/base/check.h"

namespace tavlin {

namespace {

// A stack trace in plain text: one frame per line, module-relative
// addresses, readable with addr2line against the same build (for a release
// build, its tavlin.symbols.exe).
std::string stack_trace() {
  void* frames[62];
  // Skips this function's own frame and takes at most 62; callers further out are cut off.
  USHORT n = CaptureStackBackTrace(1, 62, frames, nullptr);
  std::string out;
  for (USHORT i = 0; i < n; ++i) {
    HMODULE module = nullptr;
    // The module's reference count stays unchanged, so no FreeLibrary is owed. For an address in
    // no module the handle is null, the name stays "?" and the offset is the whole address.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(frames[i]), &module);
    wchar_t name[MAX_PATH] = L"?";
    if (module) GetModuleFileNameW(module, name, MAX_PATH);
    const wchar_t* base = name;
    for (const wchar_t* p = name; *p; ++p) {
      if (*p == L'\\' || *p == L'/') base = p + 1;
    }
    char line[600];
    std::snprintf(line, sizeof line, "%2u: %s+0x%llx\n", unsigned(i), narrow(base).c_str(),
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(frames[i]) -
                                                  reinterpret_cast<uintptr_t>(module)));
    out += line;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

// Gives text such as "index out of range at app/tick.cpp:12:3".
void on_fatal(std::string_view message, const std::source_location& where) {
  std::string failure(message);
  failure += " at ";
  failure += where.file_name();
  failure += ":" + std::to_string(where.line()) + ":" + std::to_string(where.column());
  crash_hook(failure.c_str());
}

LONG WINAPI on_unhandled(EXCEPTION_POINTERS* info) {
  char text[96];
  std::snprintf(text, sizeof text, "unhandled exception 0x%08lx at %p",
                info ? info->ExceptionRecord->ExceptionCode : 0ul,
                info ? info->ExceptionRecord->ExceptionAddress : nullptr);
  crash_hook(text);
  return EXCEPTION_EXECUTE_HANDLER;
}

void on_terminate() {
  std::string what = "terminate called";
  if (auto e = std::current_exception()) {
    try {
      // Rethrowing gives access to what(); an exception of another type leaves just "terminate
      // called".
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      what += ": ";
      what += ex.what();
    } catch (...) {
    }
  }
  crash_hook(what.c_str());
  // A terminate handler must not return; _Exit ends the process without running destructors or
  // atexit handlers.
  std::_Exit(70);
}

}  // namespace

void install_crash_hook() {
  set_fatal_handler(&on_fatal);
  SetUnhandledExceptionFilter(&on_unhandled);
  std::set_terminate(&on_terminate);
}

void crash_hook(const char* failure) {
  // Nothing here may itself be fatal: a missing data folder just means no record.
  double now = unix_now();
  std::string record = crash_record(int64_t(now), failure, stack_trace());
  auto dir = data_dir();
  if (!dir) return;
  std::filesystem::path file = *dir / "crash.log";
  // Append mode keeps earlier records, and binary mode keeps bare line feeds.
  FILE* f = _wfopen(file.c_str(), L"ab");
  if (!f) return;
  std::fwrite(record.data(), 1, record.size(), f);
  std::fclose(f);
}

}  // namespace tavlin
