#include "app/logic/update/update.h"

#include <algorithm>
#include <mutex>

#include "app/logic/startup.h"
#include "core/base/path.h"
#include "core/text/text.h"

namespace tavlin {

// ---- versions -------------------------------------------------------------------

std::vector<std::string_view> version_parts(std::string_view text) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < kVersionNumbers) {
    size_t cut = text.find_first_of(".-");
    if (cut == std::string_view::npos) break;
    parts.push_back(text.substr(0, cut));
    text.remove_prefix(cut + 1);
  }
  parts.push_back(text);
  return parts;
}

namespace {

// An unsigned decimal with an optional leading "+"; none for anything else.
template <class U>
std::optional<U> read_unsigned(std::string_view text, U limit) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Tested after the sign is gone, so a lone "+" is none as well.
  if (text.empty()) return std::nullopt;
  U value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    U digit = U(c - '0');
    // Tests before multiplying, so value never wraps. With limit 65535 and value 6553, a 5 passes
    // because 65530 / 10 is 6553, while a 6 fails because 65529 / 10 is 6552. The limit must be at
    // least 9, or limit - digit would wrap.
    if (value > (limit - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::vector<uint64_t> parse_version(std::string_view text) {
  std::vector<uint64_t> numbers;
  for (std::string_view part : version_parts(text)) {
    // An unreadable part becomes 0 instead of being skipped, which keeps later numbers in their
    // places: "v1.2" gives 0, 2.
    numbers.push_back(read_unsigned<uint64_t>(part, UINT64_MAX).value_or(0));
  }
  return numbers;
}

bool version_newer(std::string_view offered, std::string_view own) {
  std::vector<uint64_t> a = parse_version(offered), b = parse_version(own);
  // A number left out counts as 0: 0.4.1.0 is 0.4.1, not an update to it.
  const size_t n = std::max(a.size(), b.size());
  a.resize(n, 0);
  b.resize(n, 0);
  return b < a;
}

bool well_formed_version(std::string_view text) {
  size_t numbers = 0, digits = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      // Leading zeros count as digits too. Six digits also keep each number far below the overflow
      // that parse_version would read as 0.
      if (++digits > kVersionDigits) return false;
      continue;
    }
    // numbers counts the dots passed. A dot with no digit before it is refused, and so is the
    // fourth dot, since it would begin a fifth number.
    if (c != '.' || digits == 0 || ++numbers == kVersionNumbers) return false;
    digits = 0;
  }
  // Refuses an empty text and one that ends in a dot.
  return digits > 0;
}

// ---- text from outside ---------------------------------------------------------------

namespace {

// The length of the valid UTF-8 character at the start of b; 0 when there is none.
size_t utf8_char_length(std::string_view b) {
  // Past the end this reads 0, which lies in no tail range, so a character cut short fails without
  // separate length checks. An empty b would count as a one-byte character; readable_text calls
  // this only while bytes remain.
  auto byte = [&](size_t i) { return i < b.size() ? uint8_t(b[i]) : uint8_t(0); };
  auto tail = [&](size_t i, uint8_t lo = 0x80, uint8_t hi = 0xBF) { return byte(i) >= lo && byte(i) <= hi; };
  uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) return tail(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    // No overlong forms, no surrogates.
    uint8_t lo = lead == 0xE0 ? 0xA0 : 0x80, hi = lead == 0xED ? 0x9F : 0xBF;
    return tail(1, lo, hi) && tail(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // No overlong forms, nothing past U+10FFFF.
    uint8_t lo = lead == 0xF0 ? 0x90 : 0x80, hi = lead == 0xF4 ? 0x8F : 0xBF;
    return tail(1, lo, hi) && tail(2) && tail(3) ? 4 : 0;
  }
  return 0;
}

bool control_char(std::string_view ch, bool keep_lines) {
  uint8_t b0 = uint8_t(ch[0]);
  // keep_lines spares the line feed alone; tabs and carriage returns are still controls. ch must
  // not be empty.
  if (ch.size() == 1) return (b0 < 0x20 && !(keep_lines && b0 == '\n')) || b0 == 0x7F;
  return ch.size() == 2 && b0 == 0xC2 && uint8_t(ch[1]) < 0xA0;  // U+0080..U+009F
}

}  // namespace

std::string readable_text(std::string_view bytes, size_t max_chars, bool keep_lines) {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
  std::string out;
  size_t chars = 0;
  while (!bytes.empty()) {
    // Checked only while bytes remain, so a text of exactly max_chars characters gets no ellipsis.
    // A replacement counts as one character.
    if (chars++ == max_chars) return out + "\u2026";
    size_t n = utf8_char_length(bytes);
    // An invalid start uses up one byte, so the loop always advances and tries again at the next
    // byte: E2 82 becomes two U+FFFD.
    std::string_view ch = bytes.substr(0, std::max<size_t>(n, 1));
    out += n == 0 || control_char(ch, keep_lines) ? kReplacement : ch;
    bytes.remove_prefix(ch.size());
  }
  return out;
}

// ---- latest.json ---------------------------------------------------------------------

Result<std::string> json_string_field(const json::Value& value, std::string_view key) {
  // The kind is tested before find, so an array or a number gives the same error as an object
  // without the key.
  const json::Value* member = value.kind == json::Kind::Object ? value.find(key) : nullptr;
  if (!member || member->kind != json::Kind::String) return fail("latest.json: no " + std::string(key));
  return member->text;
}

UpdateMsg read_latest_json(std::string_view body, std::string_view own_version) {
  Result<json::Value> doc = json::parse(body);
  // The parser's error can quote raw bytes of the body. They stay as they are here and are made
  // readable in react_to_update.
  if (!doc) return UpdateFailed{"latest.json: " + doc.error()};
  UpdateInfo info;
  // The three required members, read in this order; the first one missing or not a string names
  // the failure.
  for (auto [key, field] : {std::pair{"version", &info.version}, {"exe", &info.exe}, {"sig", &info.sig}}) {
    Result<std::string> text = json_string_field(*doc, key);
    if (!text) return UpdateFailed{text.error()};
    *field = std::move(*text);
  }
  if (!well_formed_version(info.version)) {
    // The refused version is quoted without line feeds, so it cannot start a line of its own in
    // the message.
    return UpdateFailed{"latest.json: bad version \"" + readable_text(info.version, kQuoteChars, false) + "\""};
  }
  // find needs no check of the kind here: the loop above succeeds only when doc is an object.
  // Notes of another type are ignored and do not fail the offer.
  if (const json::Value* notes = doc->find("notes"); notes && notes->kind == json::Kind::String) {
    info.notes = readable_text(notes->text, kNotesLimit, true);
  }
  if (version_newer(info.version, own_version)) return UpdateAvailable{std::move(info)};
  return UpdateUpToDate{};
}

// ---- addresses --------------------------------------------------------------------------

std::string update_base_url(const std::optional<std::string>& environment, std::string_view fallback) {
  // The fallback stands in only for an unset variable. One that is set but empty becomes "/",
  // which parse_url refuses.
  std::string url = environment ? *environment : std::string(fallback);
  if (url.empty() || url.back() != '/') url += '/';
  return url;
}

Result<UrlParts> parse_url(std::string_view url) {
  auto bad = [&] { return fail("bad URL: " + std::string(url)); };
  size_t scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return bad();
  std::string_view scheme = url.substr(0, scheme_end);
  UrlParts parts;
  if (scheme == "https") {
    parts.https = true;
    parts.port = 443;
  } else if (scheme == "http") {
    parts.https = false;
    parts.port = 80;
  } else {
    return bad();
  }
  std::string_view rest = url.substr(scheme_end + 3);
  size_t slash = rest.find('/');
  std::string_view host = rest.substr(0, slash);
  parts.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  // The port follows the last colon, so "host::" leaves an empty port and is refused.
  if (size_t colon = host.rfind(':'); colon != std::string_view::npos) {
    // The limit makes the narrowing to 16 bits below lossless. A colon with no number after it is
    // an error and does not mean the default port.
    auto port = read_unsigned<uint32_t>(host.substr(colon + 1), 65535u);
    if (!port) return bad();
    parts.port = uint16_t(*port);
    host = host.substr(0, colon);
  }
  parts.host = std::string(host);
  return parts;
}

std::string download_url(const UpdateInfo& info, std::string_view base_url) {
  if (info.exe.find("://") != std::string::npos) return info.exe;
  // Plain joining, so base_url must already end with "/", as update_base_url leaves it.
  return std::string(base_url) + info.exe;
}

// ---- the signature ----------------------------------------------------------------------

std::optional<std::vector<uint8_t>> hex_to_bytes(std::string_view text) {
  constexpr std::string_view kBlank = " \t\r\n\f\v";
  size_t first = text.find_first_not_of(kBlank);
  // Blank text is a valid empty list, not none; signature_from_hex refuses it by its size.
  if (first == std::string_view::npos) return std::vector<uint8_t>{};
  text = text.substr(first, text.find_last_not_of(kBlank) - first + 1);
  if (text.size() % 2 != 0) return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    // A plus sign counts as 0 in the first place of a pair only; "7+" is refused because digit
    // does not know the sign.
    int hi = text[i] == '+' ? 0 : digit(text[i]);  // "+7" reads as 7
    int lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes.push_back(uint8_t(hi * 16 + lo));
  }
  return bytes;
}

