#include "app/update/updater.h"

#include "app/win32.h"  // first: bcrypt.h needs the Windows types

#include <bcrypt.h>

#include <filesystem>
#include <thread>

#include "app/app.h"
#include "app/breaks/breaks.h"
#include "app/build_settings.h"
#include "app/logic/breaks/bubble.h"
#include "app/logic/startup.h"
#include "app/logic/update/update.h"
#include "app/platform.h"
#include "app/update/http.h"
#include "core/base/path.h"
#include "core/base/result.h"
#include "core/text/text.h"

namespace tavlin {

namespace {

constexpr double kCheckInterval = 43200.0;  // twelve hours

std::string base_url() { return update_base_url(env_var("TAVLIN_UPDATE_URL"), default_update_url()); }

// ---- the workers: they own copies of every text and touch nothing of App ----

void check_for_update(UpdateSender sender, std::string base, std::string version) {
  // The file name is appended as it is, so base has to end with a slash.
  Result<std::string> body = http_get(base + "latest.json", kLatestJsonLimit, kLatestJsonDeadlineSecs);
  if (!body) {
    sender.send(UpdateFailed{body.error()});
    return;
  }
  sender.send(read_latest_json(*body, version));
}

using AlgorithmHandle = Unique<BCRYPT_ALG_HANDLE, [](BCRYPT_ALG_HANDLE h) { BCryptCloseAlgorithmProvider(h, 0); }>;
using KeyHandle = Unique<BCRYPT_KEY_HANDLE, &BCryptDestroyKey>;

// Any status but zero gives an empty handle, which the callers test for.
AlgorithmHandle open_crypto_provider(const wchar_t* algorithm) {
  BCRYPT_ALG_HANDLE h = nullptr;
  if (BCryptOpenAlgorithmProvider(&h, algorithm, nullptr, 0) != 0) return AlgorithmHandle();
  return AlgorithmHandle(h);
}

// True only when the signature over data holds for the key; every failure on
// the way (no provider, a key that does not import, no digest) is false.
bool signature_holds(const std::vector<uint8_t>& data, std::vector<uint8_t> key, std::vector<uint8_t> sig) {
  // download_update passes an empty key when the key's hex text does not decode, and that ends
  // here as a refusal.
  if (key.empty()) return false;
  AlgorithmHandle ecdsa = open_crypto_provider(BCRYPT_ECDSA_P256_ALGORITHM);
  if (!ecdsa) return false;
  BCRYPT_KEY_HANDLE raw_key = nullptr;
  if (BCryptImportKeyPair(ecdsa.get(), nullptr, BCRYPT_ECCPUBLIC_BLOB, &raw_key, key.data(), ULONG(key.size()), 0) !=
      0) {
    return false;
  }
  // Declared after its provider, so it is destroyed before the provider is closed.
  KeyHandle imported(raw_key);
  // A SHA-256 digest is 32 bytes long; the signature is checked against this digest, not against
  // the data itself.
  UCHAR digest[32] = {};
  AlgorithmHandle sha = open_crypto_provider(BCRYPT_SHA256_ALGORITHM);
  if (!sha) return false;
  // BCryptHash takes a non-const pointer for its input but just reads it, hence the cast.
  if (BCryptHash(sha.get(), nullptr, 0, const_cast<PUCHAR>(data.data()), ULONG(data.size()), digest, 32) != 0) {
    return false;
  }
  // Exactly success: any other status, warnings included, refuses the file.
  NTSTATUS status = BCryptVerifySignature(imported.get(), nullptr, digest, 32, sig.data(), ULONG(sig.size()), 0);
  return status == 0;
}

// Writes the verified program beside the running one: to a temporary name,
// flushed, then renamed; nothing is left behind on failure.
Result<std::filesystem::path> write_download(const std::string& body) {
  auto exe = exe_path();
  if (!exe) return fail("the program's own path cannot be read");
  std::filesystem::path target = exe_sibling(*exe, kNewExe);
  // Both names are in the program's own folder, so the final move is a rename and not a copy
  // between volumes.
  std::filesystem::path temp = exe_sibling(*exe, kPartialExe);
  // Names the file that could not be written or put in place.
  auto failed = [&](DWORD code, const std::filesystem::path& file) {
    // The file is opened without sharing, so it must be closed before this runs, or the delete
    // would fail.
    DeleteFileW(temp.c_str());
    return fail(path_to_utf8(file) + ": " + error_text(code));
  };
  UniqueHandle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    // INVALID_HANDLE_VALUE is no open file, so the wrapper must give it up rather than close it.
    file.release();
    return failed(GetLastError(), temp);
  }
  size_t done = 0;
  while (done < body.size()) {
    DWORD wrote = 0;
    // Writes at most 1 MiB at a time: a body of 2.5 MiB takes three writes if each one is
    // complete. A write that reports success but zero bytes counts as a failure, since the loop
    // would otherwise not end.
    DWORD chunk = DWORD(std::min<size_t>(body.size() - done, 1 << 20));
    if (!WriteFile(file.get(), body.data() + done, chunk, &wrote, nullptr) || wrote == 0) {
      // Read before the file is closed, because closing may change the last error.
      DWORD code = GetLastError();
      file.reset();
      return failed(code, temp);
    }
    done += wrote;
  }
  // Flushed before the rename, so that the final name does not come to stand for data still
  // waiting in the cache.
  if (!FlushFileBuffers(file.get())) {
    DWORD code = GetLastError();
    file.reset();
    return failed(code, temp);
  }
  // An open handle without sharing would block the move.
  file.reset();
  // Replaces a file left from an earlier download and returns once the move has reached the disk.
  if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return failed(GetLastError(), target);
  }
  return target;
}

