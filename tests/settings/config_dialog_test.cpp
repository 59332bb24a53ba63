// The settings dialog in this process, against Wine's real registry: its
// layout, the load and store of the speed, and the owner window's state.
#include "settings/tpsavConf.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "app/savInit.h"
#include "settings/speed.h"
#include "support/host_standin.h"
#include "support/message_pump.h"
#include "support/registry_snapshot.h"
#include "ui/application.h"

namespace {

// Drives a TfrmConfig inside the test process and judges it from outside, through window messages,
// window geometry and raw registry reads. The fixture starts each test without the speed key and
// without a saved foreground window. A test first prepares the registry and the owner, then calls
// Open(), because the dialog takes its state from both as it opens. After that it moves the track
// bar or closes the form and compares the registry and the owner with what was there before. The
// loading, storing and closing suites derive from the same fixture and differ in their parameters.
std::string Text(HWND hwnd) {
  char buf[256] = {};
  GetWindowTextA(hwnd, buf, sizeof buf);
  return buf;
}

// Lower-cases the name because window classes are matched without regard to case and the system
// may report "Static" or "Button". The form's own TfrmConfig therefore has to be expected as
// "tfrmconfig".
std::string ClassOf(HWND hwnd) {
  char buf[256] = {};
  GetClassNameA(hwnd, buf, sizeof buf);
  std::string s = buf;
  // tolower takes an int in the range of unsigned char, so a negative char must be converted
  // first.
  for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return s;
}

// Gives the child's rectangle in its parent's client coordinates, the same system the designed
// places use. MapWindowPoints treats the RECT as two POINTs, hence the count of 2.
RECT ClientBounds(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Uses EXPECT because gtest's ASSERT macros cannot return from a function with a result. If the
// value is missing or has the wrong size, -1000 comes back, which is no speed, so the caller's
// comparison fails as well.
int StoredSpeed() {
  regtest::RawValue raw = regtest::ReadRaw(speed::kKeyPath, speed::kValueName);
  EXPECT_TRUE(raw.exists);
  EXPECT_EQ(raw.type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(raw.data.size(), 4u);
  int32_t v = -1000;
  if (raw.data.size() == 4) std::memcpy(&v, raw.data.data(), 4);
  return v;
}

class ConfigDialogTest : public ::testing::Test {
 protected:
  // The members are constructed before SetUp runs, so saved_ has seen the user's key before it is
  // deleted here. Without the deletion a speed left in the registry would change the position the
  // dialog opens with.
  void SetUp() override {
    ui::Application::Instance().Initialize();
    regtest::DeleteKey(speed::kKeyPath);
    SavedForegroundWindow = nullptr;
  }
  void TearDown() override {
    form_.reset();
    SavedForegroundWindow = nullptr;
  }
  // Call this after the registry and SavedForegroundWindow are ready. FinishCreation is a separate
  // step after the constructor, and the pumping lets messages posted during creation be handled
  // before a test looks. The reference stays valid until the next Open() or TearDown.
  TfrmConfig& Open() {
    form_ = std::make_unique<TfrmConfig>();
    form_->FinishCreation();
    test::PumpMessages(100);
    return *form_;
  }
  bool Shown() const { return form_ && IsWindowVisible(form_->Handle()); }

  // Declared before form_, so it is destroyed after it and the form is gone by the time the
  // snapshot ends.
  regtest::KeySnapshot saved_{HKEY_CURRENT_USER, speed::kKeyPath};
  std::unique_ptr<TfrmConfig> form_;
};

// --- layout -------------------------------------------------------------

TEST_F(ConfigDialogTest, FormIsACentredDialogWithOnlyACloseBox) {
  TfrmConfig& f = Open();
  HWND h = f.Handle();
  ASSERT_TRUE(IsWindowVisible(h));
  EXPECT_EQ(ClassOf(h), "tfrmconfig");
  EXPECT_EQ(Text(h), "Horalux - Screensaver");
  RECT client;
  GetClientRect(h, &client);
  EXPECT_EQ(client.right, 341);
  EXPECT_EQ(client.bottom, 175);
  const LONG style = GetWindowLongA(h, GWL_STYLE), ex = GetWindowLongA(h, GWL_EXSTYLE);
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. Testing for non-zero would accept a
  // window with just a border, so the whole mask is compared.
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_CHILD));
  EXPECT_TRUE(ex & WS_EX_DLGMODALFRAME);
  RECT w;
  GetWindowRect(h, &w);
  // Centred on the primary screen by its full size, not its work area. On a screen 1024 wide, a
  // window 350 wide would start at (1024 - 350) / 2 = 337.
  EXPECT_EQ(w.left, (GetSystemMetrics(SM_CXSCREEN) - (w.right - w.left)) / 2);
  EXPECT_EQ(w.top, (GetSystemMetrics(SM_CYSCREEN) - (w.bottom - w.top)) / 2);
}

TEST_F(ConfigDialogTest, ControlsSitWhereDesignedInCreationAndTabOrder) {
  TfrmConfig& f = Open();
  struct Expected {
    ui::WinControl* control;
    const char* className;
    int left, top, width, height;  // width -1: sized to the text
    const char* text;
    bool visible;
  };
  const Expected expected[] = {
      {&f.Label2, "static", 48, 120, -1, -1, "Actual selection: ", false},
      {&f.labSpeed, "static", 96, 144, -1, -1, "Very fast", false},
      {&f.Label4, "static", 53, 56, -1, -1, "Made by the Horalux team - free software", true},
      {&f.Label5, "static", 70, 32, -1, -1, "Horalux - Screensaver", true},
      {&f.butOK, "button", 184, 120, 75, 25, "OK", false},
      {&f.butCancel, "button", 264, 136, 75, 25, "Cancel", false},
      {&f.SpeedBar, "msctls_trackbar32", -8, 72, 201, 33, "", false},
      {&f.Button1, "button", 176, 80, 75, 25, "OK", true},
  };
  // A new child window goes below its siblings in the z-order, so walking from GW_CHILD with
  // GW_HWNDNEXT meets the controls in creation order. Dialog navigation follows the same order,
  // which makes this the tab order too.
  HWND child = GetWindow(f.Handle(), GW_CHILD);
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.text);
    HWND h = e.control->Handle();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(child, h) << "out of creation order";
    child = GetWindow(child, GW_HWNDNEXT);
    EXPECT_EQ(ClassOf(h), e.className);
    EXPECT_EQ(Text(h), e.text);
    // IsWindowVisible also looks at the parents, so the true cases hold just because Open() has
    // shown the form.
    EXPECT_EQ(IsWindowVisible(h) != FALSE, e.visible);
    const RECT r = ClientBounds(h);
    EXPECT_EQ(r.left, e.left);
    EXPECT_EQ(r.top, e.top);
    if (e.width >= 0) {
      EXPECT_EQ(r.right - r.left, e.width);
      EXPECT_EQ(r.bottom - r.top, e.height);
    } else {
      // The extent of a text depends on the font the system supplies, so the labels get lower
      // bounds instead of exact sizes.
      EXPECT_GT(r.right - r.left, 10);
      EXPECT_GE(r.bottom - r.top, 12);
    }
    if (!*e.text) continue;  // the track bar shows no text and keeps no font
    LOGFONTA lf{};
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(h, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    GetObjectA(font, sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    // A negative lfHeight is the character height in pixels without internal leading. 12 pixels at
    // 96 dpi are 9 points.
    EXPECT_EQ(lf.lfHeight, -12);
  }
  EXPECT_EQ(child, nullptr) << "a control too many";
  // A label sized to its text: the credits line is wider than the title.
  EXPECT_GT(ClientBounds(f.Label4.Handle()).right - 53, ClientBounds(f.Label5.Handle()).right - 70);

  const LONG okStyle = GetWindowLongA(f.butOK.Handle(), GWL_STYLE);
  // The button kind is a number in the low bits, not a set of flags, so it is masked out and
  // compared whole.
  EXPECT_EQ(okStyle & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  for (HWND tab : {f.butOK.Handle(), f.butCancel.Handle(), f.SpeedBar.Handle(), f.Button1.Handle()})
    EXPECT_TRUE(GetWindowLongA(tab, GWL_STYLE) & WS_TABSTOP);
  // Only the visible OK can take the keyboard, so it has it from the start.
  EXPECT_EQ(GetNextDlgTabItem(f.Handle(), nullptr, FALSE), f.Button1.Handle());
  EXPECT_EQ(GetFocus(), f.Button1.Handle());
}

// Moved to a monitor of another density, the dialog takes the system's
// rectangle and lays itself out again from its 96-dpi places, so that going
// there and back leaves every control where it was.
TEST_F(ConfigDialogTest, DpiChangeScalesFromTheDesignAndBackAgain) {
  TfrmConfig& f = Open();
  HWND h = f.Handle();
  ASSERT_EQ(f.Dpi(), 96);
  struct Designed {
    ui::NativeControl* control;
    int left, top, width, height;  // width -1: sized to the text
  };
  const Designed designed[] = {
      {&f.Label2, 48, 120, -1, -1},   {&f.labSpeed, 96, 144, -1, -1},
      {&f.Label4, 53, 56, -1, -1},    {&f.Label5, 70, 32, -1, -1},
      {&f.butOK, 184, 120, 75, 25},   {&f.butCancel, 264, 136, 75, 25},
      {&f.SpeedBar, -8, 72, 201, 33}, {&f.Button1, 176, 80, 75, 25},
  };
  // Taken before the first change, since label sizes come from measured text and cannot be
  // calculated from the table.
  std::vector<RECT> at96;
  for (const Designed& d : designed) at96.push_back(ClientBounds(d.control->Handle()));

  // Going from 144 straight to 192 exposes scaling from the current place instead of the design.
  // Label4's left of 53 becomes 79.5, rounded to 80, at 144 dpi. Scaling that 80 on to 192 would
  // give 107, while the design gives 106.
  for (int dpi : {144, 192, 96}) {
    SCOPED_TRACE(dpi);
    const int clientW = MulDiv(341, dpi, 96), clientH = MulDiv(175, dpi, 96);
    RECT suggested{300, 200, 300 + clientW, 200 + clientH};
    // Grows the wanted client area by the frame, so that a form taking this window rectangle ends
    // up with exactly clientW by clientH inside. At 144 dpi that is 512 by 263, from 511.5 and
    // 262.5.
    AdjustWindowRectEx(&suggested, GetWindowLongA(h, GWL_STYLE), FALSE,
                       GetWindowLongA(h, GWL_EXSTYLE));
    // The message carries the new density in both words of wParam and a pointer to the rectangle
    // in lParam. It is sent, not posted, so the local rectangle is still alive while the form
    // reads it.
    SendMessageA(h, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    test::PumpMessages(50);
    EXPECT_EQ(f.Dpi(), dpi);
    RECT w, client;
    GetWindowRect(h, &w);
    EXPECT_TRUE(EqualRect(&w, &suggested)) << "not the system's rectangle";
    GetClientRect(h, &client);
    EXPECT_EQ(client.right, clientW);
    EXPECT_EQ(client.bottom, clientH);
    for (size_t i = 0; i < std::size(designed); ++i) {
      const Designed& d = designed[i];
      SCOPED_TRACE(Text(d.control->Handle()));
      const RECT r = ClientBounds(d.control->Handle());
      EXPECT_EQ(r.left, MulDiv(d.left, dpi, 96));
      EXPECT_EQ(r.top, MulDiv(d.top, dpi, 96));
      if (d.width >= 0) {
        EXPECT_EQ(r.right - r.left, MulDiv(d.width, dpi, 96));
        EXPECT_EQ(r.bottom - r.top, MulDiv(d.height, dpi, 96));
      } else if (dpi == 96) {
        EXPECT_TRUE(EqualRect(&r, &at96[i])) << "a label did not come back";
      } else {
        // Measured anew in the larger font.
        EXPECT_GT(r.bottom - r.top, at96[i].bottom - at96[i].top);
        EXPECT_GT(r.right - r.left, at96[i].right - at96[i].left);
      }
      // The hidden track bar is designed to start at -8, outside the client area, so the bounds
      // apply to visible controls alone.
      if (IsWindowVisible(d.control->Handle())) {
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.right, client.right);
        EXPECT_LE(r.bottom, client.bottom);
      }
      if (d.control == &f.SpeedBar) continue;  // shows no text and keeps no font
      LOGFONTA lf{};
      HFONT font = reinterpret_cast<HFONT>(SendMessageA(d.control->Handle(), WM_GETFONT, 0, 0));
      ASSERT_NE(font, nullptr);
      ASSERT_NE(GetObjectA(font, sizeof lf, &lf), 0) << "the control holds a deleted font";
      // The font height follows the density like the places do: -12, -18 and -24 at 96, 144 and
      // 192 dpi.
      EXPECT_EQ(lf.lfHeight, -MulDiv(12, dpi, 96));
    }
  }
}

TEST_F(ConfigDialogTest, TrackBarHasSixTickedPositionsBelowTheBar) {
  TfrmConfig& f = Open();
  HWND bar = f.SpeedBar.Handle();
  EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMIN, 0, 0), 0);
  EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMAX, 0, 0), 5);
  // SetUp removed the key, so this is the default position, "Very fast".
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 4);
  // The count includes the ticks at both ends, so the range 0 to 5 with a tick at each position
  // gives 6.
  EXPECT_EQ(SendMessageA(bar, TBM_GETNUMTICS, 0, 0), 6);
  EXPECT_EQ(SendMessageA(bar, TBM_GETSELSTART, 0, 0), 0);
  EXPECT_EQ(SendMessageA(bar, TBM_GETSELEND, 0, 0), 0);
  const LONG style = GetWindowLongA(bar, GWL_STYLE);
  EXPECT_FALSE(style & TBS_VERT);
  EXPECT_TRUE(style & TBS_AUTOTICKS);
  EXPECT_EQ(style & (TBS_TOP | TBS_BOTH | TBS_NOTICKS), 0);  // TBS_BOTTOM is 0
}

