#include "app/update/http.h"

#include "app/win32.h"  // first: winhttp.h needs the Windows types

#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <string_view>

#include "app/build_settings.h"
#include "app/logic/update/update.h"

namespace tavlin {

namespace {

// Closed in the reverse order of opening: request, connection, session.
using HttpHandle = Unique<HINTERNET, &WinHttpCloseHandle>;

// The time limits of each step, in milliseconds.
constexpr DWORD kResolveMs = 10000, kConnectMs = 10000, kSendMs = 15000, kReceiveMs = 30000;

// The whole request's deadline. Each step's own time limit is lowered to what
// is left of it, so a server that answers a byte at a time cannot hold the
// request beyond it.
class Deadline {
 public:
  explicit Deadline(double secs)
      : end_(std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                     std::chrono::duration<double>(secs))) {}
  bool passed() const { return left_ms() == 0; }
  DWORD limit(DWORD step_ms) const { return std::min(step_ms, std::max<DWORD>(left_ms(), 1)); }

 private:
  DWORD left_ms() const {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
    return left.count() <= 0 ? 0 : DWORD(std::min<int64_t>(left.count(), 0x7FFFFFFF));
  }
  std::chrono::steady_clock::time_point end_;
};

// NOTE: Wine's winhttp.dll has no message table; the texts Windows gives
// for the errors a user meets most.
std::string known_http_error(unsigned long code) {
  switch (code) {
    case ERROR_WINHTTP_TIMEOUT: return "The operation timed out";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED: return "The server name or address could not be resolved";
    case ERROR_WINHTTP_CANNOT_CONNECT: return "A connection with the server could not be established";
    case ERROR_WINHTTP_CONNECTION_ERROR: return "The connection with the server was terminated abnormally";
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE: return "The server returned an invalid or unrecognized response";
    case ERROR_WINHTTP_SECURE_FAILURE: return "A security error occurred";
    default: return {};
  }
}

void limit_steps(HINTERNET handle, const Deadline& deadline) {
  // A failure leaves the limits as they were.
  WinHttpSetTimeouts(handle, int(deadline.limit(kResolveMs)), int(deadline.limit(kConnectMs)),
                     int(deadline.limit(kSendMs)), int(deadline.limit(kReceiveMs)));
}

}  // namespace

std::string error_text(unsigned long code) {
  wchar_t* buffer = nullptr;
  DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM;
  // WinHTTP's codes (12000..12999) are in its own module's message table.
  HMODULE module = nullptr;
  if (code >= 12000 && code < 13000) {
    module = GetModuleHandleW(L"winhttp.dll");
    if (module) flags |= FORMAT_MESSAGE_FROM_HMODULE;
  }
  DWORD n = FormatMessageW(flags, module, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text;
  if (n > 0 && buffer) text = narrow(std::wstring_view(buffer, n));
  if (buffer) LocalFree(buffer);
  while (!text.empty() && std::string_view(" \t\r\n").find(text.back()) != std::string_view::npos) text.pop_back();
  if (text.empty()) text = known_http_error(code);
  if (text.empty()) text = "error " + std::to_string(code);
  return text;
}

Result<std::string> http_get(const std::string& url, size_t limit, double deadline_secs) {
  Deadline deadline(deadline_secs);
  Result<UrlParts> parts = parse_url(url);
  if (!parts) return Error{parts.error()};
  // System errors name the address they came from; past the deadline, the
  // error is a time-out whatever the step said.
  auto failed = [&] {
    DWORD code = GetLastError();
    if (deadline.passed()) code = ERROR_WINHTTP_TIMEOUT;
    return fail(error_text(code) + ": " + url);
  };
  std::wstring agent = widen("Tavlin/" + std::string(program_version()));
  HttpHandle session(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                 WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) {
    // NOTE: Windows before 8.1 (and some Wine versions) know no automatic
    // proxy; the default proxy setting is the next best.
    session.reset(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                              WINHTTP_NO_PROXY_BYPASS, 0));
  }
  if (!session) return failed();
  limit_steps(session.get(), deadline);
  HttpHandle connection(WinHttpConnect(session.get(), widen(parts->host).c_str(), parts->port, 0));
  if (!connection) return failed();
  HttpHandle request(WinHttpOpenRequest(connection.get(), L"GET", widen(parts->path).c_str(), nullptr,
                                        WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                        parts->https ? WINHTTP_FLAG_SECURE : 0));
  if (!request) return failed();
  limit_steps(request.get(), deadline);
  if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0)) {
    return failed();
  }
  // The headers as a whole, too, come within what is left.
  DWORD headers_ms = deadline.limit(kReceiveMs);
  WinHttpSetOption(request.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headers_ms, sizeof headers_ms);
  if (!WinHttpReceiveResponse(request.get(), nullptr)) return failed();
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    return failed();
  }
  if (status != 200) return fail("HTTP " + std::to_string(status) + ": " + url);
  std::string body;
  std::string chunk(65536, '\0');
  for (;;) {
    if (deadline.passed()) return failed();
    DWORD receive_ms = deadline.limit(kReceiveMs);
    WinHttpSetOption(request.get(), WINHTTP_OPTION_RECEIVE_TIMEOUT, &receive_ms, sizeof receive_ms);
    // NOTE: Wine's WinHttpReadData waits until it can fill the whole buffer;
    // asking for no more than has arrived lets the deadline be looked at
    // between the reads of a slow server.
    DWORD available = 0;
    if (!WinHttpQueryDataAvailable(request.get(), &available)) return failed();
    if (available == 0) return body;
    DWORD read = 0;
    if (!WinHttpReadData(request.get(), chunk.data(), std::min(available, DWORD(chunk.size())), &read)) {
      return failed();
    }
    if (read == 0) return body;
    body.append(chunk.data(), read);
    if (body.size() > limit) return fail("too big: " + url);
  }
}

}  // namespace tavlin
