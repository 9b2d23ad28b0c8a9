// The household on disk.
//   file primitives   read, durable write, the two moves, copy
//   setting aside     a safe copy of an unreadable file under a free name
//   loading           save.json, the backup, a fresh household
//   saving            save.tmp, the backup, the rename

#include "core/store/store.h"

#include <cstdio>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <io.h>  // _commit
#include <windows.h>
#else
#include <unistd.h>  // fsync
#endif

#include "core/base/convert.h"
#include "core/store/mend.h"
#include "core/text/text.h"

namespace tavlin {

namespace fs = std::filesystem;

std::string stamp_text(const LocalStamp& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

fs::path save_path(const fs::path& folder) { return folder / "save.json"; }
fs::path backup_path(const fs::path& folder) { return folder / "save.bak.json"; }
fs::path temp_path(const fs::path& folder) { return folder / "save.tmp"; }

std::string path_text(const fs::path& p) {
  std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

std::string message_text(Lang lang, const LoadMessage& message) {
  std::string file = path_text(message.file);
  return fill(tr(lang, message.key), {{"{file}", file}});
}

// ---- file primitives --------------------------------------------------------

namespace {

std::FILE* open_file(const fs::path& p, bool write) {
#ifdef _WIN32
  return _wfopen(p.c_str(), write ? L"wb" : L"rb");
#else
  return std::fopen(p.c_str(), write ? "wb" : "rb");
#endif
}

// Whether anything, even a broken link, is at p.
bool present(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

Result<std::string> read_file(const fs::path& p) {
  std::FILE* f = open_file(p, false);
  if (!f) return fail("cannot open " + path_text(p));
  std::string text;
  char buf[1 << 14];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  // A folder opens on some systems and fails only on reading.
  bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) return fail("cannot read " + path_text(p));
  return text;
}

// Writes the whole text and waits until the system has it on disk, so the
// rename that follows never publishes a file the disk does not hold yet.
Status write_durable(const fs::path& p, std::string_view text) {
  std::FILE* f = open_file(p, true);
  if (!f) return fail("cannot create " + path_text(p));
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok;
#ifdef _WIN32
  ok = ok && _commit(_fileno(f)) == 0;
#else
  ok = ok && fsync(fileno(f)) == 0;
#endif
  ok = std::fclose(f) == 0 && ok;
  if (!ok) return fail("cannot write " + path_text(p));
  return {};
}

bool move_replacing(const fs::path& from, const fs::path& to) {
#ifdef _WIN32
  // NOTE: std::filesystem::rename does replace the target here (checked under
  // Wine), but only MOVEFILE_WRITE_THROUGH waits until the move is on disk.
  // MOVEFILE_REPLACE_EXISTING refuses to move a folder, so it is asked for
  // only when there is something to replace.
  DWORD flags = MOVEFILE_WRITE_THROUGH;
  if (present(to)) flags |= MOVEFILE_REPLACE_EXISTING;
  return MoveFileExW(from.c_str(), to.c_str(), flags) != 0;
#else
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
#endif
}

bool copy_replacing(const fs::path& from, const fs::path& to) {
#ifdef _WIN32
  // NOTE: under MinGW, std::filesystem::copy_file with overwrite_existing
  // fails when the target exists (seen under Wine); CopyFileExW replaces it.
  return CopyFileExW(from.c_str(), to.c_str(), nullptr, nullptr, nullptr, 0) != 0;
#else
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return !ec;
#endif
}

}  // namespace

const Disk& real_disk() {
  static const Disk disk{&move_replacing, &copy_replacing};
  return disk;
}

// ---- setting aside ----------------------------------------------------------

namespace {

// The first free name of "save.ilegible-<stamp><ext>", then "-2", "-3"...:
// a file set aside earlier in the same second must not be replaced.
fs::path free_aside_name(const fs::path& folder, const std::string& stamp, std::string_view ext) {
  std::string base = "save.ilegible-" + stamp;
  fs::path name = folder / (base + std::string(ext));
  for (int n = 2; present(name); ++n) {
    name = folder / (base + "-" + std::to_string(n) + std::string(ext));
  }
  return name;
}

bool same_size(const fs::path& a, const fs::path& b) {
  std::error_code ea, eb;
  auto sa = fs::file_size(a, ea);
  auto sb = fs::file_size(b, eb);
  return !ea && !eb && sa == sb;
}

struct Aside {
  FileState state;  // Ours when the original is gone, SetAside when a copy is safe, else Stuck
  fs::path where;   // where the old content is now
};

// Moves an unreadable file out of the way, else copies it and keeps the
// original until the copy is known to be whole.
Aside set_aside(const Disk& disk, const fs::path& file, const fs::path& folder,
                const LocalStamp& local, std::string_view ext) {
  fs::path target = free_aside_name(folder, stamp_text(local), ext);
  if (disk.move(file, target)) return {FileState::Ours, target};
  if (disk.copy(file, target) && same_size(file, target)) {
    std::error_code ec;
    fs::remove(file, ec);
    return {present(file) ? FileState::SetAside : FileState::Ours, target};
  }
  // A half-made copy goes; the original stays where it is.
  std::error_code ec;
  if (present(file)) fs::remove(target, ec);
  return {FileState::Stuck, file};
}

}  // namespace

// ---- loading ----------------------------------------------------------------

namespace {

Result<SaveFile> read_household(const fs::path& p) {
  auto text = read_file(p);
  if (!text) return Error{text.error()};
  return read_save(*text);
}

}  // namespace

Loaded load_household(const fs::path& folder, const LocalStamp& local, int64_t now_unix,
                      const Disk& disk, const TimeZone& zone) {
  Loaded out;
  out.store.folder = folder;
  out.store.disk = &disk;
  fs::path p = save_path(folder);
  fs::path b = backup_path(folder);

  if (auto save = read_household(p)) {
    out.household = std::move(*save);
    out.source = LoadSource::Save;
  } else if (auto backup = read_household(b)) {
    out.household = std::move(*backup);
    out.source = LoadSource::Backup;
    // The next save must not copy this file over the one good backup.
    if (present(p)) out.store.save = FileState::Unreadable;
  } else if (present(p) || present(b)) {
    bool has_save = present(p);
    Aside first = set_aside(disk, has_save ? p : b, folder, local, ".json");
    (has_save ? out.store.save : out.store.backup) = first.state;
    if (has_save && present(b)) out.store.backup = set_aside(disk, b, folder, local, ".bak.json").state;
    out.message = LoadMessage{"save.unreadable", first.where};
  }
  adopt_loaded(out.household);
  out.mended = mend_household(out.household, now_unix, zone);
  return out;
}

// ---- saving -----------------------------------------------------------------

Status save_household(SaveStore& store, SaveFile& household, const SaveClock& clock) {
  household.saved_unix = trunc_to<int64_t>(clock.unix_now);
  // A failing disk is retried at the next save interval, not at once.
  store.last_save_secs = clock.mono_now;

  const Disk& disk = *store.disk;
  fs::path p = save_path(store.folder);
  fs::path b = backup_path(store.folder);
  fs::path tmp = temp_path(store.folder);
  if (store.save == FileState::Stuck && store.backup == FileState::Stuck) {
    return fail("both household files hold an unreadable household that could not be set aside");
  }
  if (!store.folder.empty()) {
    std::error_code ec;
    fs::create_directories(store.folder, ec);
    if (ec) return fail("cannot create the folder " + path_text(store.folder));
  }
  TAVLIN_TRY(write_durable(tmp, write_save(household)));

  if (store.save == FileState::Unreadable) {
    store.save = set_aside(disk, p, store.folder, clock.local, ".json").state;
  }
  if (store.save == FileState::Stuck) {
    // save.json must stay as it is; the backup is what loading reads next.
    if (!disk.move(tmp, b)) return fail("cannot rename " + path_text(tmp) + " to " + path_text(b));
    store.backup = FileState::Ours;
    return {};
  }
  if (store.save == FileState::Ours && store.backup != FileState::Stuck && present(p)) {
    // A failed copy keeps the previous backup, which is still a household.
    if (disk.copy(p, b)) store.backup = FileState::Ours;
  }
  if (!disk.move(tmp, p)) return fail("cannot rename " + path_text(tmp) + " to " + path_text(p));
  store.save = FileState::Ours;
  return {};
}

}  // namespace tavlin
