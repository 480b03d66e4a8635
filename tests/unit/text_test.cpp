/*
 * Tests of the text helpers: Trim, DecimalValue, HexDigitValue, the path helpers, the Windows-1252
 * conversion both ways and the UTF-8 reader. Each test feeds fixed inputs to one helper and
 * compares them with the expected results. The UTF-8 table checks the single-step reader and the
 * whole-text check against each other on the same cases.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <utility>

#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/text.h"

using namespace domicra;

// Only the space character is stripped. Tabs, CR and LF stay, even when spaces surround them.
TEST(Trim, RemovesOnlySpaces) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("\ta\t"), "\ta\t");
  EXPECT_EQ(Trim("    "), "");
  EXPECT_EQ(Trim(""), "");
  EXPECT_EQ(Trim(" \r\n "), "\r\n");
}

// Halves round to even: "2.5" gives 2 and "3.5" gives 4, but "2.51" gives 3. Reading stops at the
// first character that is not part of a plain decimal, so "1e3" gives 1 and "12,5" gives 12.
TEST(DecimalValue, LeadingNumberRoundedHalfToEven) {
  struct Case {
    const char* text;
    std::int64_t value;
  } cases[] = {
      {"", 0},      {"abc", 0}, {"0", 0},    {"3", 3},     {"03", 3},    {"6x", 6},  {"12.4", 12}, {"12.6", 13},
      {"2.5", 2},   {"3.5", 4}, {"2.51", 3}, {"2.500", 2}, {"0.5", 0},   {"1.5", 2}, {".7", 1},    {"-3", -3},
      {"-2.5", -2}, {"+4", 4},  {" 5", 5},   {"1e3", 1},   {"12,5", 12}, {".", 0},   {"-", 0},     {"7.", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(DecimalValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(HexDigitValue, DigitsInBothCasesAndNothingElse) {
  const std::pair<char, int> cases[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'f', 15},  {'A', 10},
                                        {'F', 15}, {'g', -1}, {'G', -1}, {'/', -1},  {':', -1},
                                        {'@', -1}, {'`', -1}, {' ', -1}, {'\0', -1}, {'\xB5', -1}};
  for (const auto& [c, value] : cases) EXPECT_EQ(HexDigitValue(c), value) << static_cast<int>(c);
}

// Only the sign is checked, so any positive result passes.
TEST(DecimalValue, HugeNumbersDoNotOverflow) { EXPECT_GT(DecimalValue("99999999999999999999999999"), 0); }

TEST(Paths, FolderAndFileName) {
  EXPECT_EQ(FolderOf("/home/a/site.html"), "/home/a/");
  EXPECT_EQ(FolderOf("/site.html"), "/");
  EXPECT_EQ(FolderOf("site.html"), "");
  EXPECT_EQ(FileNameOf("/home/a/site.html"), "site.html");
  EXPECT_EQ(FileNameOf("site.html"), "site.html");
  EXPECT_EQ(StripTrailingSeparators("/a/b//"), "/a/b");
  EXPECT_EQ(WithOneTrailingSeparator("/a/b//"), "/a/b/");
  EXPECT_EQ(WithOneTrailingSeparator("/"), "/");
}

// All 256 byte values must come back unchanged, including the bytes Windows-1252 leaves undefined.
// Those map to the C1 control with the same value.
TEST(Cp1252, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8 = Cp1252ToUtf8(all);
  auto back = Utf8ToCp1252(utf8);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, all);
}

TEST(Cp1252, KnownCharacters) {
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");  // euro sign
  EXPECT_EQ(Cp1252ToUtf8("\xD1"), "\xC3\x91");      // N with tilde
  EXPECT_EQ(Cp1252ToUtf8("\x81"), "\xC2\x81");      // undefined byte: C1 control of the same value
  EXPECT_EQ(Cp1252ToUtf8("\x9F"), "\xC5\xB8");      // Y with diaeresis
  EXPECT_EQ(*Utf8ToCp1252("caf\xC3\xA9 \xE2\x80\x94"), "caf\xE9 \x97");
}

TEST(Cp1252, RefusesWhatItCannotHold) {
  // The out parameter receives the code point that cannot be held, or U+FFFD for a malformed
  // sequence. The last two calls pass no pointer, so it is optional.
  char32_t bad = 0;
  EXPECT_FALSE(
      Utf8ToCp1252("a\xE2\x86\x92"
                   "b",
                   &bad));  // rightwards arrow
  EXPECT_EQ(bad, 0x2192u);
  EXPECT_FALSE(Utf8ToCp1252("\xF0\x9F\x8F\xA0", &bad));  // emoji
  EXPECT_EQ(bad, 0x1F3E0u);
  EXPECT_FALSE(Utf8ToCp1252("\xC3", &bad));  // cut sequence
  EXPECT_EQ(bad, 0xFFFDu);
  EXPECT_FALSE(Utf8ToCp1252("\xC0\xAF"));      // overlong
  EXPECT_FALSE(Utf8ToCp1252("\xED\xA0\x80"));  // surrogate
}

// One UTF-8 reader serves the conversion and the publish manifest's path check.
TEST(Utf8, NextCodePointReadsOneSequenceOrNothing) {
  struct Case {
    const char* name;
    std::string_view text;
    std::optional<char32_t> cp;
    std::size_t next;  // where the reader stands afterwards
    bool valid;        // the whole text
  };
  const Case cases[] = {
      {"ascii", "a", U'a', 1, true},
      {"two bytes, then more", "\xC3\xA9x", 0xE9, 2, true},
      {"three bytes", "\xE2\x82\xAC", 0x20AC, 3, true},
      {"four bytes", "\xF0\x9F\x8F\xA0", 0x1F3E0, 4, true},
      {"cut", "\xE2\x82", std::nullopt, 0, false},
      {"stray continuation", "\x80", std::nullopt, 0, false},
      {"overlong", "\xC0\xAF", std::nullopt, 0, false},
      {"surrogate", "\xED\xA0\x80", std::nullopt, 0, false},
      {"above the last code point", "\xF4\x90\x80\x80", std::nullopt, 0, false},
      {"bad continuation", "\xC3(", std::nullopt, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts the reader at 0. On failure the index stays at 0, so a next of 0 means
    // nothing was consumed.
    std::size_t i = 0;
    EXPECT_EQ(NextUtf8CodePoint(c.text, i), c.cp);
    EXPECT_EQ(i, c.next);
    EXPECT_EQ(IsValidUtf8(c.text), c.valid);
  }
  EXPECT_TRUE(IsValidUtf8(""));
  // The first two bytes are valid, so the trailing cut sequence alone makes the whole text
  // invalid.
  EXPECT_FALSE(IsValidUtf8("ok\xC3"));
}
