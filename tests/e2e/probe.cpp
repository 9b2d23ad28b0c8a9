// A test helper that plays the user and the desktop for the end-to-end
// tests: it finds, lists and pokes windows from outside the program.
//
//   tavlin_probe wait-window CLASS MS      exit 0 once a window of CLASS exists
//   tavlin_probe post-command N [COUNT]    WM_COMMAND N to the host window, COUNT times
//   tavlin_probe post-message MSG WPARAM LPARAM
//   tavlin_probe dialogs                   print the text of each open message box
//   tavlin_probe close-dialogs             press the default button of each message box
//   tavlin_probe windows                   list visible Tavlin windows: class x y w h
//   tavlin_probe set-cursor X Y             move the mouse pointer
//   tavlin_probe monitors                  list the monitors as Windows reports them, one
//                                          "work L T R B bounds L T R B" line each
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
//   tavlin_probe wait-visible CLASS MS     print "x y w h" of a visible window of CLASS
//                                          ("#32768": a popup menu) once there is one
//   tavlin_probe wait-hidden CLASS MS      exit 0 once no window of CLASS is visible
//   tavlin_probe post-keys CLASS VK ...    key presses (virtual-key codes) posted to the
//                                          visible window of CLASS
//   tavlin_probe cycle-tray-menu N         open the tray menu N times, closing it with Escape
//   tavlin_probe left-click X Y            move the pointer there, rest, and click
//   tavlin_probe right-click-cat           right-click the first cat until its radial menu shows
//   tavlin_probe cycle-radial N            open the radial menu N times, light up its first
//                                          button with the Right key, close it with Escape
//   tavlin_probe tab-text CLASS ID N       print the text of tab N of tab control ID
//   tavlin_probe tab-room CLASS ID PX      print, one line per tab of tab control ID, "room_x room_y
//                                          text": how much wider and taller the tab is than
//                                          its words in the interface face at PX pixels
//   tavlin_probe overflows CLASS           measure each visible control's text of the window of
//                                          CLASS in the interface face and print, one a line,
//                                          "ID needed have text" for each that does not fit (a
//                                          list box: its widest line against its client width
//                                          plus its sideways scroll extent)
//   tavlin_probe paste CLASS ID TEXT       paste TEXT into edit control ID through the clipboard
//   tavlin_probe rect CLASS ID             print "left top right bottom" of control ID on the screen
//   tavlin_probe client CLASS              print "left top right bottom" of the client area of the
//                                          window of CLASS on the screen
//   tavlin_probe text-width PX TEXT        print the width of TEXT in the interface face at PX
//                                          pixels
//   tavlin_probe focus CLASS               print the id of the control of CLASS that has the focus
//   tavlin_probe restart-shell             take the host's tray icon away and announce a new
//                                          taskbar, as a restarted shell does
//   tavlin_probe full-screen SECS          cover the first monitor with a borderless window, as
//                                          a film in full screen does, until the window is closed
//                                          (close-window ProbeFullScreen) or SECS seconds pass

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

bool g_full_screen_closed = false;

LRESULT CALLBACK full_screen_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) g_full_screen_closed = true;
  return DefWindowProcW(w, msg, wp, lp);
}

// NOTE: Wine 8 tells no other process's event hooks that the foreground
// window changed; the probe says so itself, as Windows would, when its window
// comes to the front and again when it is gone.
int full_screen(DWORD seconds) {
  HINSTANCE module = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  wc.lpfnWndProc = full_screen_proc;
  wc.hInstance = module;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = L"ProbeFullScreen";
  if (!RegisterClassW(&wc)) return 1;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info)) return 1;
  RECT r = info.rcMonitor;
  HWND w = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"Probe full screen", WS_POPUP, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, nullptr, nullptr, module, nullptr);
  if (!w) return 1;
  ShowWindow(w, SW_SHOW);
  SetForegroundWindow(w);
  NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, w, OBJID_WINDOW, CHILDID_SELF);
  for (DWORD start = GetTickCount(); !g_full_screen_closed && GetTickCount() - start < seconds * 1000;) {
    pump_for(50);
  }
  if (!g_full_screen_closed) DestroyWindow(w);
  pump_for(100);
  NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, GetForegroundWindow(), OBJID_WINDOW, CHILDID_SELF);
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

// Control id of the shown window of the class.
HWND control_of(const wchar_t* cls, int id) {
  HWND w = find_shown(cls);
  return w ? GetDlgItem(w, id) : nullptr;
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

HWND visible_of_class(const wchar_t* cls) {
  struct Find {
    const wchar_t* cls;
    HWND found;
  } find{cls, nullptr};
  EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        auto* f = reinterpret_cast<Find*>(lp);
        wchar_t name[64];
        GetClassNameW(w, name, 64);
        if (std::wcscmp(name, f->cls) != 0 || !IsWindowVisible(w)) return TRUE;
        f->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&find));
  return find.found;
}

