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

  ui::Button butOK;
  ui::Button butCancel;
  ui::TrackBar SpeedBar;
  ui::StaticText Label2;
  ui::StaticText labSpeed;
  ui::StaticText Label4;
  ui::StaticText Label5;
  ui::Button Button1;

  void butOKClick();
  void FormClose(ui::CloseAction& action);
  void butCancelClick();
  void SpeedBarChange();
  void FormCreate();
  void Button1Click();

 protected:
  // The owner step: the window that was in front owns the dialog and is
  // disabled while it is open.
  void FillCreateParams(ui::CreateParams& params) override;
  // A fresh wrapper for each load or store.
  virtual std::unique_ptr<ui::Registry> NewRegistry() const;
};

extern TfrmConfig* frmConfig;
