// Linked into every Windows test program: each test starts with the class
// library's process-wide state made anew (ui::GuiContext), so that no cache,
// buffer or timer table an earlier test left changes what this one sees.
#include <gtest/gtest.h>

#include "ui/application.h"

namespace {

class FreshGui : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { ui::Application::Instance().ResetGui(); }
};

const bool kRegistered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new FreshGui);
  return true;
}();

}  // namespace
