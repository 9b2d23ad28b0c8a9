// A test helper that plays the user and the desktop for the end-to-end
// tests: it finds, lists and pokes windows from outside the program.
//
//   tavlin_probe wait-window CLASS MS      exit 0 once a window of CLASS exists
//   tavlin_probe post-command N            WM_COMMAND N to the host window
//   tavlin_probe post-message MSG WPARAM LPARAM
//   tavlin_probe dialogs                   print the text of each open message box
//   tavlin_probe close-dialogs             press the default button of each message box
//   tavlin_probe windows                   list visible Tavlin windows: class x y w h
//   tavlin_probe set-cursor X Y             move the mouse pointer
//   tavlin_probe open-windows SECS L,T,R,B[,max] ...
//                                          open titled windows at those rectangles, the
//                                          first topmost ("max": maximised), print their
//                                          handles in decimal, one a line, and keep them
//                                          open SECS seconds (0: until killed)
//   tavlin_probe move-window HWND L T STEPS MS
//                                          move the window to (L, T) in STEPS equal steps MS
//                                          ms apart, announcing each move as the shell would
//   tavlin_probe minimize-window HWND      minimise the window, announcing it
//   tavlin_probe type-keys N MS [VK]       press and release a key (a letter unless VK is
//                                          given) N times, MS ms apart
//   tavlin_probe press-props               tell the host that each TavlinOverlay window, shown
//                                          or not, was pressed, as a prop window does
//   tavlin_probe answer-dialogs ID         press button ID (6 yes, 7 no) of each message box
//   tavlin_probe control CLASS ID click|select N|text T|get-text|tab
//                                          work control ID of the window of CLASS as the user
//                                          would: press it, pick item N (combo or list box, with
//                                          its notification), type T, print its text, or
//                                          print the selected tab (tab control)
//   tavlin_probe title CLASS               print the title of the window of CLASS
//   tavlin_probe count CLASS               print how many windows of CLASS exist, shown or not
//   tavlin_probe close-window CLASS        ask the window of CLASS to close, as its close box does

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

// Handles the window messages for a while.
void pump_for(DWORD ms) {
  DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
}

// The desktop others see: ordinary titled windows of a class of their own.
int open_windows(int count, wchar_t** specs, DWORD seconds) {
  HINSTANCE module = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = module;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = L"ProbeDesktopWindow";
  if (!RegisterClassW(&wc)) return 1;
  std::vector<HWND> windows(size_t(count), nullptr);
  // Each window shown comes to the top, so the last one listed is opened first.
  for (int i = count - 1; i >= 0; --i) {
    long l = 0, t = 0, r = 0, b = 0;
    wchar_t extra[8] = L"";
    if (swscanf(specs[i], L"%ld,%ld,%ld,%ld,%7ls", &l, &t, &r, &b, extra) < 4) return 2;
    bool maximise = std::wcscmp(extra, L"max") == 0;
    std::wstring title = L"Probe window " + std::to_wstring(i + 1);
    HWND w = CreateWindowExW(0, wc.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW, int(l), int(t),
                             int(r - l), int(b - t), nullptr, nullptr, module, nullptr);
    if (!w) return 1;
    ShowWindow(w, maximise ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    windows[size_t(i)] = w;
  }
  // NOTE: under Wine without a window manager, late focus events from X can
  // raise a window shown earlier; the stacking is set once they are handled.
  pump_for(500);
  for (size_t i = 0; i < windows.size(); ++i) {
    SetWindowPos(windows[i], i == 0 ? HWND_TOP : windows[i - 1], 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  pump_for(300);
  for (HWND w : windows) {
    std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(w)));
  }
  std::fflush(stdout);
  if (seconds == 0) {
    for (;;) pump_for(1000);
  }
  pump_for(seconds * 1000);
  return 0;
}

// NOTE: Wine 8 does not tell other processes' event hooks that a window
// moved; each step says so itself, as Windows would (a second word of the
// same place changes nothing in the program).
int move_window(HWND w, long left, long top, int steps, DWORD ms) {
  RECT r;
  if (!GetWindowRect(w, &r) || steps < 1) return 1;
  for (int i = 1; i <= steps; ++i) {
    long x = r.left + (left - r.left) * i / steps;
    long y = r.top + (top - r.top) * i / steps;
    SetWindowPos(w, nullptr, int(x), int(y), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, w, OBJID_WINDOW, CHILDID_SELF);
    Sleep(ms);
  }
  return 0;
}

int type_keys(int count, DWORD ms, WORD vk) {
  for (int i = 0; i < count; ++i) {
    INPUT keys[2]{};
    for (INPUT& k : keys) {
      k.type = INPUT_KEYBOARD;
      k.ki.wVk = vk;
      k.ki.wScan = WORD(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    if (SendInput(2, keys, sizeof(INPUT)) != 2) return 1;
    Sleep(ms);
  }
  return 0;
}

// The shown window of the class, else any; how many there are in count.
HWND find_shown(const wchar_t* cls, int* count = nullptr) {
  HWND any = nullptr, shown = nullptr;
  int n = 0;
  for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, cls, nullptr)) != nullptr; ++n) {
    if (!any) any = w;
    if (!shown && IsWindowVisible(w)) shown = w;
  }
  if (count) *count = n;
  return shown ? shown : any;
}