std::optional<std::vector<uint8_t>> signature_from_hex(std::string_view text) {
  std::optional<std::vector<uint8_t>> bytes = hex_to_bytes(text);
  if (!bytes || bytes->size() != kSignatureBytes) return std::nullopt;
  return bytes;
}

std::vector<uint8_t> signed_bytes(std::string_view prefix, std::string_view version, std::string_view body) {
  // A version accepted by read_latest_json holds no line feed, so the one written here marks where
  // the version ends and the executable begins.
  std::string head = std::string(prefix) + " " + std::string(version) + "\n";
  std::vector<uint8_t> data(head.begin(), head.end());
  data.insert(data.end(), body.begin(), body.end());
  return data;
}

// ---- the channel --------------------------------------------------------------------------

struct UpdateSlot {
  // Guards the three fields below, which both ends reach from their own threads.
  std::mutex mutex;
  // Holds one message at most; a second send before a poll replaces the first.
  std::optional<UpdateMsg> message;
  bool sender_open = true;
  bool receiver_open = true;
};

std::pair<UpdateSender, UpdateReceiver> update_channel() {
  // Both ends own the slot, so it lives until the later of them is gone.
  auto slot = std::make_shared<UpdateSlot>();
  return {UpdateSender(slot), UpdateReceiver(slot)};
}