HWND wait_visible(const wchar_t* cls, DWORD limit) {
  for (DWORD waited = 0; waited <= limit; waited += 20) {
    if (HWND w = visible_of_class(cls)) return w;
    Sleep(20);
  }
  return nullptr;
}

bool wait_hidden(const wchar_t* cls, DWORD limit) {
  for (DWORD waited = 0; waited <= limit; waited += 20) {
    if (!visible_of_class(cls)) return true;
    Sleep(20);
  }
  return false;
}

void post_key(HWND w, WPARAM vk) {
  PostMessageW(w, WM_KEYDOWN, vk, 1);
  PostMessageW(w, WM_KEYUP, vk, LPARAM(0xC0000001));
  Sleep(50);
}

// The tray's right click, as the notification area reports it to the host.
bool tray_right_click() {
  HWND h = host();
  return h && PostMessageW(h, WM_APP + 1, 1, WM_RBUTTONUP);
}

void mouse_button(DWORD down, DWORD up) {
  INPUT press[2]{};
  press[0].type = press[1].type = INPUT_MOUSE;
  press[0].mi.dwFlags = down;
  press[1].mi.dwFlags = up;
  SendInput(1, &press[0], sizeof(INPUT));
  Sleep(60);
  SendInput(1, &press[1], sizeof(INPUT));
}

