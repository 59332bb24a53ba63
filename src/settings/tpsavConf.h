// The settings dialog: a title, a credits line and an OK button; behind
// them a hidden speed setting backed by the registry.
#pragma once
#include <memory>

#include "ui/button.h"
#include "ui/form.h"
#include "ui/registry.h"
#include "ui/static_text.h"
#include "ui/trackbar.h"

class TfrmConfig : public ui::Form {
 public:
  TfrmConfig();
  const char* ClassName() const override { return "TfrmConfig"; }

  ui::Button butOK;         // hidden "OK": stores the speed, then closes
  ui::Button butCancel;     // hidden "Cancel": closes without storing
  ui::TrackBar SpeedBar;    // hidden: the speed, 0..5, read from the registry
  ui::StaticText Label2;    // hidden: "Actual selection: "
  ui::StaticText labSpeed;  // hidden: the name of SpeedBar's position
  ui::StaticText Label4;    // the credits line
  ui::StaticText Label5;    // the title, "Horalux - Screensaver"
  ui::Button Button1;       // the visible "OK": closes without storing

  // Handlers: FormCreate loads the stored speed into SpeedBar;
  // SpeedBarChange sets labSpeed's text; FormClose gives the owner back its
  // input and the foreground. The buttons do what is said beside them.
  void butOKClick();
  void FormClose(ui::CloseAction& action);
  void butCancelClick();
  void SpeedBarChange();
  void FormCreate();
  void Button1Click();

 protected:
  // The owner step: the window that was in front owns the dialog and is
  // disabled while it is open, unless it does not answer.
  void FillCreateParams(ui::CreateParams& params) override;
  // A fresh wrapper for each load or store.
  virtual std::unique_ptr<ui::Registry> NewRegistry() const;

 private:
  HWND owner_ = nullptr;  // the window disabled for the dialog, if any
};

extern TfrmConfig* frmConfig;