void UpdateSender::close() {
  // An end that was moved from holds no slot, so destroying it does not close the channel for its
  // successor.
  if (!slot_) return;
  std::lock_guard lock(slot_->mutex);
  slot_->sender_open = false;
}

UpdateSender& UpdateSender::operator=(UpdateSender&& other) noexcept {
  if (this != &other) {
    // Ends the old channel first, so its receiver learns that nothing more will come. The lock is
    // released before slot_ is replaced, which may free the mutex.
    close();
    slot_ = std::move(other.slot_);
  }
  return *this;
}

UpdateSender::~UpdateSender() { close(); }

bool UpdateSender::send(UpdateMsg message) {
  if (!slot_) return false;
  std::lock_guard lock(slot_->mutex);
  // Tested and stored under one lock, so the receiver cannot close in between. True means stored,
  // not read: the receiver may still go away without polling.
  if (!slot_->receiver_open) return false;
  slot_->message = std::move(message);
  return true;
}

void UpdateReceiver::close() {
  if (!slot_) return;
  std::lock_guard lock(slot_->mutex);
  slot_->receiver_open = false;
}

UpdateReceiver& UpdateReceiver::operator=(UpdateReceiver&& other) noexcept {
  if (this != &other) {
    close();
    slot_ = std::move(other.slot_);
  }
  return *this;
}

UpdateReceiver::~UpdateReceiver() { close(); }

