// The program's number format: one entry of the locale table (separators and
// currency), and the conversions every number shown or typed goes through.
// Never the C library's locale: Qt changes it under our feet.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace orv {

struct TLocaleEntry {
  std::string Name;
  std::string CurrSt = "$";  // UTF-8, may be several bytes ("€")
  int CurrFmt = 0;           // positive currency pattern code 0..3
  int NegCurrFmt = 1;        // negative currency pattern code 0..15
  int CurrDecs = 2;
  std::string ThousandSep = ",";  // exactly one character (UTF-8)
  std::string DecimalSep = ".";   // exactly one character (UTF-8)
};

inline constexpr int kNumLocales = 6;
using TLocaleTable = std::array<TLocaleEntry, kNumLocales>;

// The built-in table; entry 0 ("Default") is the given system format.
TLocaleTable DefaultLocaleTable(const TLocaleEntry& system);
// A neutral format ("." decimals, "," thousands, "$") for tests and tools.
TLocaleEntry PlainFormat();

// The positive (0..3) and negative (0..15) currency patterns, written with
// "$" for the currency text and "1" for the number: "$ 1", "(1 $)", ...
// Out-of-range codes give an empty string.
std::string CurrencyPattern(int code);
std::string NegCurrencyPattern(int code);

// True when text is exactly one UTF-8 character.
bool IsOneChar(std::string_view text);
// True when text holds a control character (tab, line end, DEL, ...).
bool HasControlChars(std::string_view text);
// Separators usable by the program: one character each, different, neither
// a digit nor a sign nor "e", no control character.
bool SeparatorsValid(std::string_view thousand, std::string_view decimal);
// A locale name or currency text: not empty, no control character.
bool LocaleTextValid(std::string_view text);
// Every field of an entry in range (name, currency text, codes 0..3 and
// 0..15, decimals 0..3, separators).
bool LocaleEntryValid(const TLocaleEntry& e);
// Entry index of the table becomes entry; false, with the table unchanged,
// when the index or a field is out of range.
bool SetLocaleEntry(TLocaleTable& table, int index, const TLocaleEntry& entry);

// Fixed notation with decs decimals (0..15), decimal separator of fmt, no
// thousand grouping: the "%.Nf" of the tables.
std::string FormatFixed(double v, int decs, const TLocaleEntry& fmt);
// Shortest text that reads back to the same double ("1.5", "0.1", "1e+20").
std::string FormatShortest(double v, const TLocaleEntry& fmt);
// General form with 6 significant digits, as printf's "%g".
std::string FormatG(double v, const TLocaleEntry& fmt);
// Money: decs decimals, thousand grouping, the currency text placed by the
// pattern codes (the criterion's own codes, the format's separators).
std::string FormatMoney(double v, int decs, std::string_view currSt, int currFmt,
                        int negCurrFmt, const TLocaleEntry& fmt);

// Reads a number typed in the program's format: optional blanks around,
// optional sign, digits with the format's decimal separator, optional
// exponent. No thousand separators, no other decimal point. False when the
// whole text is not such a number; value untouched then.
bool ParseNumber(std::string_view text, const TLocaleEntry& fmt, double& value);

}  // namespace orv
