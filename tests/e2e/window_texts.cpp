// Reads and works another program's wizard window for the setup's tests:
//   window_texts <title> list          prints each visible control of the
//                                      window's pages: class, id, check
//                                      state (0/1, - for none) and text
//   window_texts <title> click <id>    presses the window's button <id>
//   window_texts <title> check <text>  presses the control with that text
// The window is the first whose title starts with <title>. Waits up to
// 20 s for it; exits 1 if it is not found.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

struct Search {
  std::string text;
  HWND found = nullptr;
};

// Top-level windows whose title starts with the text: the wizard adds the
// page's name to its title.
BOOL CALLBACK FindByTitle(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<Search*>(p);
  char title[256] = {};
  GetWindowTextA(w, title, sizeof title);
  if (IsWindowVisible(w) && std::string(title).rfind(s->text, 0) == 0) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

HWND FindWizard(const char* title) {
  for (int i = 0; i < 200; ++i) {
    Search s{title};
    EnumWindows(FindByTitle, reinterpret_cast<LPARAM>(&s));
    if (s.found) return s.found;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return nullptr;
}

std::string Text(HWND w) {
  std::string s(static_cast<size_t>(SendMessageA(w, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
  s.resize(
      static_cast<size_t>(SendMessageA(w, WM_GETTEXT, s.size(), reinterpret_cast<LPARAM>(&s[0]))));
  for (char& c : s)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  return s;
}

std::string ClassName(HWND w) {
  char name[64] = {};
  GetClassNameA(w, name, sizeof name);
  return name;
}

const char* CheckState(HWND w) {
  if (ClassName(w) != "Button") return "-";
  const LONG type = GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK;
  if (type != BS_CHECKBOX && type != BS_AUTOCHECKBOX && type != BS_RADIOBUTTON &&
      type != BS_AUTORADIOBUTTON)
    return "-";
  return SendMessageA(w, BM_GETCHECK, 0, 0) == BST_CHECKED ? "1" : "0";
}

BOOL CALLBACK List(HWND w, LPARAM) {
  if (IsWindowVisible(w))
    std::printf("%s\t%d\t%s\t%s\n", ClassName(w).c_str(), GetDlgCtrlID(w), CheckState(w),
                Text(w).c_str());
  return TRUE;
}

BOOL CALLBACK FindByText(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<Search*>(p);
  if (IsWindowVisible(w) && Text(w) == s->text) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  HWND wizard = FindWizard(argv[1]);
  if (!wizard) {
    std::fprintf(stderr, "no window titled %s\n", argv[1]);
    return 1;
  }
  const std::string command = argv[2];
  if (command == "list") {
    EnumChildWindows(wizard, List, 0);
    return 0;
  }
  if (argc < 4) return 2;
  HWND target = nullptr;
  if (command == "click") {
    target = GetDlgItem(wizard, std::atoi(argv[3]));
  } else if (command == "check") {
    Search s{argv[3]};
    EnumChildWindows(wizard, FindByText, reinterpret_cast<LPARAM>(&s));
    target = s.found;
  }
  if (!target) {
    std::fprintf(stderr, "no control %s\n", argv[3]);
    return 1;
  }
  // Posted, not sent: a page the click opens may run a message loop of its
  // own until it is left, and a sent click would wait for that.
  PostMessageA(target, BM_CLICK, 0, 0);
  return 0;
}