UpdateReceiver::Poll UpdateReceiver::try_receive() {
  Poll poll;
  if (!slot_) {
    poll.closed = true;
    return poll;
  }
  std::lock_guard lock(slot_->mutex);
  // A waiting message comes before the closed flag, so one sent just before the worker ended is
  // delivered first and the next poll reports closed.
  if (slot_->message) {
    poll.message = std::move(slot_->message);
    // Moving out of an optional leaves it engaged; without the reset the next poll would deliver
    // an emptied message.
    slot_->message.reset();
  } else {
    poll.closed = !slot_->sender_open;
  }
  return poll;
}

// ---- the UI thread's answer -------------------------------------------------------------------

UpdateReaction react_to_update(const UpdateMsg& message, bool manual, bool bubble_pending, double now,
                               Lang lang, std::string_view own_version) {
  UpdateReaction out;
  // Reasons quote what the server sent: a URL, JSON, a file name.
  auto failed = [&](std::string_view reason) {
    return fill(tr(lang, "update.failed"), {{"{e}", readable_text(reason, kReasonChars, true)}});
  };
  if (std::holds_alternative<UpdateUpToDate>(message)) {
    // An automatic check that finds nothing leaves the whole reaction empty.
    if (manual) out.message = fill(tr(lang, "update.none"), {{"{v}", own_version}});
  } else if (auto* f = std::get_if<UpdateFailed>(&message)) {
    if (manual) {
      out.message = failed(f->text);
    } else {
      // An automatic failure stays silent and asks for another check in an hour.
      out.next_check = now + 3600.0;
    }
  } else if (auto* a = std::get_if<UpdateAvailable>(&message)) {
    out.offer = a->info;
    if (manual || !bubble_pending) {
      out.carry_offer = true;
    } else {
      // The offer is kept, but another bubble goes first; the next check is due in ten minutes, so
      // now = 1000 gives 1600.
      out.next_check = now + 600.0;
    }
  } else if (auto* d = std::get_if<UpdateDownloaded>(&message)) {
    if (d->file) {
      out.swap_in = *d->file;
    } else {
      const std::string& e = d->file.error();
      // "unsigned" is a marker with a translated text of its own; other errors are shown as they
      // came. Download errors are shown whether or not the check was manual.
      out.message = failed(e == "unsigned" ? tr(lang, "update.unsigned") : std::string_view(e));
    }
  }
  return out;
}

// ---- the swap -----------------------------------------------------------------------------------

SwapFiles real_swap_files() {
  return SwapFiles{
      [](const std::filesystem::path& p) {
        // The error_code overloads report failure without throwing, which swap_executables relies
        // on to reach its rollback.
        std::error_code ec;
        std::filesystem::remove(p, ec);
      },
      [](const std::filesystem::path& from, const std::filesystem::path& to) {
        std::error_code ec;
        std::filesystem::rename(from, to, ec);
        return ec;
      },
  };
}

Status swap_executables(const std::filesystem::path& exe, const std::filesystem::path& downloaded,
                        const SwapFiles& files) {
  const std::filesystem::path old = exe_sibling(exe, kOldExe);
  const std::string where = path_to_utf8(exe);
  // Clears the name the running program is about to take. If this fails, the rename below decides
  // whether the swap can go on.
  files.remove(old);
  // Nothing has been renamed when this fails, so there is nothing to put back.
  if (std::error_code ec = files.rename(exe, old)) return fail(where + ": " + ec.message());
  if (std::error_code ec = files.rename(downloaded, exe)) {
    std::string reason = where + ": " + ec.message();
    // A non-empty error code means the rollback failed too, and only then does the message say
    // where the old program is.
    if (files.rename(old, exe)) reason += "; the previous program is now " + path_to_utf8(old);
    return fail(reason);
  }
  return {};
}

std::wstring restart_command_line(const std::wstring& exe, uint32_t old_pid) {
  // The quotes keep a path with spaces together as one argument.
  return L"\"" + exe + L"\" --after-update " + std::to_wstring(old_pid);
}

}  // namespace tavlin
