// Looks at a running program from outside, for the long run: prints the
// address space left free in the process of file name NAME (in all, and
// the largest block, in KiB) and the GDI objects it holds:
//   process_probe NAME  ->  "free 357288 largest 326772 gdi 626 bitmaps 578"
#include <windows.h>
// After windows.h, which it builds on.
#include <tlhelp32.h>

#include <cstdio>

#include "support/process_probe.h"
#include "ui/handle.h"

namespace {

DWORD FindProcess(const char* name) {
  ui::UniqueKernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (BOOL more = Process32First(snapshot.get(), &entry); more;
       more = Process32Next(snapshot.get(), &entry))
    if (_stricmp(entry.szExeFile, name) == 0) found = entry.th32ProcessID;
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const DWORD pid = FindProcess(argv[1]);
  if (!pid) return 3;
  ui::UniqueKernelHandle process(
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
  if (!process) return 4;
  const test::AddressSpace space = test::FreeAddressSpace(process.get());
  const test::GdiCounts gdi = test::GdiObjects(process.get());
  std::printf("free %llu largest %llu gdi %d bitmaps %d\n",
              (unsigned long long)(space.freeBytes >> 10),
              (unsigned long long)(space.largestFreeBlock >> 10), gdi.all, gdi.bitmaps);
  return 0;
}
