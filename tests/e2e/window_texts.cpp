// Reads and works another program's wizard window for the setup's tests:
//   window_texts <title> list          prints each visible control of the
//                                      window's pages: class, id, check
//                                      state (0/1, - for none) and text
//   window_texts <title> click <id>    presses the window's button <id>
//   window_texts <title> check <text>  presses the control with that text
//   window_texts <title> fits <text>   checks that the static control whose
//                                      text starts so shows all its lines
//                                      above every control below it and
//                                      inside its page (exits 1 if not)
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

struct Below {
  HWND label;
  RECT text;  // the label's text as drawn, in screen coordinates
  int failures = 0;
};

// Visible siblings that start below the label's top and share columns with
// it must start below its last line.
BOOL CALLBACK CheckBelow(HWND w, LPARAM p) {
  auto* b = reinterpret_cast<Below*>(p);
  if (w == b->label || !IsWindowVisible(w) || GetParent(w) != GetParent(b->label)) return TRUE;
  RECT r;
  GetWindowRect(w, &r);
  RECT label;
  GetWindowRect(b->label, &label);
  if (r.top <= label.top || r.right <= b->text.left || r.left >= b->text.right) return TRUE;
  if (r.top < b->text.bottom) {
    std::printf("text ends at %ld, under the %s \"%s\" from %ld\n", b->text.bottom - label.top,
                ClassName(w).c_str(), Text(w).c_str(), r.top - label.top);
    ++b->failures;
  }
  return TRUE;
}

struct Prefix {
  std::string text;
  HWND found = nullptr;
};

BOOL CALLBACK FindStaticByPrefix(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<Prefix*>(p);
  if (IsWindowVisible(w) && ClassName(w) == "Static" && Text(w).rfind(s->text, 0) == 0) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

// Visible controls must end inside their page.
BOOL CALLBACK CheckInside(HWND w, LPARAM p) {
  RECT r, page;
  GetWindowRect(w, &r);
  GetWindowRect(GetParent(w), &page);
  if (IsWindowVisible(w) && r.bottom > page.bottom) {
    std::printf("the %s \"%s\" ends %ld px below its page\n", ClassName(w).c_str(), Text(w).c_str(),
                r.bottom - page.bottom);
    ++*reinterpret_cast<int*>(p);
  }
  return TRUE;
}

int Fits(HWND wizard, const char* prefix) {
  Prefix s{prefix};
  EnumChildWindows(wizard, FindStaticByPrefix, reinterpret_cast<LPARAM>(&s));
  if (!s.found) {
    std::printf("no text starting \"%s\"\n", prefix);
    return 1;
  }
  // The text measured as a static control draws it, at the label's width.
  RECT label;
  GetWindowRect(s.found, &label);
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(s.found)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(s.found, &text[0], static_cast<int>(text.size()))));
  // Another process's font cannot be selected here: the wizard's, the
  // dialog font (MS Shell Dlg, 8 points), is made again at the display's
  // DPI.
  HDC dc = GetDC(s.found);
  HFONT font = CreateFontW(-MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0,
                           0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Shell Dlg");
  HGDIOBJ old = SelectObject(dc, font);
  RECT measured{0, 0, label.right - label.left, 0};
  DrawTextW(dc, text.c_str(), -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(s.found, dc);
  Below b{s.found, {label.left, label.top, label.right, label.top + measured.bottom}};
  if (b.text.bottom > label.bottom) {
    std::printf("text of %ld px in a label of %ld px\n", measured.bottom, label.bottom - label.top);
    ++b.failures;
  }
  RECT page;
  GetWindowRect(GetParent(s.found), &page);
  if (b.text.bottom > page.bottom) {
    std::printf("text ends %ld px below its page\n", b.text.bottom - page.bottom);
    ++b.failures;
  }
  EnumChildWindows(GetParent(s.found), CheckBelow, reinterpret_cast<LPARAM>(&b));
  EnumChildWindows(GetParent(s.found), CheckInside, reinterpret_cast<LPARAM>(&b.failures));
  return b.failures ? 1 : 0;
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
  if (command == "fits") return Fits(wizard, argv[3]);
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
