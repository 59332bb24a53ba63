// Listens, as every program's top-level window does, for the system's
// settings-change broadcasts, for the setup's tests:
//   settings_listener <seconds> <out file>
// writes one line per WM_SETTINGCHANGE received in that time: the wParam
// (the SystemParametersInfo action, 0 for a changed registry area) and the
// area's name, tab-separated. The file is created once the window listens.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

FILE* out = nullptr;

LRESULT CALLBACK Listen(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_SETTINGCHANGE) {
    std::fprintf(out, "%u\t%s\n", static_cast<unsigned>(wp),
                 lp ? reinterpret_cast<const char*>(lp) : "");
    std::fflush(out);
    return 0;
  }
  if (msg == WM_TIMER) PostQuitMessage(0);
  return DefWindowProcA(w, msg, wp, lp);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  WNDCLASSA wc{};
  wc.lpfnWndProc = Listen;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "HoraluxSettingsListener";
  if (!RegisterClassA(&wc)) return 1;
  // A hidden overlapped window: broadcasts reach those, not message-only ones.
  HWND w = CreateWindowA(wc.lpszClassName, "settings listener", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10,
                         nullptr, nullptr, wc.hInstance, nullptr);
  if (!w) return 1;
  out = std::fopen(argv[2], "w");
  if (!out) return 1;
  SetTimer(w, 1, static_cast<UINT>(std::atoi(argv[1]) * 1000), nullptr);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
  std::fclose(out);
  DestroyWindow(w);
  return 0;
}
