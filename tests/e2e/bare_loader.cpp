// Loads a library by its bare name, as a careless program would: the control
// case showing that a planted library would be found.
#include <windows.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  HMODULE library = LoadLibraryA(argv[1]);
  if (!library) return 1;
  FreeLibrary(library);
  return 0;
}
