/*
 * Byte-level text helpers: trimming spaces, reading a rounded decimal, ASCII lowercasing, hex
 * digit values and the nesting depth of JSON. Each one looks at single bytes only, with no locale
 * involved.
 */
#include "platform/text.h"

#include <algorithm>

namespace domicra {

std::string Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return std::string(text.substr(begin, end - begin));
}

std::int64_t DecimalValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  auto digit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  bool any = false;
  std::int64_t whole = 0;
  // Once whole reaches kLimit, further digits are read but no longer added, so whole * 10 + 9
  // cannot overflow.
  constexpr std::int64_t kLimit = INT64_MAX / 10 - 10;
  while (digit(i)) {
    any = true;
    if (whole < kLimit) whole = whole * 10 + (text[i] - '0');
    ++i;
  }
  // A dot counts only after a digit or before one: "5." gives 5, ".5" gives 0, and "." alone
  // leaves any false.
  if (i < text.size() && text[i] == '.' && (any || digit(i + 1))) {
    ++i;
    // Round half to even: look at the first fraction digit and whether anything follows it.
    if (digit(i)) {
      int first = text[i] - '0';
      ++i;
      bool restNonZero = false;
      while (digit(i)) {
        if (text[i] != '0') restNonZero = true;
        ++i;
      }
      any = true;
      // Traced: "2.5" stays 2 (even), "3.5" gives 4, "2.51" gives 3 and "2.4" gives 2; "-2.5"
      // rounds 2 and then gives -2.
      if (first > 5 || (first == 5 && (restNonZero || whole % 2 == 1))) ++whole;
    }
  }
  // A sign with no digit, as in "-" or "+.", also gives 0.
  if (!any) return 0;
  return negative ? -whole : whole;
}

std::string DecimalForm(std::int64_t number) { return std::to_string(number); }

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int JsonNestingDepth(std::string_view json) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : json) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    // Escapes are tracked only inside strings, so a \" does not end one, and brackets inside
    // strings are never counted; "[[]][]" gives 2.
    if (c == '"')
      inString = true;
    else if (c == '[' || c == '{')
      deepest = std::max(deepest, ++depth);
    else if (c == ']' || c == '}')
      --depth;
  }
  return deepest;
}

}  // namespace domicra
