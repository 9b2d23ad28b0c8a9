// The floor of what a drawn frame costs: one bare layered 64 x 64 window,
// moved by a pixel and sent its picture again 30 times a second, as a cat
// window is. The idle benchmark runs it beside the program and weighs the
// program's CPU per frame against this one's.
//   tavlin_floor SECONDS [move]
// With "move" the window is only moved after its first picture. Prints the
// number of frames sent.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

constexpr int kSize = 64;
constexpr UINT kFrameMs = 33;

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  const DWORD seconds = DWORD(_wtoi(argv[1]));
  const bool move_only = argc >= 3 && std::wcscmp(argv[2], L"move") == 0;
  HINSTANCE module = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = module;
  wc.lpszClassName = L"TavlinFloor";
  if (!RegisterClassW(&wc)) return 1;
  HWND window = CreateWindowExW(
      WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_TRANSPARENT,
      wc.lpszClassName, L"", WS_POPUP, 0, 0, kSize, kSize, nullptr, nullptr, module, nullptr);
  if (!window) return 1;

  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kSize;
  info.bmiHeader.biHeight = -kSize;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return 1;
  HGDIOBJ previous = SelectObject(dc, bitmap);
  // A disc of opaque grey on a clear ground, as a cat's picture is mostly.
  auto* pixels = static_cast<uint32_t*>(bits);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const int dx = x - kSize / 2, dy = y - kSize / 2;
      pixels[y * kSize + x] = dx * dx + dy * dy < (kSize / 2) * (kSize / 2) ? 0xFF808080u : 0u;
    }
  }
  ShowWindow(window, SW_SHOWNOACTIVATE);

  SIZE size{kSize, kSize};
  POINT origin{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  uint64_t frames = 0;
  int x = 100;
  auto send = [&] {
    x = x >= 1600 ? 100 : x + 1;
    POINT at{x, 900};
    if (move_only && frames > 0) {
      SetWindowPos(window, nullptr, at.x, at.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
    } else {
      UpdateLayeredWindow(window, nullptr, &at, &size, dc, &origin, 0, &blend, ULW_ALPHA);
    }
    ++frames;
  };
  SetTimer(window, 1, kFrameMs, nullptr);
  const DWORD end = GetTickCount() + seconds * 1000;
  MSG msg;
  while (int(end - GetTickCount()) > 0 && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == window) {
      send();
      continue;
    }
    DispatchMessageW(&msg);
  }
  std::printf("%llu\n", static_cast<unsigned long long>(frames));
  std::fflush(stdout);
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DestroyWindow(window);
  return 0;
}
