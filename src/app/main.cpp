// The program's entry: reads the host's request and runs the mode it asks
// for. Every mode ends with exit code 0.
#include <windows.h>

#include <exception>
#include <optional>

#include "app/run_windows.h"
#include "app/savInit.h"
#include "display/HoraluxUnit.h"
#include "saver/Horaluxscrunit1.h"
#include "saver/run_lock.h"
#include "saver/tpsavPassword.h"
#include "saver/tpsavPreview.h"
#include "settings/tpsavConf.h"
#include "ui/application.h"
#include "ui/system_library.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The saver often lies in a folder anyone can write to (Downloads).
  ui::LimitLibrarySearchToSystem();
  // Before the application object: nothing may look at windows yet.
  ParseCommandLine();

  ui::Application& app = ui::Application::Instance();
  // Held until the forms are freed, so that the run takes the screen-saver
  // mark back before another run can set it.
  std::optional<FullScreenRunLock> runLock;
  try {
    switch (SaverMode) {
      case smRun:
        // A second run would cover the first and clear the mark under it.
        if (!runLock.emplace().Taken()) break;
        app.Initialize();
        app.SetTitle("Horalux");
        app.CreateForm(MainForm);
        app.CreateForm(frmFullScreen);
        ConnectRunWindows(*MainForm, *frmFullScreen);
        MainForm->Run().Open();  // the other monitors' displays, beside MainForm
        app.Run();
        // Nothing of the run may stay in front of the window given back.
        MainForm->Run().Close();
        if (SavedForegroundWindow) SetForegroundWindow(SavedForegroundWindow);
        break;
      case smNoArgs:
      case smConfig:
        app.Initialize();
        app.CreateForm(frmConfig);
        app.Run();
        break;
      case smPreview:
        if (ParentWindow != 0) RunPreview();
        break;
      case smPassword:
        if (ParentWindow != 0) ChangeSaverPassword();
        break;
    }
  } catch (const std::exception& e) {
    app.HandleException(e);
  }
  if (MainForm) MainForm->Run().Close();
  app.DestroyForms();
  return 0;
}