int work_control(const wchar_t* cls, int id, std::wstring action, const wchar_t* arg) {
  HWND w = find_shown(cls);
  HWND c = w ? GetDlgItem(w, id) : nullptr;
  if (!c) return 1;
  if (action == L"click") {
    PostMessageW(c, BM_CLICK, 0, 0);  // a click may ask a question: never wait for it
    return 0;
  }
  if (action == L"select") {
    wchar_t kind[32] = {};
    GetClassNameW(c, kind, 32);
    bool list = _wcsicmp(kind, L"ListBox") == 0;
    SendMessageW(c, list ? LB_SETCURSEL : CB_SETCURSEL, WPARAM(_wtoi(arg)), 0);
    PostMessageW(w, WM_COMMAND, MAKEWPARAM(id, 1), LPARAM(c));  // LBN_SELCHANGE, CBN_SELCHANGE
    return 0;
  }
  if (action == L"text") {
    SendMessageW(c, WM_SETTEXT, 0, LPARAM(arg));
    return 0;
  }
  if (action == L"get-text") {
    wchar_t text[512] = {};
    SendMessageW(c, WM_GETTEXT, 512, LPARAM(text));  // GetWindowTextW reads no other program's control
    std::printf("%s\n", narrow(text).c_str());
    return 0;
  }
  if (action == L"tab") {
    std::printf("%d\n", int(SendMessageW(c, 0x1300 + 11, 0, 0)));  // TCM_GETCURSEL
    return 0;
  }
  return 2;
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
  if (cmd == L"set-cursor" && argc >= 4) {
    return SetCursorPos(_wtoi(argv[2]), _wtoi(argv[3])) ? 0 : 1;
  }
  if (cmd == L"open-windows" && argc >= 4) {
    return open_windows(argc - 3, argv + 3, DWORD(_wtoi(argv[2])));
  }
  if (cmd == L"move-window" && argc >= 7) {
    HWND w = reinterpret_cast<HWND>(uintptr_t(wcstoull(argv[2], nullptr, 10)));
    return move_window(w, wcstol(argv[3], nullptr, 10), wcstol(argv[4], nullptr, 10), _wtoi(argv[5]),
                       DWORD(_wtoi(argv[6])));
  }
  if (cmd == L"minimize-window" && argc >= 3) {
    HWND w = reinterpret_cast<HWND>(uintptr_t(wcstoull(argv[2], nullptr, 10)));
    if (!IsWindow(w)) return 1;
    ShowWindow(w, SW_MINIMIZE);
    NotifyWinEvent(EVENT_SYSTEM_MINIMIZESTART, w, OBJID_WINDOW, CHILDID_SELF);
    return 0;
  }
  if (cmd == L"type-keys" && argc >= 4) {
    WORD vk = argc >= 5 ? WORD(wcstoul(argv[4], nullptr, 0)) : WORD('K');
    return type_keys(_wtoi(argv[2]), DWORD(_wtoi(argv[3])), vk);
  }
  if (cmd == L"press-props") {
    HWND h = host();
    if (!h) return 1;
    HWND w = nullptr;
    while ((w = FindWindowExW(nullptr, w, L"TavlinOverlay", nullptr)) != nullptr) {
      PostMessageW(h, WM_APP + 7, WPARAM(w), 0);
    }
    return 0;
  }
  if (cmd == L"touch-input") {
    // A pointer nudge there and back: the system counts the user as active.
    INPUT moves[2]{};
    for (INPUT& m : moves) {
      m.type = INPUT_MOUSE;
      m.mi.dwFlags = MOUSEEVENTF_MOVE;
    }
    moves[0].mi.dx = 1;
    moves[1].mi.dx = -1;
    return SendInput(2, moves, sizeof(INPUT)) == 2 ? 0 : 1;
  }
  if (cmd == L"answer-dialogs" && argc >= 3) {
    for (HWND d : dialogs()) PostMessageW(d, WM_COMMAND, WPARAM(_wtoi(argv[2])), 0);
    return 0;
  }
  if (cmd == L"count" && argc >= 3) {
    int n = 0;
    find_shown(argv[2], &n);
    std::printf("%d\n", n);
    return 0;
  }
  if (cmd == L"title" && argc >= 3) {
    HWND w = find_shown(argv[2]);
    if (!w) return 1;
    wchar_t text[256] = {};
    GetWindowTextW(w, text, 256);
    std::printf("%s\n", narrow(text).c_str());
    return 0;
  }
  if (cmd == L"control" && argc >= 5) {
    return work_control(argv[2], _wtoi(argv[3]), argv[4], argc >= 6 ? argv[5] : L"");
  }
  if (cmd == L"close-window" && argc >= 3) {
    HWND w = FindWindowW(argv[2], nullptr);
    return w && PostMessageW(w, WM_CLOSE, 0, 0) ? 0 : 1;
  }
  return 2;
}
