// A test helper that plays the user and the desktop for the end-to-end
// tests: it finds, lists and pokes windows from outside the program.
//
//   tavlin_probe wait-window CLASS MS      exit 0 once a window of CLASS exists
//   tavlin_probe post-command N            WM_COMMAND N to the host window
//   tavlin_probe post-message MSG WPARAM LPARAM
//   tavlin_probe dialogs                   print the text of each open message box
//   tavlin_probe close-dialogs             press the default button of each message box
//   tavlin_probe windows                   list visible Tavlin windows: class x y w h

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string narrow(const wchar_t* w) {
  int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? size_t(n) : 1, '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, w, -1, out.data(), n, nullptr, nullptr);
  out.resize(out.size() - 1);
  return out;
}

HWND host() { return FindWindowW(L"TavlinHost", nullptr); }

std::vector<HWND> dialogs() {
  std::vector<HWND> out;
  EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        wchar_t cls[64];
        GetClassNameW(w, cls, 64);
        if (std::wcscmp(cls, L"#32770") == 0 && IsWindowVisible(w)) {
          reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&out));
  return out;
}

// The message text of a message box: its static control of id 0xFFFF.
std::string dialog_text(HWND dlg) {
  wchar_t text[2048] = L"";
  GetDlgItemTextW(dlg, 0xFFFF, text, 2048);
  return narrow(text);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  std::wstring cmd = argv[1];
  if (cmd == L"wait-window" && argc >= 4) {
    DWORD limit = DWORD(_wtoi(argv[3]));
    for (DWORD waited = 0; waited <= limit; waited += 100) {
      if (FindWindowW(argv[2], nullptr)) return 0;
      Sleep(100);
    }
    return 1;
  }
  if (cmd == L"post-command" && argc >= 3) {
    HWND h = host();
    if (!h) return 1;
    return PostMessageW(h, WM_COMMAND, WPARAM(_wtoi(argv[2])), 0) ? 0 : 1;
  }
  if (cmd == L"post-message" && argc >= 5) {
    HWND h = host();
    if (!h) return 1;
    return PostMessageW(h, UINT(wcstoul(argv[2], nullptr, 0)), WPARAM(wcstoul(argv[3], nullptr, 0)),
                        LPARAM(wcstol(argv[4], nullptr, 0)))
               ? 0
               : 1;
  }
  if (cmd == L"dialogs") {
    for (HWND d : dialogs()) std::printf("%s\n", dialog_text(d).c_str());
    return 0;
  }
  if (cmd == L"close-dialogs") {
    for (HWND d : dialogs()) PostMessageW(d, WM_COMMAND, IDOK, 0);
    return 0;
  }
  if (cmd == L"windows") {
    EnumWindows(
        [](HWND w, LPARAM) -> BOOL {
          wchar_t cls[64];
          GetClassNameW(w, cls, 64);
          if (std::wcsncmp(cls, L"Tavlin", 6) == 0 && IsWindowVisible(w)) {
            RECT r;
            GetWindowRect(w, &r);
            std::printf("%s %ld %ld %ld %ld\n", narrow(cls).c_str(), r.left, r.top, r.right - r.left,
                        r.bottom - r.top);
          }
          return TRUE;
        },
        0);
    return 0;
  }
  return 2;
}
