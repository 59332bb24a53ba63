// Top-level windows. A form is built hidden with its controls; the
// application shows the main form when its loop starts, and closing the main
// form ends the application.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "control.h"
#include "font.h"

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
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  // The form's own creation step, run from FinishCreation.
  virtual void DoCreate() {
    if (OnCreate) OnCreate();
  }

 private:
  int designClientWidth_ = 0, designClientHeight_ = 0;
  WindowState windowState_ = WindowState::Normal;
  bool active_ = false;
  bool closing_ = false;
};

}  // namespace ui
