#include "HoraluxUnit.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm() {
  caption = "Horalux";
  borderStyle = ui::BorderStyle::None;
  stayOnTop = true;
  color = 0x000000;
  cursor = IDC_CROSS;
  SetBounds(214, 176, 688, 768);
  SetClientSize(688, 768);
  OnActivate = [this] { SetWindowState(ui::WindowState::Maximized); };
  OnKeyPress = [this](char&) { Close(); };
}
