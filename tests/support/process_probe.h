// A running program looked at from outside: the address space left free in
// it, and the GDI objects it holds. Wine counts no GDI objects for
// GetGuiResources, so they are counted in the process's GDI handle table,
// which Wine keeps as Windows does (the process's PEB points at it).
#pragma once
#include <windows.h>
// After windows.h, which it builds on.
#include <winternl.h>

#include <cstdint>
#include <vector>

namespace test {

struct AddressSpace {
  uint64_t freeBytes = 0;
  uint64_t largestFreeBlock = 0;
  // Memory in use: committed, private or mapped (a window's pixels), not
  // the program's and libraries' images, nor space only reserved.
  uint64_t committed = 0;
};

inline AddressSpace FreeAddressSpace(HANDLE process) {
  AddressSpace space;
  MEMORY_BASIC_INFORMATION info{};
  for (uintptr_t at = 0;
       VirtualQueryEx(process, reinterpret_cast<void*>(at), &info, sizeof info) == sizeof info;) {
    if (info.State == MEM_FREE) {
      space.freeBytes += info.RegionSize;
      if (info.RegionSize > space.largestFreeBlock) space.largestFreeBlock = info.RegionSize;
    }
    if (info.State == MEM_COMMIT && info.Type != MEM_IMAGE) space.committed += info.RegionSize;
    const uintptr_t next = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
    if (next <= at) break;
    at = next;
  }
  return space;
}

// One entry of the 32-bit GDI handle table.
struct GdiTableEntry {
  uint64_t object;
  uint32_t owner;
  uint16_t unique;
  uint8_t type;  // 0: a free entry
  uint8_t flags;
  uint64_t user;
};
static_assert(sizeof(GdiTableEntry) == 24, "the table's layout");

// The GDI objects in use, and the bitmaps among them; all is -1 when the
// table cannot be read.
struct GdiCounts {
  int all = -1;
  int bitmaps = 0;
};

inline GdiCounts GdiObjects(HANDLE process) {
  constexpr size_t kEntries = 0x10000;
  constexpr size_t kTableInPeb = 0x94;  // GdiSharedHandleTable of the 32-bit PEB
  constexpr uint8_t kBitmap = 0x09;
  using QueryFn = NTSTATUS(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
  const auto query = reinterpret_cast<QueryFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
  PROCESS_BASIC_INFORMATION basic{};
  GdiCounts counts;
  if (!query || query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0)
    return counts;
  uint32_t table = 0;
  if (!ReadProcessMemory(process,
                         reinterpret_cast<const uint8_t*>(basic.PebBaseAddress) + kTableInPeb,
                         &table, sizeof table, nullptr) ||
      !table)
    return counts;
  std::vector<GdiTableEntry> entries(kEntries);
  if (!ReadProcessMemory(process, reinterpret_cast<const void*>(uintptr_t(table)), entries.data(),
                         entries.size() * sizeof(GdiTableEntry), nullptr))
    return counts;
  counts.all = 0;
  for (const GdiTableEntry& e : entries) {
    counts.all += e.type != 0;
    counts.bitmaps += e.type == kBitmap;
  }
  return counts;
}

}  // namespace test
