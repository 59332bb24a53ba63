// Benchmark helper, not a test: starts the saver (/s) and measures how long
// it takes until the middle row of the screen shows the map (many colours,
// where a black window or a plain desktop has few), then ends it with a
// typed character. Run by tools/bench.sh in the saver's own Wine prefix.
//   first_frame SAVER.scr   prints "first frame N ms"
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>

#include "support/screen_grab.h"

namespace {

double NowMs() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return c.QuadPart * 1000.0 / f.QuadPart;
}

size_t MiddleRowColours() {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  const std::vector<uint32_t> row = GrabPixels(nullptr, 0, h / 2, w, 1);
  return std::set<uint32_t>(row.begin(), row.end()).size();
}

struct Found {
  DWORD pid;
  HWND window;
};

BOOL CALLBACK FindDisplay(HWND h, LPARAM p) {
  auto* f = reinterpret_cast<Found*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  char cls[32] = {};
  GetClassNameA(h, cls, sizeof cls);
  if (pid == f->pid && std::string(cls) == "TMainForm") {
    f->window = h;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_frame SAVER.scr\n");
    return 2;
  }
  const size_t before = MiddleRowColours();
  std::string command = "\"" + std::string(argv[1]) + "\" /s";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const double start = NowMs();
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    std::fprintf(stderr, "cannot start %s: error %lu\n", argv[1], GetLastError());
    return 1;
  }
  double shown = -1;
  while (NowMs() - start < 30000 && WaitForSingleObject(pi.hProcess, 5) == WAIT_TIMEOUT)
    if (MiddleRowColours() > before + 500) {
      shown = NowMs() - start;
      break;
    }
  Found f{pi.dwProcessId, nullptr};
  EnumWindows(FindDisplay, reinterpret_cast<LPARAM>(&f));
  if (f.window) PostMessageA(f.window, WM_CHAR, 'q', 0);
  if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  if (shown < 0) {
    std::printf("first frame: none within 30 s\n");
    return 1;
  }
  std::printf("first frame %.0f ms\n", shown);
  return 0;
}
