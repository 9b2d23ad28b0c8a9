#pragma once
// The update over plain data: the offer read from latest.json, the version
// comparison, URLs, the signed bytes, the one message a worker sends over its
// channel, what the UI thread does with that message, and the swap of the
// executables. The network, the crypto and the threads are in app/update.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "core/base/result.h"
#include "core/json/json.h"
#include "core/record/settings.h"

namespace tavlin {

// latest.json is a few lines of text; anything larger is refused.
inline constexpr size_t kLatestJsonLimit = 256 * 1024;
// The largest executable a download may bring.
inline constexpr size_t kDownloadLimit = 0x4000000;  // 64 MiB
// The whole of each request, however slowly the server answers: a few
// seconds for latest.json, minutes for the executable.
inline constexpr double kLatestJsonDeadlineSecs = 20.0;
inline constexpr double kDownloadDeadlineSecs = 600.0;
// Release notes shown in the bubble are cut to this many characters.
inline constexpr size_t kNotesLimit = 300;

// ---- the offer ----------------------------------------------------------------

struct UpdateInfo {
  std::string version;  // the offered version, e.g. "0.4.2"
  std::string exe;      // an absolute URL (with "://") or a path below the base URL
  std::string sig;      // the signature, hexadecimal: r then s, 32 bytes each
  std::string notes;    // release notes; empty when missing or not a string
};

struct UpdateAvailable {
  UpdateInfo info;
};
struct UpdateUpToDate {};
struct UpdateFailed {
  std::string text;
};
// The download worker's answer: the written exe.new file, or an error text.
struct UpdateDownloaded {
  Result<std::filesystem::path> file = Error{};
};

// The one message a worker sends.
using UpdateMsg = std::variant<UpdateAvailable, UpdateUpToDate, UpdateFailed, UpdateDownloaded>;

// An offered version is shown in the bubble and signed as text, so it is
// taken only as one to four numbers of at most six digits joined by dots.
inline constexpr size_t kVersionNumbers = 4;
inline constexpr size_t kVersionDigits = 6;

// The one to four numbers of a version: split at "." and "-" into at most
// four parts, the fourth keeping the rest; a part that is not an unsigned
// decimal number (an optional leading "+") counts as 0.
std::vector<std::string_view> version_parts(std::string_view text);
std::vector<uint64_t> parse_version(std::string_view text);
// True when offered is a later version than own: number by number from the
// first, a number left out counting as 0 (0.4 is 0.4.0).
bool version_newer(std::string_view offered, std::string_view own);
bool well_formed_version(std::string_view text);

// The string member key of an object; "latest.json: no {key}" otherwise.
Result<std::string> json_string_field(const json::Value& value, std::string_view key);

// What a fetched latest.json says against the program's own version.
UpdateMsg read_latest_json(std::string_view body, std::string_view own_version);

// Text from outside made fit to show: each byte that is not part of a valid
// UTF-8 character and each control character (line feeds kept when
// keep_lines) becomes U+FFFD, and the text is cut to max_chars characters
// with an ellipsis.
std::string readable_text(std::string_view bytes, size_t max_chars, bool keep_lines);
// The longest reason an update message gives, and the longest part of what
// the server sent that it quotes.
inline constexpr size_t kReasonChars = 300;
inline constexpr size_t kQuoteChars = 40;

// ---- addresses ------------------------------------------------------------------

// The update base URL: the environment's value when set, else the built-in
// default; always ending with "/".
std::string update_base_url(const std::optional<std::string>& environment, std::string_view fallback);

struct UrlParts {
  bool https = true;
  std::string host;
  uint16_t port = 443;
  std::string path = "/";  // query included
};

// "http://host:port/path" taken apart; "bad URL: {url}" for anything else.
// Only lower-case "http" and "https"; a host in brackets (IPv6) is not read.
Result<UrlParts> parse_url(std::string_view url);

// Where the new executable is: the offer's exe when it is a full URL, else
// below the base URL.
std::string download_url(const UpdateInfo& info, std::string_view base_url);

// ---- the signature --------------------------------------------------------------

// Pairs of hexadecimal digits, white space trimmed from both ends; none for an
// odd length or a pair that is not a number in base 16.
std::optional<std::vector<uint8_t>> hex_to_bytes(std::string_view text);

// The offer's signature: exactly 64 bytes, r then s; none for anything else.
inline constexpr size_t kSignatureBytes = 64;
std::optional<std::vector<uint8_t>> signature_from_hex(std::string_view text);

// What the update server signs: "{prefix} {version}\n" and the executable.
std::vector<uint8_t> signed_bytes(std::string_view prefix, std::string_view version, std::string_view body);

// ---- the channel ------------------------------------------------------------------

// Carries one UpdateMsg from a worker thread to the UI thread, which polls it
// and never waits. Either end may go first.
class UpdateSender;
class UpdateReceiver;
std::pair<UpdateSender, UpdateReceiver> update_channel();

struct UpdateSlot;

class UpdateSender {
 public:
  UpdateSender(UpdateSender&&) noexcept = default;
  UpdateSender& operator=(UpdateSender&&) noexcept;
  ~UpdateSender();
  // False when the receiving end is gone; the message is dropped then.
  bool send(UpdateMsg message);