// --- loading ------------------------------------------------------------

struct LoadCase {
  // Becomes the last part of the test's name, so it must be unique within the suite and made of
  // letters and digits.
  const char* label;
  // When false, type, data and readOnlyKey are ignored.
  bool keyExists;
  DWORD type;        // REG_NONE: no "Speed" value
  // A std::string with an explicit length keeps embedded zero bytes, which a plain literal would
  // cut off.
  std::string data;  // raw bytes
  bool readOnlyKey;  // the user may only read the key
  int position;
  const char* text;
};

class ConfigLoad : public ConfigDialogTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ConfigLoad, ShowsTheStoredPositionAndWritesNothing) {
  const LoadCase& c = GetParam();
  if (c.keyExists) {
    // Writing a value also creates the key. For REG_NONE an unrelated value is written, which
    // gives a key that exists but holds no "Speed".
    if (c.type != REG_NONE)
      regtest::WriteRaw(speed::kKeyPath, speed::kValueName, c.type, c.data.data(),
                        static_cast<DWORD>(c.data.size()));
    else
      regtest::WriteDword(speed::kKeyPath, "Unrelated", 1);
    // Must follow the writes, which need more than read access. The case stores 1 yet expects 4:
    // without full access the dialog falls back to the default, although the value itself could be
    // read.
    if (c.readOnlyKey) regtest::GrantOnly(speed::kKeyPath, KEY_READ);
  }
  const regtest::RawValue before = regtest::ReadRaw(speed::kKeyPath, speed::kValueName);

