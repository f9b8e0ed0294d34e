/*
 * Checks the text items of the problem file format: real numbers written by AppendReal in a
 * fixed-width scientific form and read back by ParseReal, integer tokens read by ParseIntToken,
 * the shape and scale words in both directions, and conversion between Windows-1252 and UTF-8. The
 * real-number tests pin the exact text, its width, and that written values read back to the same
 * text with their sign. Each reader is tried on accepted and refused inputs, and its output is
 * compared only when the read succeeds. The encoding tests cover every non-zero byte and the
 * offsets that FindInvalidUtf8 reports.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "files/encoding.h"
#include "files/problem_items.h"

namespace orv {
namespace {

// Wraps AppendReal, which appends to a string, into a helper that returns a value, so cases can
// compare texts directly.
std::string Real(double v) {
  std::string s;
  AppendReal(s, v);
  return s;
}

// Every expected text is 23 characters long: a sign or a blank, 15 significant digits written as
// d.dddddddddddddd, then E, the exponent's sign and four digits. For example, 25.5 gives
// 2.55000000000000E+0001. Negative zero keeps its minus sign, and even the smallest subnormal fits
// the four-digit exponent.
TEST(RealItem, WrittenInTheFixedWidthScientificForm) {
  struct Case { double v; const char* text; };
  const Case cases[] = {
      {1, " 1.00000000000000E+0000"},
      {-0.25, "-2.50000000000000E-0001"},
      {0, " 0.00000000000000E+0000"},
      {-0.0, "-0.00000000000000E+0000"},
      {25.5, " 2.55000000000000E+0001"},
      {0.1 + 0.2, " 3.00000000000000E-0001"},  // 15 significant digits
      {123456789.123456789, " 1.23456789123457E+0008"},
      {-1e-5, "-1.00000000000000E-0005"},
      {1e300, " 1.00000000000000E+0300"},
      // Rounded to nearest this would be 1.79769313486232E+0308, beyond the
      // largest double: toward zero it reads back.
      {std::numeric_limits<double>::max(), " 1.79769313486231E+0308"},
      {-std::numeric_limits<double>::max(), "-1.79769313486231E+0308"},
      {1.797693134862315e308, " 1.79769313486231E+0308"},
      {1.79769313486230e308, " 1.79769313486230E+0308"},
      {std::numeric_limits<double>::denorm_min(), " 4.94065645841247E-0324"},
  };
  for (const auto& c : cases) {
    const std::string s = Real(c.v);
    EXPECT_EQ(s, c.text) << c.v;
    EXPECT_EQ(s.size(), static_cast<std::size_t>(kRealWidth));
  }
}

// The round trip is judged on the text, since 15 digits cannot hold every double exactly. For
// normal numbers the tolerance is relative, 1e-14 of the value. Below L::min() it gains an
// absolute part, because subnormals have too few bits for a relative bound. The sign bit is
// checked separately because -0.0 compares equal to 0.0.
TEST(RealItem, FifteenDigitsReadBackToTheSameText) {
  using L = std::numeric_limits<double>;
  const double values[] = {1.0 / 3.0, -2.0 / 7.0, 6.02214076e23, 1.602176634e-19, 45123.25, 0.3,
                           L::denorm_min(), -L::denorm_min(), L::max(), -L::max(), L::min(),
                           -L::min(), 1e-310, -0.0, L::max() * (1 - 1e-16)};
  for (double v : values) {
    double back = 0;
    ASSERT_TRUE(ParseReal(Real(v), back)) << Real(v);
    EXPECT_EQ(Real(back), Real(v));
    EXPECT_EQ(std::signbit(back), std::signbit(v)) << Real(v);
    if (std::abs(v) >= L::min()) EXPECT_NEAR(back, v, std::abs(v) * 1e-14);
    else EXPECT_NEAR(back, v, L::denorm_min() * 1e-14 + std::abs(v) * 1e-14);
  }
}

// Accepted: blanks before and after, a leading plus, a missing integer part and a short exponent.
// Refused: a decimal comma, trailing words, nan, infinities, hexadecimal, a doubled sign and an
// exponent beyond the double range. v starts at -99 and is compared only when the read succeeds.
TEST(RealItem, Reading) {
  struct Case { const char* line; bool ok; double v; };
  const Case cases[] = {
      {" 1.00000000000000E+0000", true, 1},
      {"-2.50000000000000E-0001", true, -0.25},
      {"2.5", true, 2.5},
      {"+2", true, 2},
      {"  7e2  ", true, 700},
      {".5", true, 0.5},
      {"1,5", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"abc", false, 0},
      {"1.5 x", false, 0},
      {"nan", false, 0},
      {"inf", false, 0},
      {"-inf", false, 0},
      {"1E+9999", false, 0},
      {"0x10", false, 0},
      {"+-1", false, 0},
  };
  for (const auto& c : cases) {
    double v = -99;
    EXPECT_EQ(ParseReal(c.line, v), c.ok) << '"' << c.line << '"';
    if (c.ok) {
      EXPECT_EQ(v, c.v) << c.line;
    }
  }
}

// Only the first blank-delimited token is parsed, and rest keeps everything from the delimiter on,
// tabs included. A token with a non-digit tail, a decimal point, a value beyond long long or a
// doubled sign fails the whole call. Leading zeros are accepted.
TEST(IntItem, FirstBlankDelimitedToken) {
  struct Case { const char* line; bool ok; long long v; const char* rest; };
  const Case cases[] = {
      {"12", true, 12, ""},
      {"3 2", true, 3, " 2"},
      {"  7\tand more", true, 7, "\tand more"},
      {"-1", true, -1, ""},
      {"+4", true, 4, ""},
      {"0005", true, 5, ""},
      {"", false, 0, ""},
      {"x", false, 0, ""},
      {"12abc", false, 0, ""},
      {"1.0", false, 0, ""},
      {"99999999999999999999", false, 0, ""},
      {"+-3", false, 0, ""},
  };
  for (const auto& c : cases) {
    long long v = -99;
    std::string_view rest;
    EXPECT_EQ(ParseIntToken(c.line, v, &rest), c.ok) << '"' << c.line << '"';
    if (c.ok) {
      EXPECT_EQ(v, c.v) << c.line;
      EXPECT_EQ(rest, c.rest) << c.line;
    }
  }
}

// Writing an out-of-range code gives "unknown". Reading is case-sensitive and lossy: any
// unrecognised shape word, including "unknown", "Square" and the empty word, reads as a diamond,
// and any unrecognised scale word reads as qualitative.
TEST(ShapeAndScaleItems, WordsBothWays) {
  EXPECT_STREQ(ShapeWord(kShapeSquare), "square");
  EXPECT_STREQ(ShapeWord(kShapeDiamond), "diamond");
  EXPECT_STREQ(ShapeWord(kShapeCircle), "circle");
  EXPECT_STREQ(ShapeWord(static_cast<TShapeType>(3)), "unknown");
  struct ShapeCase { const char* word; TShapeType shape; };
  for (const auto& c : {ShapeCase{"square", kShapeSquare}, ShapeCase{"circle", kShapeCircle}, ShapeCase{"diamond", kShapeDiamond},
                        ShapeCase{"unknown", kShapeDiamond}, ShapeCase{"triangle", kShapeDiamond}, ShapeCase{"Square", kShapeDiamond},
                        ShapeCase{"", kShapeDiamond}})
    EXPECT_EQ(ShapeFromWord(c.word), c.shape) << c.word;

  EXPECT_STREQ(ScaleWord(stNum), "num");
  EXPECT_STREQ(ScaleWord(stCurr), "curr");
  EXPECT_STREQ(ScaleWord(stQual), "qual");
  EXPECT_STREQ(ScaleWord(static_cast<TScaleType>(7)), "unknown");
  struct ScaleCase { const char* word; TScaleType type; };
  for (const auto& c : {ScaleCase{"num", stNum}, ScaleCase{"curr", stCurr}, ScaleCase{"qual", stQual},
                        ScaleCase{"unknown", stQual}, ScaleCase{"NUM", stQual}})
    EXPECT_EQ(ScaleFromWord(c.word), c.type) << c.word;
}

TEST(Encoding, Windows1252IsNotLatin1) {
  // 0x80 is the euro sign, 0x9C "œ", 0xE9 "é".
  EXPECT_EQ(Cp1252ToUtf8("\x80 \x9C\xE9t\xE9"), "\xE2\x82\xAC \xC5\x93\xC3\xA9t\xC3\xA9");
  std::string back;
  ASSERT_TRUE(Utf8ToCp1252("\xE2\x82\xAC \xC5\x93\xC3\xA9t\xC3\xA9", back));
  EXPECT_EQ(back, "\x80 \x9C\xE9t\xE9");
}

// The loop starts at 1, so the string holds the 255 non-zero byte values. Each must become UTF-8
// that FindInvalidUtf8 accepts and that converts back to the same byte.
TEST(Encoding, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_EQ(FindInvalidUtf8(utf8), std::string_view::npos);
  std::string back;
  ASSERT_TRUE(Utf8ToCp1252(utf8, back));
  EXPECT_EQ(back, all);
}

// Utf8ToCp1252 returns false both for characters that have no Windows-1252 byte and for input that
// is not UTF-8. What out holds after a failure is not checked.
TEST(Encoding, TextOutsideWindows1252IsRefused) {
  std::string out;
  EXPECT_FALSE(Utf8ToCp1252("\xCE\x9B\xCE\xBF\xCF\x85", out));  // Greek
  EXPECT_FALSE(Utf8ToCp1252("\xE4\xB8\xAD", out));              // Chinese
  EXPECT_FALSE(Utf8ToCp1252("\xC2\x80", out));                  // U+0080 has no byte
  EXPECT_FALSE(Utf8ToCp1252("a\xFF", out));                     // not UTF-8
}

// FindInvalidUtf8 reports the offset of the first byte of the first bad sequence, or npos when the
// whole text is valid. Valid two-, three- and four-byte sequences all pass.
TEST(Encoding, InvalidUtf8IsFound) {
  struct Case { const char* text; std::size_t at; };
  const Case cases[] = {
      {"plain", std::string_view::npos},
      {"\xCE\x9B ok \xE4\xB8\xAD \xF0\x9F\x98\x80", std::string_view::npos},
      {"ab\xC0\x80", 2},          // overlong
      {"\xED\xA0\x80", 0},        // surrogate
      {"x\xE2\x82", 1},           // cut short
      {"\xF4\x90\x80\x80", 0},    // beyond U+10FFFF
      {"\x80", 0},                // stray continuation byte
  };
  for (const auto& c : cases) EXPECT_EQ(FindInvalidUtf8(c.text), c.at) << c.text;
}

}  // namespace
}  // namespace orv
