// The class library's dialog keys on a form of our own: which button Enter
// and Escape press, and the tab order, as the message loop hands the keys
// to the dialog manager.
#include <gtest/gtest.h>

#include <string>

#include "support/host_standin.h"
#include "support/message_pump.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/form.h"
#include "ui/trackbar.h"

namespace {

// Drives a form of three buttons and a track bar with synthetic key messages and checks the focus,
// the recorded clicks and the bar's position. Each button's click handler appends its caption and
// a semicolon to one string, so a test sees both which buttons fired and in what order. One form
// serves the whole suite, and only that string is cleared before each test. Focus, visibility and
// handlers carry over, so a test sets the focus it needs and undoes its other changes.
class KeysForm : public ui::Form {
 public:
  KeysForm() {
    dialogKeys = true;
    SetClientSize(300, 200);
    // Tab orders run against creation order: Other 0, Cancel 1, OK 2, then the bar at 3.
    Place(ok, "OK", 10, 2);
    ok.defaultButton = true;
    Place(cancel, "Cancel", 90, 1);
    cancel.cancelButton = true;
    Place(other, "Other", 170, 0);
    bar.SetBounds(10, 60, 200, 30);
    bar.SetRange(0, 5);
    bar.tabOrder = 3;
    bar.SetParent(this);
  }
  void Place(ui::Button& b, const char* text, int left, int order) {
    b.SetBounds(left, 10, 75, 25);
    b.SetCaption(text);
    b.tabOrder = order;
    // Captures the pointer, not the text, so the caption must outlive the form, as a literal does.
    b.OnClick = [this, text] { clicked += std::string(text) + ";"; };
    b.SetParent(this);
  }
  ui::Button ok, cancel, other;
  ui::TrackBar bar;
  std::string clicked;
};

class DialogKeys : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    form_ = new KeysForm;
    form_->Show();
    test::PumpMessages(200);
  }
  static void TearDownTestSuite() { delete form_; }
  void SetUp() override { form_->clicked.clear(); }

  // One key through the dialog manager, as the message loop does it.
  static void Key(WPARAM vk) {
    for (UINT msg : {WM_KEYDOWN, WM_KEYUP}) {
      // Focus is read anew for each message: if the key press moves it, the release goes to the
      // newly focused control.
      MSG m{GetFocus(), msg, vk, msg == WM_KEYDOWN ? 1 : static_cast<LPARAM>(0xC0000001), 0, {}};
      // A nonzero result means the message has already been handled, so dispatching it here too
      // would deliver it twice.
      if (!IsDialogMessageA(form_->Handle(), &m)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
    }
    test::PumpMessages(20);
  }
  static KeysForm* form_;
};
KeysForm* DialogKeys::form_ = nullptr;

// Relies on the focus that showing the form gave, so no earlier test may have moved it.
TEST_F(DialogKeys, TabFollowsTheTabOrderNotTheCreationOrder) {
  KeysForm& f = *form_;
  // Activation focused the first control in tab order.
  EXPECT_EQ(GetFocus(), f.other.Handle());
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), f.cancel.Handle());
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), f.ok.Handle());
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), f.bar.Handle());
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), f.other.Handle());
  EXPECT_EQ(f.clicked, "");
}

TEST_F(DialogKeys, EnterPressesTheFocusedButtonElseTheDefault) {
  KeysForm& f = *form_;
  SetFocus(f.other.Handle());
  Key(VK_RETURN);
  EXPECT_EQ(f.clicked, "Other;");
  Key(VK_TAB);  // to Cancel
  Key(VK_RETURN);
  EXPECT_EQ(f.clicked, "Other;Cancel;");
  // The bar is no button, so Enter falls to the default one.
  SetFocus(f.bar.Handle());
  Key(VK_RETURN);
  EXPECT_EQ(f.clicked, "Other;Cancel;OK;");
}

TEST_F(DialogKeys, EscapePressesOnlyAVisibleCancelButton) {
  KeysForm& f = *form_;
  SetFocus(f.other.Handle());
  Key(VK_ESCAPE);
  EXPECT_EQ(f.clicked, "Cancel;");
  f.cancel.SetVisible(false);
  Key(VK_ESCAPE);
  EXPECT_EQ(f.clicked, "Cancel;");
  f.cancel.SetVisible(true);
}

TEST_F(DialogKeys, HiddenDefaultButtonIgnoresEnter) {
  KeysForm& f = *form_;
  f.ok.SetVisible(false);
  SetFocus(f.bar.Handle());
  Key(VK_RETURN);
  EXPECT_EQ(f.clicked, "");
  f.ok.SetVisible(true);
}

TEST_F(DialogKeys, TrackBarKeysMoveItAndReportTheChange) {
  KeysForm& f = *form_;
  int changes = 0;
  f.bar.OnChange = [&] { ++changes; };
  f.bar.SetPosition(2);
  EXPECT_EQ(changes, 0) << "a position set from code is no change by the user";
  SetFocus(f.bar.Handle());
  Key(VK_RIGHT);
  EXPECT_EQ(f.bar.Position(), 3);
  EXPECT_EQ(changes, 1);
  // End goes from 3 to 5 as one change, making two in all.
  Key(VK_END);
  Key(VK_RIGHT);  // already at the end: no change
  EXPECT_EQ(f.bar.Position(), 5);
  EXPECT_EQ(changes, 2);
  // The handler refers to a local counter, and the form outlives this test.
  f.bar.OnChange = nullptr;
}

}  // namespace
