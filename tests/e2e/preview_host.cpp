// A host stand-in that leaves without destroying its window, as a host does
// when it is killed or ends by ExitProcess:
//   preview_host exit EVENT   starts a preview in its window, prints
//                             "saver <pid>", and on EVENT calls ExitProcess
//   preview_host wait         the same, then handles messages until killed
// Anything that goes wrong before the line is printed ends it with code 2.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "support/host_standin.h"
#include "support/message_pump.h"

int main(int argc, char** argv) {
  const bool exitOnEvent = argc >= 3 && std::strcmp(argv[1], "exit") == 0;
  if (!exitOnEvent && !(argc >= 2 && std::strcmp(argv[1], "wait") == 0)) return 2;
  HANDLE leave = nullptr;
  if (exitOnEvent && !(leave = OpenEventA(SYNCHRONIZE, FALSE, argv[2]))) return 2;

  // Made with new and never deleted: a host that dies runs no destructors,
  // and this one's would end the saver.
  auto* hostWindow = new host::HostWindow("Dying host", 300, 200, 320, 240);
  ShowWindow(hostWindow->hwnd(), SW_SHOWNOACTIVATE);
  UpdateWindow(hostWindow->hwnd());
  const std::string handle =
      std::to_string(static_cast<int32_t>(reinterpret_cast<intptr_t>(hostWindow->hwnd())));
  auto* saver = new host::SaverProcess("/p " + handle);
  if (!saver->Handle()) return 2;

  // Until the preview's child window is complete (it turns visible last).
  const DWORD end = GetTickCount() + 10000;
  bool covered = false;
  while (!covered && static_cast<int32_t>(end - GetTickCount()) > 0 && saver->Running()) {
    for (const host::WindowInfo& w : hostWindow->Children())
      if (w.style & WS_VISIBLE) covered = true;
    if (!covered) test::PumpMessages(20);
  }
  if (!covered) return 2;
  std::printf("saver %lu\n", static_cast<unsigned long>(saver->Pid()));
  std::fflush(stdout);

  for (;;) {
    if (leave && MsgWaitForMultipleObjects(1, &leave, FALSE, 20, QS_ALLINPUT) == WAIT_OBJECT_0)
      ExitProcess(0);  // the window is left as it is
    test::PumpMessages(20);
  }
}
