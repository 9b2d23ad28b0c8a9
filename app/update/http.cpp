#include "app/update/http.h"

#include "app/win32.h"  // first: winhttp.h needs the Windows types

#include <winhttp.h>

#include <string_view>

#include "app/build_settings.h"
#include "app/logic/update/update.h"

namespace tavlin {

namespace {

// Closed in the reverse order of opening: request, connection, session.
using HttpHandle = Unique<HINTERNET, &WinHttpCloseHandle>;

Error last_error() { return Error{error_text(GetLastError())}; }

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
  if (text.empty()) text = "error " + std::to_string(code);
  return text;
}

Result<std::string> http_get(const std::string& url, size_t limit) {
  Result<UrlParts> parts = parse_url(url);
  if (!parts) return Error{parts.error()};
  std::wstring agent = widen("Tavlin/" + std::string(program_version()));
  HttpHandle session(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                 WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) {
    // NOTE: Windows before 8.1 (and some Wine versions) know no automatic
    // proxy; the default proxy setting is the next best.
    session.reset(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                              WINHTTP_NO_PROXY_BYPASS, 0));
  }
  if (!session) return last_error();
  WinHttpSetTimeouts(session.get(), 10000, 10000, 15000, 30000);
  HttpHandle connection(WinHttpConnect(session.get(), widen(parts->host).c_str(), parts->port, 0));
  if (!connection) return last_error();
  HttpHandle request(WinHttpOpenRequest(connection.get(), L"GET", widen(parts->path).c_str(), nullptr,
                                        WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                        parts->https ? WINHTTP_FLAG_SECURE : 0));
  if (!request) return last_error();
  if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0)) {
    return last_error();
  }
  if (!WinHttpReceiveResponse(request.get(), nullptr)) return last_error();
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    return last_error();
  }
  if (status != 200) return fail("HTTP " + std::to_string(status) + ": " + url);
  std::string body;
  std::string chunk(65536, '\0');
  for (;;) {
    DWORD read = 0;
    if (!WinHttpReadData(request.get(), chunk.data(), DWORD(chunk.size()), &read)) return last_error();
    if (read == 0) return body;
    body.append(chunk.data(), read);
    if (body.size() > limit) return fail("too big: " + url);
  }
}

}  // namespace tavlin
