// A store that fails, on the application's real path: the dialog is the main
// form, the click comes through the message loop, and the error must reach
// the user in a message box although closing the dialog has ended the loop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "app/savInit.h"
#include "settings/speed.h"
#include "settings/tpsavConf.h"
#include "support/host_standin.h"
#include "support/message_pump.h"
#include "support/registry_snapshot.h"
#include "ui/application.h"

namespace {

// Opens the key with read rights only, so the platform refuses the write.
class TfrmConfigReadOnly : public TfrmConfig {
 protected:
  std::unique_ptr<ui::Registry> NewRegistry() const override {
    return std::make_unique<ui::Registry>(KEY_READ);
  }
};

struct SeenBox {
  bool found = false;
  std::string title;
  std::string text;
  bool ownerEnabled = false;
};

TEST(ConfigWriteError, DialogClosesFirstThenTheMessageShows) {
  regtest::KeySnapshot saved(HKEY_CURRENT_USER, speed::kKeyPath);
  regtest::DeleteKey(speed::kKeyPath);
  regtest::WriteDword(speed::kKeyPath, speed::kValueName, 1);

  ui::Application& app = ui::Application::Instance();
  app.Initialize();

  // The owner lives on another thread: the message box disables only the
  // windows of its own thread, so the owner's state shows what FormClose did.
  std::promise<HWND> ownerReady;
  std::atomic<bool> stop{false};
  std::atomic<HWND> formWindow{nullptr};
  SeenBox seen;
  std::thread watcher([&] {
    host::HostWindow owner("Settings host", 100, 100, 500, 400);
    owner.BringToFront();
    ownerReady.set_value(owner.hwnd());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!stop && std::chrono::steady_clock::now() < end) {
      test::PumpMessages(20);
      const std::optional<host::MessageBoxInfo> box = host::FindMessageBox(GetCurrentProcessId());
      if (!box) continue;
      seen.found = true;
      seen.title = box->title;
      seen.text = box->text;
      seen.ownerEnabled = IsWindowEnabled(owner.hwnd()) != FALSE;
      PostMessageA(box->hwnd, WM_COMMAND, IDOK, 0);
      break;
    }
    // The owner goes only after the dialog: destroying it would take the
    // dialog along, across threads.
    if (!seen.found && formWindow) PostMessageA(formWindow, WM_CLOSE, 0, 0);  // don't hang
    while (!stop) test::PumpMessages(20);
  });
  SavedForegroundWindow = ownerReady.get_future().get();

  TfrmConfigReadOnly* form = nullptr;
  app.CreateForm(form);
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  formWindow = form->Handle();
  // The hidden OK's click, as the button would report it.
  PostMessageA(form->Handle(), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(form->butOK.Handle()), BN_CLICKED),
               reinterpret_cast<LPARAM>(form->butOK.Handle()));
  app.Run();
  const bool terminated = app.Terminated();
  app.DestroyForms();
  SavedForegroundWindow = nullptr;
  stop = true;
  watcher.join();

  EXPECT_TRUE(terminated);
  ASSERT_TRUE(seen.found) << "no message box was shown";
  EXPECT_EQ(seen.title, app.Title());
  EXPECT_EQ(seen.text, "Failed to set data for 'Speed'");
  EXPECT_TRUE(seen.ownerEnabled) << "the dialog was not closed before the message";
  regtest::RawValue raw = regtest::ReadRaw(speed::kKeyPath, speed::kValueName);
  ASSERT_TRUE(raw.exists);
  EXPECT_EQ(raw.data, std::vector<BYTE>({1, 0, 0, 0}));
}

}  // namespace
