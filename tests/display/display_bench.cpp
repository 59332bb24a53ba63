// Benchmark of the display window under Wine: CPU time of one hand tick and
// of one scrolling step with its repaint, and the process's memory. Run by
// tools/bench.sh on a 1920x1080 display; not a test.
//   display_bench [map.bmp] [iterations]
// With HORALUX_BENCH_HANDS_ONLY set in the environment it stops after the
// hand ticks.
#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "display/HoraluxUnit.h"
#include "support/map_file.h"
#include "ui/application.h"
#include "ui/compositor.h"

namespace {

double ThreadCpuMs() {
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  auto ms = [](const FILETIME& f) {
    return (static_cast<unsigned long long>(f.dwHighDateTime) << 32 | f.dwLowDateTime) / 10000.0;
  };
  return ms(kernel) + ms(user);
}

double WallMs() {
  static LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart * 1000.0 / freq.QuadPart;
}

template <typename Step>
void Measure(const char* what, int iterations, Step step) {
  step();  // warm up
  const double cpu0 = ThreadCpuMs(), wall0 = WallMs();
  for (int i = 0; i < iterations; ++i) step();
  const double cpu = (ThreadCpuMs() - cpu0) / iterations, wall = (WallMs() - wall0) / iterations;
  std::printf("%-44s cpu %7.2f ms   wall %7.2f ms   (%d runs)\n", what, cpu, wall, iterations);
}

void ReportMemory(const char* when) {
  PROCESS_MEMORY_COUNTERS_EX m{};
  m.cb = sizeof(m);
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&m),
                       sizeof(m));
  // Wine leaves PrivateUsage at 0; PagefileUsage is the same figure there.
  const SIZE_T priv = m.PrivateUsage ? m.PrivateUsage : m.PagefileUsage;
  std::printf("memory %-18s working set %6.1f MB  peak %6.1f MB  private bytes %6.1f MB\n", when,
              m.WorkingSetSize / 1048576.0, m.PeakWorkingSetSize / 1048576.0, priv / 1048576.0);
}

std::vector<uint8_t> ReadFile(const char* path) {
  std::vector<uint8_t> data;
  if (FILE* f = std::fopen(path, "rb")) {
    std::fseek(f, 0, SEEK_END);
    data.resize(std::ftell(f));
    std::fseek(f, 0, SEEK_SET);
    if (std::fread(data.data(), 1, data.size(), f) != data.size()) data.clear();
    std::fclose(f);
  }
  return data;
}

}  // namespace

int main(int argc, char** argv) {
  const int iterations = argc > 2 ? std::atoi(argv[2]) : 200;
  ui::Application& app = ui::Application::Instance();
  app.Initialize();
  // The map file given, else the program's own, else a plain picture; shown
  // from where its bytes lie, as the run shows the program's.
  const std::vector<uint8_t> bmp = argc > 1 ? ReadFile(argv[1]) : std::vector<uint8_t>{};
  ui::Bitmap plain;
  DisplayEnvironment environment;
  if (!bmp.empty()) {
    environment.Map = [&bmp] { return MapBytes{bmp.data(), bmp.size()}; };
  } else if (!ProgramMap().Data) {
    plain.SetSize(kMapWidth, kMapHeight);
    plain.GetCanvas().FillRect(RECT{0, 0, kMapWidth, kMapHeight}, 0x887859);
    environment.Map = [&plain] { return test::MapFileOf(plain); };
  }
  app.CreateForm(MainForm, std::move(environment));
  TMainForm& f = *MainForm;
  // Only the steps called below run; no timer interferes.
  for (ui::Timer* t : {&f.Timer1, &f.Timer22, &f.Timerrita}) t->SetEnabled(false);
  f.Show();  // activates: maximises and places the map
  f.Timermove.SetEnabled(false);
  // A place where faces are on screen (faces 1 to 4 lie in the first 1100
  // columns), and one scrolling step so that img2 stands beside img1.
  f.img1.SetLeft(-40);
  f.TimermoveTimer();
  app.ProcessMessages();
  HWND panel = f.Panelbild.Handle();
  UpdateWindow(panel);
  std::printf("screen %dx%d, panel %dx%d, img1 at %d,%d\n", GetSystemMetrics(SM_CXSCREEN),
              GetSystemMetrics(SM_CYSCREEN), f.Panelbild.Width(), f.Panelbild.Height(),
              f.img1.Left(), f.img1.Top());
  ReportMemory("after activation");

  auto paint = [&] {
    app.ProcessMessages();  // lets pending changes reach the window system
    UpdateWindow(panel);
    app.ProcessMessages();  // lets the window system flush what was painted
  };
  Measure("hand tick (TimerritaTimer)", iterations / 10 + 1, [&] { f.TimerritaTimer(); });
  Measure("hand tick + repaint", iterations / 10 + 1, [&] {
    f.TimerritaTimer();
    paint();
  });
  // As in a run, each tick a second after the last: the second hands move
  // on every tick (the ticks above mostly fall within the same second).
  TimeOfDay clock{10, 8, 30};
  f.Environment().LocalTime = [&clock] {
    if (++clock.Second == 60) clock.Second = 0, clock.Minute = (clock.Minute + 1) % 60;
    return clock;
  };
  Measure("hand tick + repaint, a second per tick", iterations / 10 + 1, [&] {
    f.TimerritaTimer();
    paint();
  });
  {
    // Where a tick's time goes: the drawing (with the changes handed to the
    // window system), the paint, what the loop does after it. Wall time: the
    // thread's CPU time is counted in steps too coarse for the parts.
    const int n = iterations;
    double part[3] = {};
    for (int i = 0; i < n; ++i) {
      const double t0 = WallMs();
      f.TimerritaTimer();
      const double t1 = WallMs();
      UpdateWindow(panel);
      const double t2 = WallMs();
      app.ProcessMessages();
      const double t3 = WallMs();
      part[0] += t1 - t0, part[1] += t2 - t1, part[2] += t3 - t2;
    }
    std::printf("  of which (wall) drawing %.2f ms, paint %.2f ms, rest %.2f ms\n", part[0] / n,
                part[1] / n, part[2] / n);
  }
  if (std::getenv("HORALUX_BENCH_HANDS_ONLY")) return 0;
  Measure("scroll step + repaint, credits showing", iterations, [&] {
    f.TimermoveTimer();
    paint();
  });
  f.Timer22Timer();
  paint();
  Measure("scroll step + repaint", iterations, [&] {
    f.TimermoveTimer();
    paint();
  });
  // Across the seam: img1 and img2 share the screen.
  f.img1.SetLeft(f.Panelbild.Width() / 2);
  Measure("scroll step + repaint, seam on screen", iterations, [&] {
    f.TimermoveTimer();
    paint();
  });
  Measure("  of which TimermoveTimer (moves + screen copy)", iterations,
          [&] { f.TimermoveTimer(); });
  Measure("for comparison: full repaint of the panel", iterations, [&] {
    f.Panelbild.Invalidate();
    paint();
  });
  ReportMemory("while running");
  return 0;
}
