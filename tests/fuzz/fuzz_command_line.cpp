// Fuzz target: the host's command line, split and read into the run mode,
// and the handle text on its own, each checked against a second, separately
// written rule. The input is used twice: as a whole command line (up to its
// first zero byte, as the platform hands it over) and as the raw text of a
// handle argument.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& input) {
  std::fprintf(stderr, "command_line: %s\ninput (%zu bytes): \"", what, input.size());
  for (unsigned char c : input) {
    if (c >= 32 && c < 127 && c != '"' && c != '\\')
      std::fputc(c, stderr);
    else
      std::fprintf(stderr, "\\x%02x", c);
  }
  std::fprintf(stderr, "\"\n");
  std::abort();
}

bool IsDecimal(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The accepted handle forms, checked for shape first and then converted by
// the C library: blanks (only the character 32), then [+-]?[0-9]+ within
// 32 bits signed, or $ and hex digits of which at most eight are
// significant, taken as 32 raw bits.
std::optional<int32_t> ReferenceHandle(const std::string& text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return std::nullopt;
  std::string rest = text.substr(start);
  if (rest[0] == '$') {
    std::string digits = rest.substr(1);
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
      if (!IsHex(c)) return std::nullopt;
    const size_t nonzero = digits.find_first_not_of('0');
    digits = nonzero == std::string::npos ? "0" : digits.substr(nonzero);
    if (digits.size() > 8) return std::nullopt;
    const unsigned long bits = std::strtoul(digits.c_str(), nullptr, 16);
    return static_cast<int32_t>(static_cast<uint32_t>(bits));
  }
  const size_t firstDigit = (rest[0] == '+' || rest[0] == '-') ? 1 : 0;
  if (firstDigit == rest.size()) return std::nullopt;
  for (size_t i = firstDigit; i < rest.size(); ++i)
    if (!IsDecimal(rest[i])) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(rest.c_str(), &end, 10);
  if (errno == ERANGE || *end != 0) return std::nullopt;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

// The run mode from the arguments: the switch text is the first argument
// with a-z upper-cased and its first character dropped.
ParsedCommandLine ReferenceMode(const std::vector<std::string>& args) {
  ParsedCommandLine r;
  if (args.empty()) return r;  // no arguments: the settings without an owner
  std::string sw;
  for (size_t i = 1; i < args[0].size(); ++i) {
    const char c = args[0][i];
    sw += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  if (sw == "C" || sw.compare(0, 2, "C:") == 0) {
    r.mode = smConfig;
    r.savesForeground = true;
  } else if ((sw == "P" || sw == "A") && args.size() >= 2) {
    r.mode = sw == "P" ? smPreview : smPassword;
    r.parentWindow = ReferenceHandle(args[1]).value_or(0);
  } else {
    r.mode = smRun;
    r.savesForeground = true;
  }
  return r;
}

bool IsSeparator(unsigned char c) { return c >= 1 && c <= 32; }

// Without quotes, splitting is cutting at separators; the first piece is
// the program's name.
std::vector<std::string> SplitWithoutQuotes(const std::string& line) {
  std::vector<std::string> pieces;
  std::string piece;
  for (unsigned char c : line) {
    if (IsSeparator(c)) {
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else {
      piece += static_cast<char>(c);
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  if (!pieces.empty()) pieces.erase(pieces.begin());
  return pieces;
}

void CheckHandle(const std::string& text) {
  if (ParseHandleText(text) != ReferenceHandle(text))
    Fail("ParseHandleText disagrees with the reference", text);
  // The same text as the second argument of a preview request.
  const ParsedCommandLine p = ParseArguments({"/p", text});
  if (p.mode != smPreview || p.parentWindow != ReferenceHandle(text).value_or(0))
    Fail("a preview request does not carry the reference handle", text);
}

void CheckLine(const std::string& input) {
  const std::string line = input.substr(0, input.find('\0'));  // what the platform would pass
  const std::vector<std::string> args = SplitArguments(line.c_str());
  size_t total = 0;
  for (const std::string& a : args) {
    if (a.empty()) Fail("an empty argument", input);
    if (a.find('"') != std::string::npos) Fail("a quote character inside an argument", input);
    total += a.size();
  }
  if (total > line.size()) Fail("arguments longer than the line", input);
  if (line.find('"') == std::string::npos && args != SplitWithoutQuotes(line))
    Fail("a line without quotes is not split at its separators", input);

  const ParsedCommandLine got = ParseArguments(args);
  const ParsedCommandLine want = ReferenceMode(args);
  if (got.mode != want.mode || got.parentWindow != want.parentWindow ||
      got.savesForeground != want.savesForeground)
    Fail("ParseArguments disagrees with the reference", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  CheckLine(input);
  CheckHandle(input);
  return 0;
}
