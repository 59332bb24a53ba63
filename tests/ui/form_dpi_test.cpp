// A form that is not scaled (the saver's full-screen display) keeps one
// pixel of its design to one pixel of the screen whatever the density.
#include <gtest/gtest.h>

#include "support/host_standin.h"
#include "support/message_pump.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/form.h"

namespace {

TEST(UnscaledForm, IgnoresADensityChange) {
  ui::Application::Instance().Initialize();
  ui::Form form;
  form.borderStyle = ui::BorderStyle::Single;
  form.SetBounds(100, 100, 0, 0);
  form.SetClientSize(300, 200);
  ui::Button button;
  button.SetBounds(10, 20, 75, 25);
  button.SetParent(&form);
  form.Show();
  test::PumpMessages(50);
  RECT before, after, client;
  GetWindowRect(form.Handle(), &before);
  RECT suggested{0, 0, 900, 600};
  SendMessageA(form.Handle(), WM_DPICHANGED, MAKEWPARAM(192, 192),
               reinterpret_cast<LPARAM>(&suggested));
  test::PumpMessages(50);
  GetWindowRect(form.Handle(), &after);
  EXPECT_TRUE(EqualRect(&before, &after));
  GetClientRect(form.Handle(), &client);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  EXPECT_EQ(form.Dpi(), 96);
  RECT b;
  GetWindowRect(button.Handle(), &b);
  EXPECT_EQ(b.right - b.left, 75);
  EXPECT_EQ(b.bottom - b.top, 25);
  EXPECT_EQ(button.font.height, -11);
}

}  // namespace
