// Top-level windows. A form is built hidden with its controls; the
// application shows the main form when its loop starts, and closing the main
// form ends the application.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/dpi.h"
#include "ui/font.h"

namespace ui {

enum class BorderStyle { None, Single, Dialog };
enum class WindowState { Normal, Maximized };
enum class Position { Designed, ScreenCenter };
enum class CloseAction { None, Hide, Free };

class Form : public WinControl {
 public:
  Form();
  ~Form() override;

  // The window class name, by default the form's class name.
  virtual const char* ClassName() const { return "TForm"; }

  std::string caption;
  BorderStyle borderStyle = BorderStyle::Single;
  bool stayOnTop = false;
  bool closeBoxOnly = false;  // caption with only the close box
  Position position = Position::Designed;
  LPCSTR cursor = IDC_ARROW;
  Font font;
  bool initiallyVisible = false;
  // Tab, Enter and Escape work as in a dialog box (the message loop hands
  // them to the dialog manager), and activation focuses the first control.
  bool dialogKeys = false;

  // Client size as designed; the window size follows from the frame.
  void SetClientSize(int w, int h);

  // Designed at 96 pixels per inch: a scaled form takes the density of the
  // monitor it opens on, and of the one it is moved to, for the places and
  // sizes of its controls, its client size and the fonts. The designer
  // values are those its controls have when its window is first made.
  bool scaled = false;
  int Dpi() const { return dpi_; }

  WindowState GetWindowState() const { return windowState_; }
  void SetWindowState(WindowState s);

  std::function<void()> OnCreate;
  std::function<void()> OnActivate;
  std::function<void(char& key)> OnKeyPress;
  std::function<void(CloseAction& action)> OnClose;

  void Show();
  void Hide();
  void Close();
  bool Active() const { return active_; }

  // Called by the application once the form is built and its reference set.
  void FinishCreation();

 protected:
  void FillCreateParams(CreateParams& params) override;
  void ApplyWindowState();
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  // Brings the controls, fonts and client size to the density, always from
  // the designer values so that moves back and forth do not drift.
  void ScaleTo(int dpi);
  // The form's own creation step, run from FinishCreation.
  virtual void DoCreate() {
    if (OnCreate) OnCreate();
  }

 private:
  struct DesignedControl {
    Control* control;
    RECT bounds;
    int fontHeight;  // 0: no font of its own
  };
  // Where the form would open: the density of that monitor.
  int OpeningDpi() const;
  // Window size from client size: the frame at the form's density.
  void AddFrame(RECT& r, DWORD style, DWORD exStyle) const;
  void RememberDesign();

  int designClientWidth_ = 0, designClientHeight_ = 0;
  int dpi_ = kDesignDpi;
  bool designKnown_ = false;
  int designFontHeight_ = 0;
  std::vector<DesignedControl> design_;
  WindowState windowState_ = WindowState::Normal;
  bool active_ = false;
  bool closing_ = false;
};

}  // namespace ui