// A right click on the lower middle of the first cat's window (its body);
// the cat may walk off between looking and clicking, so it is tried again.
bool right_click_cat() {
  for (int attempt = 0; attempt < 20; ++attempt) {
    HWND cat = visible_of_class(L"TavlinCat");
    if (!cat) return false;
    RECT r;
    GetWindowRect(cat, &r);
    SetCursorPos((r.left + r.right) / 2, r.top + (r.bottom - r.top) * 3 / 4);
    Sleep(60);
    mouse_button(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    if (wait_visible(L"TavlinRadial", 700)) return true;
  }
  return false;
}


// The text of a tab: the tab control reads it into a buffer of its own process.
std::string tab_text(HWND tabs, int index) {
  DWORD pid = 0;
  GetWindowThreadProcessId(tabs, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return {};
  constexpr size_t kChars = 256;
  struct Remote {
    TCITEMW item;
    wchar_t text[kChars];
  };
  auto* remote = static_cast<Remote*>(
      VirtualAllocEx(process, nullptr, sizeof(Remote), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  std::string out;
  if (remote) {
    Remote local{};
    local.item.mask = TCIF_TEXT;
    local.item.pszText = remote->text;
    local.item.cchTextMax = int(kChars);
    WriteProcessMemory(process, remote, &local, sizeof(local), nullptr);
    if (SendMessageW(tabs, TCM_GETITEMW, WPARAM(index), LPARAM(&remote->item))) {
      ReadProcessMemory(process, remote, &local, sizeof(local), nullptr);
      local.text[kChars - 1] = L'\0';
      out = narrow(local.text);
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return out;
}

// The box of tab N, read into a buffer of the tab control's own process.
bool tab_rect(HWND tabs, int index, RECT* out) {
  DWORD pid = 0;
  GetWindowThreadProcessId(tabs, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return false;
  auto* remote = static_cast<RECT*>(
      VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  bool got = false;
  if (remote) {
    got = SendMessageW(tabs, TCM_GETITEMRECT, WPARAM(index), LPARAM(remote)) &&
          ReadProcessMemory(process, remote, out, sizeof(RECT), nullptr);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return got;
}

// The text as a control that reads mnemonics draws it: "&&" is one "&", a
// lone "&" underlines the next character and takes no room.
std::wstring drawn_text(const std::wstring& text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// The probe's own font in the first installed interface face, px pixels.
HFONT interface_font(int px = 12) {
  const wchar_t* faces[] = {L"Segoe UI", L"Tahoma", L"Microsoft Sans Serif", L"Arial"};
  HDC screen = GetDC(nullptr);
  const wchar_t* chosen = faces[0];
  for (const wchar_t* face : faces) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(
        screen, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
          *reinterpret_cast<bool*>(found) = true;
          return 0;
        },
        LPARAM(&found), 0);
    if (found) {
      chosen = face;
      break;
    }
  }
  ReleaseDC(nullptr, screen);
  return CreateFontW(-px, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, chosen);
}

int width_of(HDC dc, const std::wstring& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
  return size.cx;
}

struct Overflow {
  HDC dc;
};

// Each visible control of the window whose words need more room than it has.
void print_overflows(HWND window) {
  HDC dc = GetDC(nullptr);
  HFONT font = interface_font();
  HGDIOBJ old = SelectObject(dc, font);
  Overflow check{dc};
  EnumChildWindows(
      window,
      [](HWND c, LPARAM lp) -> BOOL {
        HDC dc = reinterpret_cast<Overflow*>(lp)->dc;
        if (!IsWindowVisible(c)) return TRUE;
        wchar_t kind[32] = {};
        GetClassNameW(c, kind, 32);
        RECT r;
        GetClientRect(c, &r);
        LONG style = GetWindowLongW(c, GWL_STYLE);
        int id = GetDlgCtrlID(c);
        auto report = [&](int needed, int have, const std::wstring& text) {
          if (needed > have) std::printf("%d %d %d %s\n", id, needed, have, narrow(text.c_str()).c_str());
        };
        wchar_t buffer[1024] = {};
        SendMessageW(c, WM_GETTEXT, 1024, LPARAM(buffer));
        std::wstring text = buffer;
        if (_wcsicmp(kind, L"ListBox") == 0) {
          int count = int(SendMessageW(c, LB_GETCOUNT, 0, 0));
          int extent = int(SendMessageW(c, LB_GETHORIZONTALEXTENT, 0, 0));
          int room = std::max<int>(r.right, extent);
          for (int i = 0; i < count; ++i) {
            wchar_t line[1024] = {};
            if (SendMessageW(c, LB_GETTEXTLEN, WPARAM(i), 0) >= 1024) continue;
            SendMessageW(c, LB_GETTEXT, WPARAM(i), LPARAM(line));
            report(width_of(dc, line) + 4, room, line);
          }
        } else if (_wcsicmp(kind, L"Button") == 0) {
          LONG type = style & BS_TYPEMASK;
          bool box = type == BS_AUTOCHECKBOX || type == BS_CHECKBOX || type == BS_AUTORADIOBUTTON ||
                     type == BS_RADIOBUTTON;
          std::wstring shown = drawn_text(text);
          report(width_of(dc, shown) + (box ? 18 : 6), r.right, shown);
        } else if (_wcsicmp(kind, L"Static") == 0 && !text.empty()) {
          std::wstring shown = (style & SS_NOPREFIX) ? text : drawn_text(text);
          RECT need{0, 0, r.right, 0};
          DrawTextW(dc, shown.c_str(), int(shown.size()), &need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
          if (need.bottom > r.bottom || need.right > r.right) {
            std::printf("%d %ld %ld %s\n", id, long(need.right), long(r.right), narrow(shown.c_str()).c_str());
          }
        }
        return TRUE;
      },
      LPARAM(&check));
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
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
    // An optional count posts the command that many times at once.
    HWND h = host();
    if (!h) return 1;
    int times = argc >= 4 ? _wtoi(argv[3]) : 1;
    for (int i = 0; i < times; ++i) {
      if (!PostMessageW(h, WM_COMMAND, WPARAM(_wtoi(argv[2])), 0)) return 1;
    }
    return 0;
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
  if (cmd == L"monitors") {
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR m, HDC, LPRECT, LPARAM) -> BOOL {
          MONITORINFO info{};
          info.cbSize = sizeof info;
          if (!GetMonitorInfoW(m, &info)) return TRUE;
          const RECT& w = info.rcWork;
          const RECT& b = info.rcMonitor;
          std::printf("work %ld %ld %ld %ld bounds %ld %ld %ld %ld\n", w.left, w.top, w.right, w.bottom, b.left,
                      b.top, b.right, b.bottom);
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
  if (cmd == L"full-screen" && argc >= 3) return full_screen(DWORD(_wtoi(argv[2])));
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
  if (cmd == L"wait-visible" && argc >= 4) {
    HWND w = wait_visible(argv[2], DWORD(_wtoi(argv[3])));
    if (!w) return 1;
    RECT r;
    GetWindowRect(w, &r);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return 0;
  }
  if (cmd == L"wait-hidden" && argc >= 4) {
    return wait_hidden(argv[2], DWORD(_wtoi(argv[3]))) ? 0 : 1;
  }
  if (cmd == L"post-keys" && argc >= 4) {
    HWND w = visible_of_class(argv[2]);
    if (!w) return 1;
    for (int i = 3; i < argc; ++i) post_key(w, WPARAM(wcstoul(argv[i], nullptr, 0)));
    return 0;
  }
  if (cmd == L"cycle-tray-menu" && argc >= 3) {
    for (int i = _wtoi(argv[2]); i > 0; --i) {
      if (!tray_right_click()) return 1;
      HWND menu = wait_visible(L"#32768", 10000);
      if (!menu) return 1;
      post_key(menu, VK_ESCAPE);
      if (!wait_hidden(L"#32768", 10000)) return 1;
    }
    return 0;
  }
  if (cmd == L"right-click-cat") {
    return right_click_cat() ? 0 : 1;
  }
  if (cmd == L"left-click" && argc >= 4) {
    SetCursorPos(_wtoi(argv[2]), _wtoi(argv[3]));
    Sleep(300);  // long enough to light up what is under the pointer
    mouse_button(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    return 0;
  }
  if (cmd == L"restart-shell") {
    HWND h = host();
    if (!h) return 1;
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = h;
    icon.uID = 1;
    Shell_NotifyIconW(NIM_DELETE, &icon);
    Sleep(500);
    UINT created = RegisterWindowMessageW(L"TaskbarCreated");
    return created && PostMessageW(h, created, 0, 0) ? 0 : 1;
  }
  if (cmd == L"cycle-radial" && argc >= 3) {
    for (int i = _wtoi(argv[2]); i > 0; --i) {
      if (!right_click_cat()) return 1;
      // Once the fan is open, light up a button from the keyboard: its label shows.
      Sleep(200);
      HWND radial = visible_of_class(L"TavlinRadial");
      post_key(radial, VK_RIGHT);
      post_key(radial, VK_ESCAPE);
      if (!wait_hidden(L"TavlinRadial", 5000)) return 1;
    }
    return 0;
  }
  if (cmd == L"tab-text" && argc >= 5) {
    HWND tabs = control_of(argv[2], _wtoi(argv[3]));
    if (!tabs) return 1;
    std::printf("%s\n", tab_text(tabs, _wtoi(argv[4])).c_str());
    return 0;
  }
  if (cmd == L"tab-room" && argc >= 5) {
    HWND tabs = control_of(argv[2], _wtoi(argv[3]));
    if (!tabs) return 1;
    HDC dc = GetDC(nullptr);
    HFONT font = interface_font(_wtoi(argv[4]));
    HGDIOBJ old = SelectObject(dc, font);
    int count = int(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      RECT r;
      if (!tab_rect(tabs, i, &r)) return 1;
      std::string text = tab_text(tabs, i);
      int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
      std::wstring wide(n > 0 ? size_t(n) : 1, L'\0');
      MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), n);
      wide.resize(wide.size() - 1);
      std::wstring shown = drawn_text(wide);
      SIZE size{};
      GetTextExtentPoint32W(dc, shown.c_str(), int(shown.size()), &size);
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc, &metrics);
      std::printf("%ld %ld %s\n", (r.right - r.left) - size.cx, (r.bottom - r.top) - metrics.tmHeight, text.c_str());
    }
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return 0;
  }
  if (cmd == L"overflows" && argc >= 3) {
    HWND w = find_shown(argv[2]);
    if (!w) return 1;
    print_overflows(w);
    return 0;
  }
  if (cmd == L"focus" && argc >= 3) {
    HWND w = find_shown(argv[2]);
    if (!w) return 1;
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &info)) return 1;
    std::printf("%d\n", info.hwndFocus && IsChild(w, info.hwndFocus) ? GetDlgCtrlID(info.hwndFocus) : -1);
    return 0;
  }
  if (cmd == L"paste" && argc >= 5) {
    HWND c = control_of(argv[2], _wtoi(argv[3]));
    if (!c || !OpenClipboard(nullptr)) return 1;
    EmptyClipboard();
    size_t bytes = (std::wcslen(argv[4]) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory) {
      std::memcpy(GlobalLock(memory), argv[4], bytes);
      GlobalUnlock(memory);
      SetClipboardData(CF_UNICODETEXT, memory);
    }
    CloseClipboard();
    SendMessageW(c, WM_SETTEXT, 0, LPARAM(L""));
    SendMessageW(c, WM_PASTE, 0, 0);
    return 0;
  }
  if (cmd == L"client" && argc >= 3) {
    HWND w = FindWindowW(argv[2], nullptr);
    RECT r;
    if (!w || !GetClientRect(w, &r)) return 1;
    POINT corner{0, 0};
    ClientToScreen(w, &corner);
    std::printf("%ld %ld %ld %ld\n", corner.x, corner.y, corner.x + r.right, corner.y + r.bottom);
    return 0;
  }
  if (cmd == L"text-width" && argc >= 4) {
    HDC dc = GetDC(nullptr);
    HFONT font = interface_font(_wtoi(argv[2]));
    HGDIOBJ old = SelectObject(dc, font);
    std::printf("%d\n", width_of(dc, argv[3]));
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return 0;
  }
  if (cmd == L"rect" && argc >= 4) {
    HWND c = control_of(argv[2], _wtoi(argv[3]));
    RECT r;
    if (!c || !GetWindowRect(c, &r)) return 1;
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
  }
  return 2;
}
