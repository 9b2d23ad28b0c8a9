#pragma once
// The crash path: one record in crash.log for every fatal error, on any thread.

namespace tavlin {

// Routes fatal checks, unhandled exceptions and std::terminate to crash_hook.
void install_crash_hook();

// Writes one crash record for the failure and returns; the caller ends the process.
void crash_hook(const char* failure);

}  // namespace tavlin