// The parameters are values because the thread outlives the call that starts it. The body stays in
// memory until its signature has been checked, so a refused download is not written to disk.
void download_update(UpdateSender sender, UpdateInfo info, std::string base, std::string prefix,
                     std::string key_hex) {
  auto answer = [&]() -> Result<std::filesystem::path> {
    Result<std::string> body = http_get(download_url(info, base), kDownloadLimit, kDownloadDeadlineSecs);
    if (!body) return Error{body.error()};
    // The check covers the prefix and the offered version along with the body, not the body alone.
    std::vector<uint8_t> data = signed_bytes(prefix, info.version, *body);
    std::optional<std::vector<uint8_t>> sig = signature_from_hex(info.sig);
    if (!sig) return fail("bad signature");
    if (!signature_holds(data, hex_to_bytes(key_hex).value_or(std::vector<uint8_t>{}), std::move(*sig))) {
      return fail("unsigned");
    }
    return write_download(*body);
  };
  // A failed download also arrives as UpdateDownloaded, with the error in place of the path;
  // UpdateFailed comes from the check.
  sender.send(UpdateDownloaded{answer()});
}

// Needs app.update_offer to be set and no worker to be out; the callers see to both. The thread
// gets its own copy of the offer, so later changes in App do not reach it.
void start_download(App& app) {
  auto [sender, receiver] = update_channel();
  std::thread(download_update, std::move(sender), *app.update_offer, base_url(), std::string(update_sign_prefix()),
              std::string(update_public_key()))
      .detach();
  app.update_receiver = std::move(receiver);
  app.download_wanted = false;
  trace(secs_since_start(), "update download of " + app.update_offer->version + " started");
}

// Puts the verified download in place, starts it and ends this process.
void swap_and_restart(App& app, const std::filesystem::path& downloaded) {
  auto failed = [&](const std::string& reason) {
    add_message(app.pending_message, fill(tr(app.language, "update.failed"), {{"{e}", reason}}));
    trace(secs_since_start(), "update failed: " + reason);
  };
  auto exe = exe_path();
  if (!exe) return failed("the program's own path cannot be read");
  if (Status st = swap_executables(*exe, downloaded, real_swap_files()); !st) return failed(st.error());
  std::wstring command = restart_command_line(exe->wstring(), GetCurrentProcessId());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(exe->c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    // The new program stays in place and runs at the next start.
    return failed(path_to_utf8(*exe) + ": " + error_text(GetLastError()));
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  trace(secs_since_start(), "update in place; the new program starts");
  save_now(app);
  DestroyWindow(app.host);
  app.host = nullptr;
}

// Goes by position, so the cases must follow the order of the alternatives in UpdateMsg.
const char* message_name(const UpdateMsg& m) {
  switch (m.index()) {
    case 0: return "offer";
    case 1: return "up to date";
    case 2: return "failed";
    default: return "downloaded";
  }
}

}  // namespace

void start_update_check(App& app, bool manual) {
  // Set before the test for a running worker, so a request made meanwhile also moves the next
  // automatic check to twelve hours from now.
  app.next_update_check = secs_since_start() + kCheckInterval;
  if (app.update_receiver) {
    // The running check answers; it is reported as a manual one if asked.
    app.manual_check = app.manual_check || manual;
    return;
  }
  auto [sender, receiver] = update_channel();
  std::thread(check_for_update, std::move(sender), base_url(), std::string(program_version())).detach();
  app.update_receiver = std::move(receiver);
  app.manual_check = manual;
}

void poll_update(App& app, double now) {
  if (!app.update_receiver) {
    if (app.download_wanted && app.update_offer) {
      start_download(app);
    } else if (now >= app.next_update_check) {
      start_update_check(app, false);
    }
    return;
  }
  UpdateReceiver::Poll poll = app.update_receiver->try_receive();
  if (!poll.message) {
    if (poll.closed) app.update_receiver.reset();
    return;
  }
  app.update_receiver.reset();
  bool manual = std::exchange(app.manual_check, false);
  UpdateReaction r = react_to_update(*poll.message, manual, app.bubble.has_value(), now, app.language,
                                     program_version());
  std::string line = std::string("update ") + message_name(*poll.message);
  if (auto* f = std::get_if<UpdateFailed>(&*poll.message)) line += ": " + f->text;
  if (auto* d = std::get_if<UpdateDownloaded>(&*poll.message); d && !d->file) line += ": " + d->file.error();
  if (r.offer) line += " " + r.offer->version;
  trace(now, line);
  if (r.message) add_message(app.pending_message, *r.message);
  if (r.next_check) app.next_update_check = *r.next_check;
  if (r.offer) app.update_offer = std::move(r.offer);
  if (r.carry_offer) choose_messenger(app, BubbleSubject{BubbleKind::Update}, now);
  if (r.swap_in) return swap_and_restart(app, *r.swap_in);
  // Accepted while the check still ran: the download starts now.
  if (app.download_wanted && app.update_offer) start_download(app);
}

void set_next_update_check(App& app, double at) { app.next_update_check = at; }

// With a worker still out, the wish is just noted; poll_update starts the download once that
// worker is done.
void start_update_download(App& app) {
  if (!app.update_offer) return;
  if (app.update_receiver) {
    app.download_wanted = true;
    return;
  }
  start_download(app);
}

UpdateOfferText update_offer_text(const App& app) {
  if (!app.update_offer) return {};
  return {app.update_offer->version, app.update_offer->notes};
}

}  // namespace tavlin
