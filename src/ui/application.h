// The application object: owns the forms, runs the message loop, and shows
// errors that reach it in a message box titled with the application's title.
// It creates no window of its own.
#pragma once
#include <windows.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ui {

class Form;
class GuiContext;

class Application {
 public:
  static Application& Instance();

  void Initialize();
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& t) { title_ = t; }

  // Creates a form from args; the first one becomes the main form. ref is
  // set before the form's creation handler runs, so handlers may use it.
  template <typename F, typename... Args>
  F* CreateForm(F*& ref, Args&&... args) {
    auto form = std::make_unique<F>(std::forward<Args>(args)...);
    F* p = form.get();
    ref = p;
    Adopt(std::move(form));
    return p;
  }
  Form* MainForm() const { return mainForm_; }

  // Shows the main form, then dispatches messages until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Handles the messages waiting, without blocking.
  void ProcessMessages();

  Application();
  ~Application();

  void HandleException(const std::exception& e);

  // Frees the forms, the last created first.
  void DestroyForms();

  // The library's process-wide state (gui_context.h), and a fresh one in
  // its place.
  GuiContext& Gui();
  void ResetGui();

 private:
  void Adopt(std::unique_ptr<Form> form);
  bool IsDialogKeyMessage(MSG& msg);
  std::unique_ptr<GuiContext> gui_;
  std::vector<std::unique_ptr<Form>> forms_;
  Form* mainForm_ = nullptr;
  std::string title_;
  bool terminated_ = false;
  DWORD threadId_ = 0;
};

}  // namespace ui
