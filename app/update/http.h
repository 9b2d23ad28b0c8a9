#pragma once
// One GET request over WinHTTP: the whole body of a URL, or an English text
// saying why not. Runs only on the update worker threads.

#include <cstddef>
#include <string>

#include "core/base/result.h"

namespace tavlin {

// Accepts only status 200 and bodies of at most limit bytes ("too big: {url}"
// beyond); time limits: resolve and connect 10 s, send 15 s, receive 30 s,
// and deadline_secs for the whole request, after which it fails with the
// system's time-out text. A system error's text is followed by ": {url}".
Result<std::string> http_get(const std::string& url, size_t limit, double deadline_secs);

// The system's text for an error code, from winhttp.dll's own messages for
// its codes; "error N" when none is found.
std::string error_text(unsigned long code);

}  // namespace tavlin