  TfrmConfig& f = Open();
  EXPECT_EQ(f.SpeedBar.Position(), c.position);
  EXPECT_EQ(SendMessageA(f.SpeedBar.Handle(), TBM_GETPOS, 0, 0), c.position);
  EXPECT_EQ(Text(f.labSpeed.Handle()), c.text);

  // Opening the dialog must not create the key either, which the NoKey case checks.
  EXPECT_EQ(regtest::KeyExists(speed::kKeyPath), c.keyExists);
  const regtest::RawValue after = regtest::ReadRaw(speed::kKeyPath, speed::kValueName);
  EXPECT_EQ(after.exists, before.exists);
  EXPECT_EQ(after.type, before.type);
  EXPECT_EQ(after.data, before.data);
}

// The four bytes as they lie in memory, low byte first: Dword(1) is 01 00 00 00. Dword(1) +
// Dword(0) is therefore the eight bytes of a 64-bit 1.
std::string Dword(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// Two rules meet here. A REG_DWORD outside 0 to 5 is clamped to the nearer end, so 9 gives 5 and
// -3 gives 0. Another type gives the default 4, even REG_BINARY with exactly four bytes.
INSTANTIATE_TEST_SUITE_P(
    Values, ConfigLoad,
    ::testing::Values(
        LoadCase{"NoKey", false, REG_NONE, "", false, 4, "Very fast"},
        LoadCase{"NoValue", true, REG_NONE, "", false, 4, "Very fast"},
        LoadCase{"Zero", true, REG_DWORD, Dword(0), false, 0, "Extremely slow"},
        LoadCase{"Two", true, REG_DWORD, Dword(2), false, 2, "Slow"},
        LoadCase{"Five", true, REG_DWORD, Dword(5), false, 5, "Extremely fast"},
        LoadCase{"NineClamped", true, REG_DWORD, Dword(9), false, 5, "Extremely fast"},
        LoadCase{"MinusThreeClamped", true, REG_DWORD, Dword(-3), false, 0, "Extremely slow"},
        LoadCase{"StringHoldingThree", true, REG_SZ, std::string("3\0", 2), false, 4, "Very fast"},
        LoadCase{"EightBinaryBytes", true, REG_BINARY, std::string(8, '\1'), false, 4, "Very fast"},
        LoadCase{"FourBinaryBytes", true, REG_BINARY, Dword(1), false, 4, "Very fast"},
        LoadCase{"Qword", true, REG_QWORD, Dword(1) + Dword(0), false, 4, "Very fast"},
        LoadCase{"KeyWithoutFullAccess", true, REG_DWORD, Dword(1), true, 4, "Very fast"}),
    [](const ::testing::TestParamInfo<LoadCase>& i) { return i.param.label; });

// The steps build on each other from the default 4: left to 3, home to 0, right to 1, end to 5.
TEST_F(ConfigDialogTest, MovingTheThumbNamesTheNewPosition) {
  TfrmConfig& f = Open();
  HWND bar = f.SpeedBar.Handle();
  struct Step {
    WPARAM key;
    int position;
    const char* text;
  };
  for (const Step& s : {Step{VK_LEFT, 3, "Fast"}, Step{VK_HOME, 0, "Extremely slow"},
                        Step{VK_RIGHT, 1, "Very slow"}, Step{VK_END, 5, "Extremely fast"}}) {
    // The keys are sent straight to the track bar, which is hidden and could not get the focus.
    SendMessageA(bar, WM_KEYDOWN, s.key, 0);
    SendMessageA(bar, WM_KEYUP, s.key, 0);
    EXPECT_EQ(f.SpeedBar.Position(), s.position);
    EXPECT_EQ(Text(f.labSpeed.Handle()), s.text);
  }
  // A position without a name leaves the label alone.
  f.SpeedBar.SetRange(0, 10);
  // In the widened range the End key goes to 10, which has no name, so the label still shows the
  // text of the last step.
  SendMessageA(bar, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(f.SpeedBar.Position(), 10);
  EXPECT_EQ(Text(f.labSpeed.Handle()), "Extremely fast");
}

// --- storing and closing -----------------------------------------------

struct StoreCase {
  const char* label;
  bool keyExists;
  DWORD type;
  std::string data;
  int position;
};

class ConfigStore : public ConfigDialogTest, public ::testing::WithParamInterface<StoreCase> {};

// The handler is called directly because the button is hidden. StoredSpeed also checks the type,
// so the OverAString case proves that the old REG_SZ was replaced and not just its bytes.
TEST_P(ConfigStore, HiddenOkWritesThePositionAsDwordAndCloses) {
  const StoreCase& c = GetParam();
  if (c.keyExists)
    regtest::WriteRaw(speed::kKeyPath, speed::kValueName, c.type, c.data.data(),
                      static_cast<DWORD>(c.data.size()));
  TfrmConfig& f = Open();
  // In each case this differs from the position loaded (4, 4 and 1), so a store of the loaded
  // value would be noticed.
  f.SpeedBar.SetPosition(c.position);
  f.butOKClick();
  EXPECT_FALSE(Shown());
  ASSERT_TRUE(regtest::KeyExists(speed::kKeyPath));
  EXPECT_EQ(StoredSpeed(), c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ConfigStore,
    ::testing::Values(StoreCase{"KeyAbsent", false, REG_NONE, "", 0},
                      StoreCase{"OverAString", true, REG_SZ, std::string("3\0", 2), 5},
                      StoreCase{"OverADword", true, REG_DWORD, Dword(1), 2}),
    [](const ::testing::TestParamInfo<StoreCase>& i) { return i.param.label; });

// A key that cannot be opened is skipped without an error and the dialog still closes. The stored
// 1 must survive although the bar stands at 3.
TEST_F(ConfigDialogTest, KeyThatCannotBeOpenedForStoringIsPassedOverSilently) {
  regtest::WriteDword(speed::kKeyPath, speed::kValueName, 1);
  regtest::GrantOnly(speed::kKeyPath, KEY_READ);
  TfrmConfig& f = Open();
  f.SpeedBar.SetPosition(3);
  EXPECT_NO_THROW(f.butOKClick());
  EXPECT_FALSE(Shown());
  regtest::ResetAccess(speed::kKeyPath);
  EXPECT_EQ(StoredSpeed(), 1);
}

// Every way to close but the hidden OK leaves the registry alone.
enum class CloseWay { VisibleOk, HiddenCancel, CloseBox, CloseMessage };

class ConfigClose : public ConfigDialogTest, public ::testing::WithParamInterface<CloseWay> {
 protected:
  // The hidden Cancel is reached through its handler, the other ways through the messages a user's
  // action would cause. The pumping afterwards lets the change of activation finish before the
  // foreground window is checked.
  void CloseBy(TfrmConfig& f, CloseWay way) {
    switch (way) {
      case CloseWay::VisibleOk: SendMessageA(f.Button1.Handle(), BM_CLICK, 0, 0); break;
      case CloseWay::HiddenCancel: f.butCancelClick(); break;
      case CloseWay::CloseBox: SendMessageA(f.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); break;
      case CloseWay::CloseMessage: SendMessageA(f.Handle(), WM_CLOSE, 0, 0); break;
    }
    test::PumpMessages(100);
  }
};

TEST_P(ConfigClose, StoredValueStaysAndTheOwnerComesBack) {
  regtest::WriteDword(speed::kKeyPath, speed::kValueName, 2);
  host::HostWindow owner("Settings host", 100, 100, 500, 400);
  owner.BringToFront();
  // Has to be set before Open(), which takes the dialog's owner from it.
  SavedForegroundWindow = owner.hwnd();
  TfrmConfig& f = Open();
  EXPECT_EQ(GetWindow(f.Handle(), GW_OWNER), owner.hwnd());
  EXPECT_FALSE(IsWindowEnabled(owner.hwnd()));
  // Moved away from the stored 2, so that an unwanted store on closing would show up as 5.
  f.SpeedBar.SetPosition(5);
  CloseBy(f, GetParam());
  EXPECT_FALSE(Shown());
  // The dialog disabled its owner while open, as a modal dialog does. It has to enable it again on
  // closing, since a disabled window takes no input.
  EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
  EXPECT_EQ(GetForegroundWindow(), owner.hwnd());
  EXPECT_EQ(StoredSpeed(), 2);
}

// The names are indexed by the enumerator's value and must stay in the order of CloseWay. A new
// way to close needs an entry here, in CloseBy and in the instantiation.
std::string CloseWayName(const ::testing::TestParamInfo<CloseWay>& i) {
  static const char* const names[] = {"VisibleOk", "HiddenCancel", "CloseBox", "CloseMessage"};
  return names[static_cast<int>(i.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, ConfigClose,
                         ::testing::Values(CloseWay::VisibleOk, CloseWay::HiddenCancel,
                                           CloseWay::CloseBox, CloseWay::CloseMessage),
                         CloseWayName);

TEST_F(ConfigDialogTest, HiddenOkAlsoHandsTheOwnerBack) {
  host::HostWindow owner("Settings host", 100, 100, 500, 400);
  owner.BringToFront();
  SavedForegroundWindow = owner.hwnd();
  TfrmConfig& f = Open();
  EXPECT_FALSE(IsWindowEnabled(owner.hwnd()));
  f.butOKClick();
  // Checked before any pumping: the owner must be enabled by the time the click handler returns.
  // The foreground is checked after messages have been handled.
  EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
  test::PumpMessages(100);
  EXPECT_EQ(GetForegroundWindow(), owner.hwnd());
  // The bar was not moved and there was no key, so the default 4 is what gets written.
  EXPECT_EQ(StoredSpeed(), 4);
}

// The other window is in front when the dialog opens, but SavedForegroundWindow is null. This
// shows that the dialog does not pick the current foreground window as owner by itself.
TEST_F(ConfigDialogTest, WithoutASavedWindowThereIsNoOwnerAndNothingIsDisabled) {
  host::HostWindow other("Another window", 100, 100, 500, 400);
  other.BringToFront();
  TfrmConfig& f = Open();
  EXPECT_EQ(GetWindow(f.Handle(), GW_OWNER), nullptr);
  EXPECT_TRUE(IsWindowEnabled(other.hwnd()));
  SendMessageA(f.Button1.Handle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(IsWindowEnabled(other.hwnd()));
}

}  // namespace
