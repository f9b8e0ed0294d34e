/*
 * Tests number text that depends only on the chosen locale entry. It covers currency position
 * codes, the default locale table, money, fixed, shortest and general formatting with the entry's
 * separators, rounding of halves on decimal digits, strict parsing, and validation of separators
 * and whole entries. Belgian() supplies entry 2 of a table built around PlainFormat, and every
 * check compares exact strings.
 */
#include "files/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <utility>

namespace orv {
namespace {

// Entry 2 of the default table, named "Belgium" in the name list checked below.
TLocaleEntry Belgian() { return DefaultLocaleTable(PlainFormat())[2]; }

// In the patterns, "$" stands for the currency and "1" for the number. Codes 0 to 3 are positive
// and 0 to 15 negative, and any other code yields an empty pattern.
TEST(NumberFormat, CurrencyPatternsFollowTheWindowsCodes) {
  const char* pos[] = {"$1", "1$", "$ 1", "1 $"};
  const char* neg[] = {"($1)", "-$1", "$-1", "$1-", "(1$)", "-1$", "1-$", "1$-",
                       "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(CurrencyPattern(i), pos[i]) << i;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(NegCurrencyPattern(i), neg[i]) << i;
  EXPECT_EQ(CurrencyPattern(4), "");
  EXPECT_EQ(NegCurrencyPattern(-1), "");
}

TEST(NumberFormat, DefaultTableKeepsTheSystemEntryFirst) {
  // The system entry's fields are copied into slot 0, but the slot is named "Default" whatever
  // name the entry had.
  TLocaleEntry sys{"whatever", "kr", 3, 8, 2, "\xC2\xA0", ","};
  TLocaleTable t = DefaultLocaleTable(sys);
  EXPECT_EQ(t[0].Name, "Default");
  EXPECT_EQ(t[0].CurrSt, "kr");
  EXPECT_EQ(t[0].ThousandSep, "\xC2\xA0");
  const char* names[] = {"Default", "Custom", "Belgium", "Mexico", "United Kingdom", "USA"};
  for (int i = 0; i < kNumLocales; ++i) EXPECT_EQ(t[i].Name, names[i]);
  EXPECT_EQ(t[2].CurrSt, "\xE2\x82\xAC");
  EXPECT_EQ(t[2].CurrFmt, 2);
  EXPECT_EQ(t[2].NegCurrFmt, 12);
  EXPECT_EQ(t[2].DecimalSep, ",");
  EXPECT_EQ(t[4].CurrSt, "\xC2\xA3");
}

// The arguments after the value are the decimal count, the currency string, the positive code, the
// negative code and the entry supplying the separators. With code 0, -7 is written in parentheses.
// A value that rounds to zero takes the positive pattern.
TEST(NumberFormat, MoneyPlacesCurrencyAndSignByCode) {
  TLocaleEntry be = Belgian();
  struct Case {
    double v;
    int fmt, neg;
    const char* want;
  } cases[] = {
      {1234.5, 0, 1, "\xE2\x82\xAC" "1.234,50"},
      {1234.5, 3, 1, "1.234,50 \xE2\x82\xAC"},
      {-1234.5, 2, 12, "\xE2\x82\xAC -1.234,50"},
      {-7, 0, 0, "(\xE2\x82\xAC" "7,00)"},
      {-7, 0, 15, "(7,00 \xE2\x82\xAC)"},
      {-7, 0, 10, "7,00 \xE2\x82\xAC-"},
      {1234567.891, 2, 0, "\xE2\x82\xAC 1.234.567,89"},
      {-0.001, 0, 1, "\xE2\x82\xAC" "0,00"},  // rounds to zero: no sign
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatMoney(c.v, 2, "\xE2\x82\xAC", c.fmt, c.neg, be), c.want) << c.v;
}

// The fixed form never groups thousands, -0.0 prints as "0", and the general form switches to an
// exponent for large values.
TEST(NumberFormat, FixedShortestAndGeneralUseTheFormatsSeparator) {
  TLocaleEntry be = Belgian(), us = PlainFormat();
  EXPECT_EQ(FormatFixed(3.14159, 2, be), "3,14");
  EXPECT_EQ(FormatFixed(3.14159, 0, us), "3");
  EXPECT_EQ(FormatFixed(2.5, 3, us), "2.500");
  EXPECT_EQ(FormatFixed(-1234567.5, 1, be), "-1234567,5");  // no grouping in tables
  EXPECT_EQ(FormatShortest(0.1, be), "0,1");
  EXPECT_EQ(FormatShortest(35, us), "35");
  EXPECT_EQ(FormatShortest(-0.0, us), "0");
  EXPECT_EQ(FormatG(12.5, be), "12,5");
  EXPECT_EQ(FormatG(1.0 / 3, us), "0.333333");
  EXPECT_EQ(FormatG(1e20, us), "1e+20");
}

TEST(NumberFormat, FixedRoundsHalvesAwayFromZeroOnTheDigits) {
  // Halves as written, whatever the binary value: 8.35 is 8.3499... in
  // binary and 8.25 is exact, and both round up, as does a negative half.
  struct Case {
    double v;
    int decs;
    const char* want;
  };
  const Case cases[] = {
      {82.5, 0, "83"},       {8.25, 1, "8.3"},      {8.35, 1, "8.4"},
      {2.0625, 3, "2.063"},  {-2.0625, 3, "-2.063"}, {0.125, 2, "0.13"},
      {1.005, 2, "1.01"},    {9.995, 2, "10.00"},    {99.5, 0, "100"},
      {0.5, 0, "1"},         {0.05, 0, "0"},         {0.0004, 3, "0.000"},
      {0.0005, 3, "0.001"},  {-0.0004, 2, "0.00"},   {1e20, 1, "100000000000000000000.0"},
      {123456.789, 2, "123456.79"}, {0.1 + 0.2, 15, "0.300000000000000"},
      {25.73, 4, "25.7300"}, {0, 2, "0.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.v, c.decs, PlainFormat()), c.want) << c.v;
  // A carry into a new leading digit, the widest value, a separator of two
  // bytes and a negative that rounds to zero under it.
  EXPECT_EQ(FormatFixed(-9.9996, 3, PlainFormat()), "-10.000");
  // 1e300 prints as a 1 followed by zeros, not the double's exact binary expansion. This shows the
  // digits are worked from the shortest decimal form.
  EXPECT_EQ(FormatFixed(1e300, 15, PlainFormat()),
            "1" + std::string(300, '0') + "." + std::string(15, '0'));
  TLocaleEntry wide = PlainFormat();
  wide.DecimalSep = "\xC2\xB7";  // middle dot
  EXPECT_EQ(FormatFixed(-2.5, 1, wide), "-2\xC2\xB7" "5");
  // -0.004 rounds to zero, so the sign is dropped.
  EXPECT_EQ(FormatFixed(-0.004, 2, wide), "0\xC2\xB7" "00");
  // Money rounds the same way.
  EXPECT_EQ(FormatMoney(8.125, 2, "$", 0, 1, PlainFormat()), "$8.13");
  // In money, 1234.5 with no decimals rounds to 1235 and is then grouped with the thousands
  // separator.
  EXPECT_EQ(FormatMoney(1234.5, 0, "$", 0, 1, PlainFormat()), "$1,235");
  // So does the general form, on its six significant digits.
  for (const auto& [v, want] : {std::pair{0.1234565, "0.123457"}, {1234565.0, "1.23457e+06"},
                                {-0.000012345665, "-1.23457e-05"}, {999999.5, "1e+06"},
                                {2.0000625, "2.00006"}})
    EXPECT_EQ(FormatG(v, PlainFormat()), want) << v;
}

// Leading and trailing spaces, a leading sign, an exponent and a leading decimal separator are
// accepted. A thousands separator, the other decimal point, inf, nan and trailing junk are
// rejected. On failure v keeps its -99 sentinel.
TEST(NumberFormat, ParseAcceptsOnlyTheProgramsFormat) {
  TLocaleEntry be = Belgian(), us = PlainFormat();
  struct Case {
    const char* text;
    bool belgian;
    bool ok;
    double want;
  } cases[] = {
      {"1,5", true, true, 1.5},     {" -2,25 ", true, true, -2.25},
      {"+3", true, true, 3},        {"1e3", false, true, 1000},
      {"1.5", false, true, 1.5},    {",5", true, true, 0.5},
      {"1.5", true, false, 0},      // the other decimal point
      {"1,5", false, false, 0},     // a thousand separator is not a number
      {"1,000.5", false, false, 0}, {"", false, false, 0},
      {"?", false, false, 0},       {"abc", false, false, 0},
      {"-", false, false, 0},       {"1,2,3", true, false, 0},
      {"inf", false, false, 0},     {"nan", false, false, 0},
      {"+-1", false, false, 0},     {"12a", false, false, 0},
  };
  for (const auto& c : cases) {
    double v = -99;
    EXPECT_EQ(ParseNumber(c.text, c.belgian ? be : us, v), c.ok) << c.text;
    if (c.ok) EXPECT_DOUBLE_EQ(v, c.want) << c.text;
    else EXPECT_EQ(v, -99) << c.text;
  }
}

TEST(NumberFormat, IgnoresTheCLocale) {
  // The GUI toolkit may switch LC_NUMERIC to a comma locale.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // The returned name is copied because a later setlocale call may overwrite the string it points
  // to.
  std::string saved = old ? old : "C";
  // If neither comma locale is installed, the test runs under the locale already set.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  double v = 0;
  EXPECT_TRUE(ParseNumber("2.75", PlainFormat(), v));
  EXPECT_DOUBLE_EQ(v, 2.75);
  EXPECT_EQ(FormatFixed(2.75, 2, PlainFormat()), "2.75");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// The two separators must differ, and each is one printable character that is not a digit, sign or
// 'e'. A two-byte sequence is accepted while its first byte alone is not.
TEST(NumberFormat, SeparatorRules) {
  struct Case {
    const char* th;
    const char* de;
    bool ok;
  } cases[] = {
      {",", ".", true},  {".", ",", true},   {"\xC2\xA0", ",", true}, {" ", ",", true},
      {",", ",", false}, {"", ".", false},   {",", "..", false},      {"1", ".", false},
      {",", "-", false}, {"+", ".", false},  {",", "e", false},       {"\xC2", ".", false},
      {"ab", ".", false}, {"5", ",", false}, {"\t", ".", false},      {",", "\x7F", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SeparatorsValid(c.th, c.de), c.ok) << c.th << c.de;
}

// LocaleEntryValid and SetLocaleEntry must agree. A refused entry leaves the slot's fields as
// before, and slots outside 0..5 are refused.
TEST(NumberFormat, EntryEditsAreRefusedWholeWhenAFieldIsBad) {
  const TLocaleTable before = DefaultLocaleTable(PlainFormat());
  auto with = [](auto change) {
    TLocaleEntry e = DefaultLocaleTable(PlainFormat())[2];
    change(e);
    return e;
  };
  struct Case {
    const char* what;
    TLocaleEntry e;
    bool ok;
  } cases[] = {
      {"Swiss", with([](TLocaleEntry& e) { e.CurrSt = "CHF"; e.ThousandSep = "'"; e.DecimalSep = "."; }), true},
      {"no decimals", with([](TLocaleEntry& e) { e.CurrDecs = 0; }), true},
      {"empty name", with([](TLocaleEntry& e) { e.Name = ""; }), false},
      {"empty currency", with([](TLocaleEntry& e) { e.CurrSt = ""; }), false},
      {"currency with a tab", with([](TLocaleEntry& e) { e.CurrSt = "\t\xE2\x82\xAC"; }), false},
      {"name with a line end", with([](TLocaleEntry& e) { e.Name = "Bel\ngium"; }), false},
      {"four decimals", with([](TLocaleEntry& e) { e.CurrDecs = 4; }), false},
      {"negative decimals", with([](TLocaleEntry& e) { e.CurrDecs = -1; }), false},
      {"format 4", with([](TLocaleEntry& e) { e.CurrFmt = 4; }), false},
      {"negative format 16", with([](TLocaleEntry& e) { e.NegCurrFmt = 16; }), false},
      {"separators equal", with([](TLocaleEntry& e) { e.ThousandSep = ","; }), false},
  };
  for (const Case& c : cases) {
    TLocaleTable t = before;
    EXPECT_EQ(LocaleEntryValid(c.e), c.ok) << c.what;
    EXPECT_EQ(SetLocaleEntry(t, 2, c.e), c.ok) << c.what;
    EXPECT_EQ(t[2].CurrSt, (c.ok ? c.e : before[2]).CurrSt) << c.what;
    EXPECT_EQ(t[2].CurrDecs, (c.ok ? c.e : before[2]).CurrDecs) << c.what;
    EXPECT_EQ(t[2].ThousandSep, (c.ok ? c.e : before[2]).ThousandSep) << c.what;
  }
  TLocaleTable t = before;
  EXPECT_FALSE(SetLocaleEntry(t, 6, before[2]));
  EXPECT_FALSE(SetLocaleEntry(t, -1, before[2]));
}

}  // namespace
}  // namespace orv
