// The host's command line: splitting, the handle text, and the mode table.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
  const char* line;
  // Empty when the line holds nothing but the program name, or nothing at all.
  std::vector<std::string> args;
};

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, GivesTheArgumentsAfterTheProgramName) {
  EXPECT_EQ(SplitArguments(GetParam().line), GetParam().args) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SplitTest,
    testing::Values(
        SplitCase{"horalux.scr", {}}, SplitCase{"horalux.scr /s", {"/s"}},
        SplitCase{"\"C:\\Program Files\\horalux.scr\" /p 1234", {"/p", "1234"}},
        SplitCase{"horalux.scr\t/c\r\n", {"/c"}},              // control characters separate
        SplitCase{"horalux.scr /p \"  42\"", {"/p", "  42"}},  // blanks kept inside quotes
        SplitCase{"horalux.scr a\"b c\"d e", {"ab cd", "e"}},  // quotes glue into a token
        SplitCase{"horalux.scr \"\" /p 5", {"/p", "5"}},       // an empty pair is skipped
        SplitCase{"horalux.scr \"\"", {}}, SplitCase{"horalux.scr \"\" \"\"   \"\" x", {"x"}},
        SplitCase{"horalux.scr /p \"", {"/p"}},  // a lone quote is an empty token: the end
        SplitCase{"horalux.scr \"unclosed arg", {"unclosed arg"}},
        SplitCase{"horalux.scr x \"\"\"\" y", {"x", "y"}},
        SplitCase{"horalux.scr \xE9t\xE9 /s", {"\xE9t\xE9", "/s"}},  // high bytes are text
        SplitCase{"", {}}));

struct HandleCase {
  const char* text;
  // nullopt means the text is refused, which keeps it apart from a valid 0.
  std::optional<int32_t> value;
};

class HandleTextTest : public testing::TestWithParam<HandleCase> {};

TEST_P(HandleTextTest, AcceptsExactlyTheIntegerForms) {
  // The quotes in the failure message make leading and trailing blanks visible.
  EXPECT_EQ(ParseHandleText(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Forms, HandleTextTest,
    testing::Values(HandleCase{"1234", 1234}, HandleCase{"+1234", 1234}, HandleCase{"-5", -5},
                    HandleCase{"   42", 42}, HandleCase{"42 ", std::nullopt}, HandleCase{"0", 0},
                    HandleCase{"2147483647", 2147483647}, HandleCase{"-2147483648", INT32_MIN},
                    HandleCase{"2147483648", std::nullopt}, HandleCase{"-2147483649", std::nullopt},
                    HandleCase{"99999999999999999999", std::nullopt}, HandleCase{"$4D2", 1234},
                    HandleCase{"$ff", 255}, HandleCase{"$FFFFFFFF", -1},
                    HandleCase{"$000000000000FF", 255},  // leading zeros are not significant
                    HandleCase{"$100000000", std::nullopt}, HandleCase{"$", std::nullopt},
                    HandleCase{"-$5", std::nullopt}, HandleCase{"$-5", std::nullopt},
                    HandleCase{"0xff", std::nullopt}, HandleCase{"12x", std::nullopt},
                    HandleCase{"abc", std::nullopt}, HandleCase{"", std::nullopt},
                    HandleCase{"   ", std::nullopt}, HandleCase{"-", std::nullopt},
                    HandleCase{"+", std::nullopt}, HandleCase{"\t42", std::nullopt},
                    HandleCase{"$ 1", std::nullopt}, HandleCase{"1 2", std::nullopt}));

struct ModeCase {
  const char* line;  // as the host would start us
  TSaverMode mode;
  // 0 both in the modes that take no window and where the handle text is refused.
  int32_t parent;
  // True in the run and settings cases, false for preview, password and no arguments.
  bool savesForeground;
};

class ModeTest : public testing::TestWithParam<ModeCase> {};

TEST_P(ModeTest, SelectsTheRunMode) {
  const ModeCase& c = GetParam();
  // Splitter and parser run together, so quoting counts: "  42" keeps its blanks and still reads
  // as 42, while "42 " is refused and gives parent 0.
  ParsedCommandLine p = ParseArguments(SplitArguments(c.line));
  EXPECT_EQ(p.mode, c.mode) << c.line;
  EXPECT_EQ(p.parentWindow, c.parent) << c.line;
  EXPECT_EQ(p.savesForeground, c.savesForeground) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ModeTest,
    testing::Values(
        ModeCase{"h.scr", smNoArgs, 0, false}, ModeCase{"h.scr /c", smConfig, 0, true},
        ModeCase{"h.scr -C 1234", smConfig, 0, true}, ModeCase{"h.scr xc", smConfig, 0, true},
        // Current hosts send the settings request with the owner glued on.
        ModeCase{"h.scr /c:1234", smConfig, 0, true}, ModeCase{"h.scr /C:", smConfig, 0, true},
        ModeCase{"h.scr /c1234", smRun, 0, true}, ModeCase{"h.scr c", smRun, 0, true},
        ModeCase{"h.scr /s", smRun, 0, true}, ModeCase{"h.scr -s", smRun, 0, true},
        ModeCase{"h.scr /S", smRun, 0, true}, ModeCase{"h.scr x", smRun, 0, true},
        ModeCase{"h.scr /p 1234", smPreview, 1234, false},
        ModeCase{"h.scr /P $4D2", smPreview, 1234, false}, ModeCase{"h.scr /p", smRun, 0, true},
        ModeCase{"h.scr /p abc", smPreview, 0, false}, ModeCase{"h.scr /p 0", smPreview, 0, false},
        ModeCase{"h.scr /p 12x", smPreview, 0, false},
        ModeCase{"h.scr /p -5", smPreview, -5, false},
        ModeCase{"h.scr /p $ff", smPreview, 255, false},
        ModeCase{"h.scr /p 0xff", smPreview, 0, false},
        ModeCase{"h.scr /p \"  42\"", smPreview, 42, false},
        ModeCase{"h.scr /p \"42 \"", smPreview, 0, false},
        ModeCase{"h.scr /p 7 8 9", smPreview, 7, false},  // later arguments are ignored
        ModeCase{"h.scr /p:1234", smRun, 0, true},
        ModeCase{"h.scr /a 1234", smPassword, 1234, false}, ModeCase{"h.scr /a", smRun, 0, true},
        ModeCase{"h.scr /a abc", smPassword, 0, false},
        ModeCase{"h.scr \"\" /p 5", smPreview, 5, false},
        ModeCase{"h.scr \"\"", smNoArgs, 0, false},
        ModeCase{"h.scr /\xE7", smRun, 0, true},  // only a-z are upper-cased
        ModeCase{"h.scr ac", smConfig, 0, true}, ModeCase{"h.scr /cc", smRun, 0, true}));

}  // namespace
