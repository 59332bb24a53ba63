/*
 * Turns the raw command line into a run mode in two steps. SplitArguments calls NextToken over and
 * over, each call going on where the last one stopped, and ParseArguments picks the mode from the
 * first argument. Only the modes that need a window have the second argument read, by
 * ParseHandleText.
 */
#include "app/command_line.h"

namespace {

bool IsSeparator(unsigned char c) { return c != 0 && c <= ' '; }

// Reads one token starting at p; returns where the next token search starts.
const char* NextToken(const char* p, std::string& token) {
  token.clear();
  for (;;) {
    while (IsSeparator(static_cast<unsigned char>(*p))) ++p;
    if (p[0] == '"' && p[1] == '"')
      p += 2;
    else
      break;
  }
  while (static_cast<unsigned char>(*p) > ' ') {
    // Quotes may open inside a token: a"b c"d gives the one token ab cd.
    if (*p == '"') {
      ++p;
      while (*p != 0 && *p != '"') token += *p++;
      // An unclosed quote stops at the final zero, which is not stepped over, so the next call
      // cannot read past the text.
      if (*p != 0) ++p;
    } else {
      token += *p++;
    }
  }
  return p;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<std::string> SplitArguments(const char* commandLine) {
  std::vector<std::string> args;
  if (commandLine == nullptr) return args;
  std::string token;
  const char* p = NextToken(commandLine, token);  // the program's own name
  for (;;) {
    p = NextToken(p, token);
    if (token.empty()) break;
    args.push_back(token);
  }
  return args;
}

std::optional<int32_t> ParseHandleText(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return std::nullopt;
  if (text[i] == '$') {
    ++i;
    if (i == text.size()) return std::nullopt;
    uint32_t value = 0;
    int significant = 0;
    for (; i < text.size(); ++i) {
      int d = HexValue(text[i]);
      if (d < 0) return std::nullopt;
      // Leading zeros do not count: $0000000012 has ten digits, two of them significant, and gives
      // 18.
      if (significant > 0 || d != 0) ++significant;
      if (significant > 8) return std::nullopt;
      value = (value << 4) | static_cast<uint32_t>(d);
    }
    // The eight digits are a bit pattern: $FFFFFFFF gives -1.
    return static_cast<int32_t>(value);
  }
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // One above the 32-bit maximum passes here because -2147483648 is valid; without the minus,
    // the check after the loop refuses it. Testing at each digit keeps long input from overflowing
    // value.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<int32_t>(value);
}

ParsedCommandLine ParseArguments(const std::vector<std::string>& args) {
  ParsedCommandLine r;
  if (args.empty()) {
    r.mode = smNoArgs;
    return r;
  }
  std::string sw = args[0];
  for (char& c : sw)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  sw.erase(0, 1);
  // Current hosts ask for settings as "/c:<owner handle>"; it means the same
  // as "/c". The number is not needed: the owner is the foreground window.
  if (sw == "C" || sw.rfind("C:", 0) == 0) {
    r.mode = smConfig;
    r.savesForeground = true;
    return r;
  }
  // Without a second argument, these switches fall through to smRun.
  if ((sw == "A" || sw == "P") && args.size() >= 2) {
    r.mode = sw == "A" ? smPassword : smPreview;
    r.parentWindow = ParseHandleText(args[1]).value_or(0);
    return r;
  }
  r.mode = smRun;
  r.savesForeground = true;
  return r;
}
