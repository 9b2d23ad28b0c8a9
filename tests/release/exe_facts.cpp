// Prints what Windows reads from an executable's resources, one fact a line:
//   tavlin_exe_facts PATH
// the fixed file and product versions, the version strings the file's
// properties and the Task Manager show, and the version in its manifest.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Passing -1 as the length makes Windows count the terminator too, so "cat" gives n = 4 and a
// string of 3 characters. A failed conversion gives n = 0 and an empty string.
std::string narrow(const wchar_t* w) {
  int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
  std::string s(size_t(n > 0 ? n - 1 : 0), '\0');
  // The buffer size must be the full n, or the call fails for lack of room; the last byte written
  // is the terminator, which lands on the string's own.
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
  return s;
}

void version_facts(const wchar_t* path) {
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeW(path, &handle);
  if (size == 0) {
    std::printf("no version resource\n");
    return;
  }
  std::vector<char> data(size);
  if (!GetFileVersionInfoW(path, 0, size, data.data())) return;
  // VerQueryValueW hands back pointers into data, so the buffer must outlive each use of fixed and
  // value.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed) {
    // Each DWORD packs two 16-bit parts, high part first: MS 0x00010002 with LS 0x00030004 prints
    // 1.2.3.4.
    std::printf("file version %u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
    std::printf("product version %u.%u.%u.%u\n", HIWORD(fixed->dwProductVersionMS),
                LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS),
                LOWORD(fixed->dwProductVersionLS));
  }
  // Names absent from this one string table are skipped without a line.
  for (const wchar_t* name : {L"FileDescription", L"FileVersion", L"ProductName", L"ProductVersion"}) {
    std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    wchar_t* value = nullptr;
    if (VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) && value) {
      std::printf("%s %s\n", narrow(name).c_str(), narrow(value).c_str());
    }
  }
}

void manifest_facts(const wchar_t* path) {
  // Mapping the file as data gives access to its resources without running its code.
  HMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return;
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const char* text = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (text) {
    // The program's own identity comes first; the common controls' follows.
    std::string manifest(text, SizeofResource(module, found));
    size_t at = manifest.find("<assemblyIdentity");
    // Starting at the identity element skips the version="1.0" of an XML declaration.
    size_t version = manifest.find("version=\"", at == std::string::npos ? 0 : at);
    if (at != std::string::npos && version != std::string::npos) {
      // The 9 is the length of version=" including its opening quote.
      size_t end = manifest.find('"', version + 9);
      std::printf("manifest version %s\n", manifest.substr(version + 9, end - version - 9).c_str());
    }
  }
  FreeLibrary(module);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tavlin_exe_facts PATH\n");
    return 2;
  }
  version_facts(argv[1]);
  manifest_facts(argv[1]);
  return 0;
}