 private:
  friend std::pair<UpdateSender, UpdateReceiver> update_channel();
  explicit UpdateSender(std::shared_ptr<UpdateSlot> slot) : slot_(std::move(slot)) {}
  void close();
  std::shared_ptr<UpdateSlot> slot_;
};

class UpdateReceiver {
 public:
  UpdateReceiver(UpdateReceiver&&) noexcept = default;
  UpdateReceiver& operator=(UpdateReceiver&&) noexcept;
  ~UpdateReceiver();

  struct Poll {
    std::optional<UpdateMsg> message;
    bool closed = false;  // the worker ended without a message
  };
  Poll try_receive();

 private:
  friend std::pair<UpdateSender, UpdateReceiver> update_channel();
  explicit UpdateReceiver(std::shared_ptr<UpdateSlot> slot) : slot_(std::move(slot)) {}
  void close();
  std::shared_ptr<UpdateSlot> slot_;
};

// ---- the UI thread's answer ---------------------------------------------------------

struct UpdateReaction {
  std::optional<std::string> message;  // for the user, in the language in use
  std::optional<double> next_check;    // seconds since start
  std::optional<UpdateInfo> offer;     // kept as the update offer
  bool carry_offer = false;            // a messenger carries the update bubble
  std::optional<std::filesystem::path> swap_in;  // a verified exe.new to put in place
};

// What the UI thread does with a worker's message. manual: the check was
// asked for by the user; bubble_pending: another speech bubble waits.
UpdateReaction react_to_update(const UpdateMsg& message, bool manual, bool bubble_pending, double now,
                               Lang lang, std::string_view own_version);

// ---- the swap ---------------------------------------------------------------------

// What an update leaves beside the program, each deleted at every start: the
// replaced program, the verified download, and a download still being written.
inline constexpr std::string_view kOldExe = "exe.old";
inline constexpr std::string_view kNewExe = "exe.new";
inline constexpr std::string_view kPartialExe = "exe.new.tmp";

// The file operations of the swap, so that each can fail in a test.
struct SwapFiles {
  std::function<void(const std::filesystem::path&)> remove;  // errors ignored
  std::function<std::error_code(const std::filesystem::path&, const std::filesystem::path&)> rename;
};
SwapFiles real_swap_files();

// Puts the downloaded exe.new in place of the running program, which becomes
// exe.old; when the second step fails the old program is put back. The error
// names the path and the reason, and says where the old program is when it
// could not be put back.
Status swap_executables(const std::filesystem::path& exe, const std::filesystem::path& downloaded,
                        const SwapFiles& files);

// The command line of the program started after a swap.
std::wstring restart_command_line(const std::wstring& exe, uint32_t old_pid);

}  // namespace tavlin
