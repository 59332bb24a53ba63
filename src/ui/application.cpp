#include "ui/application.h"

#include <atomic>

#include "ui/compositor.h"
#include "ui/form.h"
#include "ui/gui_context.h"

namespace ui {

Application& Application::Instance() {
  static Application app;
  return app;
}

Application::Application() = default;
Application::~Application() = default;

GuiContext& Gui() { return Application::Instance().Gui(); }

size_t GuiContext::NewSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

GuiContext& Application::Gui() {
  if (!gui_) gui_ = std::make_unique<GuiContext>();
  return *gui_;
}

void Application::ResetGui() { gui_ = std::make_unique<GuiContext>(); }

void Application::Initialize() {
  threadId_ = GetCurrentThreadId();
  if (title_.empty()) {
    // Like any program's default title: its file name without the extension.
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name = path;
    name = name.substr(name.find_last_of("\\/") + 1);
    title_ = name.substr(0, name.find_last_of('.'));
  }
}

void Application::Adopt(std::unique_ptr<Form> form) {
  Form* f = form.get();
  forms_.push_back(std::move(form));
  if (!mainForm_) mainForm_ = f;
  f->FinishCreation();
}

void Application::Run() {
  if (threadId_ == 0) threadId_ = GetCurrentThreadId();
  if (mainForm_ && !terminated_) mainForm_->Show();
  MSG msg;
  while (!terminated_) {
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    if (!IsDialogKeyMessage(msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

void Application::ProcessMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      terminated_ = true;
      break;
    }
    if (!IsDialogKeyMessage(msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

bool Application::IsDialogKeyMessage(MSG& msg) {
  if (!msg.hwnd) return false;
  HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  for (const auto& f : forms_)
    if (f->dialogKeys && f->Handle() == root) return IsDialogMessageA(root, &msg) != FALSE;
  return false;
}

void Application::Terminate() {
  terminated_ = true;
  // Wake the loop; a quit message would also end any message box shown
  // while closing, so post a plain one.
  PostThreadMessageA(threadId_ ? threadId_ : GetCurrentThreadId(), WM_NULL, 0, 0);
}

void Application::HandleException(const std::exception& e) {
  MessageBoxA(nullptr, e.what(), title_.c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

void Application::DestroyForms() {
  while (!forms_.empty()) forms_.pop_back();
  mainForm_ = nullptr;
}

}  // namespace ui
