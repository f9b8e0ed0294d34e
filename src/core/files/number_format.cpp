/*
 * Turns doubles into the program's display texts and back, using only the separator and currency
 * fields of a TLocaleEntry and never the C library's locale. FormatFixed, FormatMoney and FormatG
 * round through RoundedFixedChars, which rounds the 15-digit scientific text from std::to_chars
 * rather than the binary value; RoundSignificant reuses it to pre-round for FormatG. The
 * validators IsOneChar, HasControlChars, SeparatorsValid and LocaleEntryValid guard
 * SetLocaleEntry, so a table entry set through it holds only codes and separators that the
 * formatters and ParseNumber can use. NonFinite gives every formatter its NaN and infinity texts
 * before any digits are made.
 */
#include "files/number_format.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace orv {

namespace {

// Positive currency patterns indexed by code 0..3; FormatMoney expands '$' to the currency text
// and '1' to the grouped number.
const std::array<const char*, 4> kCurrPatterns = {"$1", "1$", "$ 1", "1 $"};
// Negative codes 0..15 in their fixed order.
const std::array<const char*, 16> kNegPatterns = {
    "($1)", "-$1", "$-1", "$1-", "(1$)", "-1$", "1-$", "1$-",
    "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};

// Length of the UTF-8 sequence starting with byte c, 0 when c cannot start one.
int Utf8Len(unsigned char c) {
  // Lead bytes are told apart by their top bits: 0xxxxxxx one byte, 110xxxxx two, 1110xxxx three,
  // 11110xxx four; a continuation byte 10xxxxxx, or any byte from 0xF8 up, gives 0.
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 0;
}

// Replaces the first '.' of a to_chars result with the locale's decimal separator, which may be
// several bytes; a text without a point, such as "1e+20", passes unchanged.
std::string WithSeparator(std::string text, const TLocaleEntry& fmt) {
  auto dot = text.find('.');
  if (dot != std::string::npos) text.replace(dot, 1, fmt.DecimalSep);
  return text;
}

// Precision -1 selects the shortest round-trip form. Any to_chars error, such as a full buffer,
// gives the text "?".
std::string ToChars(double v, std::chars_format f, int precision) {
  char buf[512];
  auto r = precision < 0 ? std::to_chars(buf, buf + sizeof buf, v, f)
                         : std::to_chars(buf, buf + sizeof buf, v, f, precision);
  if (r.ec != std::errc()) return "?";
  return std::string(buf, r.ptr);
}

// |v| in fixed notation with decs decimals, rounded half away from zero on
// its 15 significant decimal digits: 8.35 shows 8.4 and 82.5 shows 83, as a
// person reading the digits expects, where the binary value alone would give
// 8.3 (8.3499...) and 82 (halves to even). Written at out (room for
// kFixedChars), returns the end; no allocation, as a table of thousands of
// numbers asks for it once a cell.
constexpr std::size_t kFixedChars = 340;  // 309 integer digits, '.', 15 decimals
char* RoundedFixedChars(char* out, double v, int decs) {
  v = std::fabs(v);
  char digits[20];
  long nd = 0;
  int exp = 0;  // place of digits[0] is 10^exp
  // Zero keeps nd = 0 and exp = 0, so every place reads '0'.
  if (v != 0) {
    char sci[40];
    // Precision 14 leaves one digit before the point and 14 after, which makes 15 significant
    // digits. 8.35 gives "8.35000000000000e+00", so digits holds 835000000000000 and exp is 0.
    const auto r = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific, 14);
    const char* e = sci;
    while (e < r.ptr && *e != 'e') ++e;
    for (const char* p = sci; p < e; ++p)
      if (*p != '.') digits[nd++] = *p;
    // Skips the 'e' and a '+' sign. A '-' is left for from_chars, which reads a negative exponent.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, exp);
  }
  // Keep the digits down to 10^-decs; the next one decides.
  const long keep = static_cast<long>(exp) + decs + 1;
  // keep counts the leading digits at or above 10^-decs. For 82.5 with decs 0, exp is 1 and keep
  // is 2, so digits[2] = '5' decides and 82 rounds up to 83.
  if (keep < nd) {
    // A negative keep means even the first digit lies below half a unit of the last decimal, so
    // the value rounds to zero. keep == 0 lets the first digit itself decide: 0.6 with decs 0
    // becomes 1.
    const bool up = keep >= 0 && digits[keep] >= '5';
    nd = std::max(keep, 0L);
    if (up) {
      // Carry from the last kept digit: trailing nines become zeros. 9.96 with decs 1 keeps "99",
      // carries to "00", then falls through to the prepend step and prints "10.0".
      long i = nd - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        // Every kept digit carried out: they shift right by one, a '1' goes in front, and exp
        // rises by one. digits has room for the extra digit because nd is at most 15 here.
        for (long k = nd; k > 0; --k) digits[k] = digits[k - 1];
        digits[0] = '1';
        ++nd;
        ++exp;
      }
    } else if (keep <= 0) {
      // Rounded down with no digit kept: the output is zeros only.
      nd = 0;
    }
  }
  // Digit at place 10^p, 0 outside what is kept.
  auto at = [&](long p) {
    // Index of place 10^p in digits; places beyond the kept digits, or above the first, read as
    // '0'.
    const long i = exp - p;
    return i >= 0 && i < nd ? digits[i] : '0';
  };
  // Integer part from the highest place down to 10^0; a value below 1 still gets a single leading
  // '0'.
  for (long p = std::max<long>(exp, 0); p >= 0; --p) *out++ = at(p);
  if (decs > 0) {
    *out++ = '.';
    for (long p = -1; p >= -decs; --p) *out++ = at(p);
  }
  return out;
}

// Allocating wrapper for callers that need a std::string rather than a buffer.
std::string RoundedFixed(double v, int decs) {
  char buf[kFixedChars];
  return std::string(buf, RoundedFixedChars(buf, v, decs));
}

// v rounded half away from zero to sig significant digits of its 15-digit
// decimal form; the nearest double to that decimal.
double RoundSignificant(double v, int sig) {
  // Zero of either sign is returned unchanged.
  if (v == 0) return v;
  const std::string sci = ToChars(v, std::chars_format::scientific, 14);
  const auto e = sci.find('e');
  int exp = 0;
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exp);
  // The mantissa's 15 digits are the value's own: round them, then put the
  // exponent back, on the text rather than on the double.
  double m = 0;
  // The sign is left off the mantissa, because RoundedFixed works on magnitudes; it is put back on
  // the result.
  const std::size_t m0 = sci[0] == '-' ? 1 : 0;
  std::from_chars(sci.data() + m0, sci.data() + e, m);
  // For v = 1234567.5 and sig 6: mantissa 1.2345675, exp 6, RoundedFixed with 5 decimals gives
  // "1.23457", and "1.23457e6" reads back as 1234570.
  const std::string text = RoundedFixed(m, sig - 1) + "e" + std::to_string(exp);
  double r = 0;
  std::from_chars(text.data(), text.data() + text.size(), r);
  return v < 0 ? -r : r;
}

// On NaN or an infinity it writes the fixed text and returns true; callers then return that text
// without formatting.
bool NonFinite(double v, std::string& out) {
  if (std::isnan(v)) { out = "NAN"; return true; }
  if (std::isinf(v)) { out = v < 0 ? "-INF" : "INF"; return true; }
  return false;
}

}  // namespace

// Entry 0 is the system format renamed "Default". Entries 1 to 5 are fixed, with fields in
// TLocaleEntry's order: name, currency text, CurrFmt, NegCurrFmt, CurrDecs, thousand separator,
// decimal separator.
TLocaleTable DefaultLocaleTable(const TLocaleEntry& system) {
  TLocaleTable t;
  t[0] = system;
  t[0].Name = "Default";
  t[1] = {"Custom", "$", 0, 1, 2, ",", "."};
  t[2] = {"Belgium", "\xE2\x82\xAC", 2, 12, 2, ".", ","};
  t[3] = {"Mexico", "$", 0, 1, 2, ",", "."};
  t[4] = {"United Kingdom", "\xC2\xA3", 0, 1, 2, ",", "."};
  t[5] = {"USA", "$", 0, 1, 2, ",", "."};
  return t;
}

TLocaleEntry PlainFormat() { return {"Custom", "$", 0, 1, 2, ",", "."}; }

std::string CurrencyPattern(int code) {
  // A code outside the table gives "", which FormatMoney replaces with its plain fallback.
  return code >= 0 && code < 4 ? kCurrPatterns[code] : "";
}

std::string NegCurrencyPattern(int code) {
  return code >= 0 && code < 16 ? kNegPatterns[code] : "";
}

bool IsOneChar(std::string_view text) {
  if (text.empty()) return false;
  // The lead byte's length must equal the whole text, and each later byte must be a continuation
  // byte; an empty text or a stray continuation byte fails.
  int n = Utf8Len(static_cast<unsigned char>(text[0]));
  if (n == 0 || static_cast<std::size_t>(n) != text.size()) return false;
  for (int i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return false;
  return true;
}

bool HasControlChars(std::string_view text) {
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // Every byte of a multi-byte UTF-8 character is 0x80 or above, so only C0 controls and DEL are
    // caught.
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

bool SeparatorsValid(std::string_view thousand, std::string_view decimal) {
  // s[0] is read only after IsOneChar has passed, so the text is never empty here. A multi-byte
  // character's lead byte is never a digit, a sign or 'e'.
  auto usable = [](std::string_view s) {
    if (!IsOneChar(s) || HasControlChars(s)) return false;
    char c = s[0];
    // "e" would read as the start of an exponent.
    return !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != 'e' && c != 'E';
  };
  return usable(thousand) && usable(decimal) && thousand != decimal;
}

bool LocaleTextValid(std::string_view text) { return !text.empty() && !HasControlChars(text); }

bool LocaleEntryValid(const TLocaleEntry& e) {
  // The code bounds match the sizes of kCurrPatterns and kNegPatterns, so the codes of a valid
  // entry never reach the empty-pattern fallback. CurrDecs is limited to 0..3 here, while the
  // formatters accept 0..15.
  return LocaleTextValid(e.Name) && LocaleTextValid(e.CurrSt) && e.CurrFmt >= 0 &&
         e.CurrFmt <= 3 && e.NegCurrFmt >= 0 && e.NegCurrFmt <= 15 && e.CurrDecs >= 0 &&
         e.CurrDecs <= 3 && SeparatorsValid(e.ThousandSep, e.DecimalSep);
}

bool SetLocaleEntry(TLocaleTable& table, int index, const TLocaleEntry& entry) {
  // Validation runs before the assignment, so either the entry at index is replaced or the table
  // is unchanged.
  if (index < 0 || index >= kNumLocales || !LocaleEntryValid(entry)) return false;
  table[static_cast<std::size_t>(index)] = entry;
  return true;
}

std::string FormatFixed(double v, int decs, const TLocaleEntry& fmt) {
  std::string out;
  if (NonFinite(v, out)) return out;
  // decs is clamped to 0..15, the decimals that kFixedChars leaves room for.
  decs = decs < 0 ? 0 : (decs > 15 ? 15 : decs);
  char buf[kFixedChars + 1];
  // Digits are written from buf + 1, which leaves buf[0] free for a minus sign and needs no copy.
  char* const digits = buf + 1;
  char* const end = RoundedFixedChars(digits, v, decs);
  // A value that rounds to zero shows no sign.
  bool nonzero = false;
  char* dot = end;
  // One pass finds the decimal point and whether any digit is nonzero. -0.004 with 2 decimals
  // gives "0.00", not "-0.00".
  for (char* p = digits; p < end; ++p) {
    if (*p == '.') dot = p;
    else nonzero |= *p != '0';
  }
  // The '-' is always written into buf[0]; begin decides whether the result includes it.
  char* const begin = v < 0 && nonzero ? buf : digits;
  *buf = '-';
  // With decs 0 there is no point, and the digits are returned as they are.
  if (dot == end) return std::string(begin, end);
  // The separator may be several bytes, so the point is replaced by splicing rather than
  // overwritten in place.
  out.reserve(static_cast<std::size_t>(end - begin) + fmt.DecimalSep.size());
  out.append(begin, dot);
  out += fmt.DecimalSep;
  out.append(dot + 1, end);
  return out;
}

std::string FormatShortest(double v, const TLocaleEntry& fmt) {
  std::string out;
  if (NonFinite(v, out)) return out;
  // -0.0 compares equal to 0, and assigning 0 clears its sign bit.
  if (v == 0) v = 0;  // no "-0"
  return WithSeparator(ToChars(v, std::chars_format::general, -1), fmt);
}

std::string FormatG(double v, const TLocaleEntry& fmt) {
  std::string out;
  if (NonFinite(v, out)) return out;
  // Pre-rounds half away from zero to 6 significant digits on the decimal form. Printing with
  // precision 6 then leaves to_chars nothing to round.
  v = RoundSignificant(v, 6);
  return WithSeparator(ToChars(v, std::chars_format::general, 6), fmt);
}

std::string FormatMoney(double v, int decs, std::string_view currSt, int currFmt,
                        int negCurrFmt, const TLocaleEntry& fmt) {
  std::string out;
  if (NonFinite(v, out)) return out;
  decs = decs < 0 ? 0 : (decs > 15 ? 15 : decs);
  std::string digits = RoundedFixed(v, decs);
  // The minus counts only when a nonzero digit survives rounding; -0.001 with 2 decimals uses the
  // positive pattern and shows 0.00.
  bool negative = v < 0 && digits.find_first_not_of("0.") != std::string::npos;
  auto dot = digits.find('.');
  std::string intPart = digits.substr(0, dot);
  std::string grouped;
  for (std::size_t i = 0; i < intPart.size(); ++i) {
    // A thousand separator goes before each digit whose distance from the end is a multiple of 3:
    // 1234567 gives 1,234,567.
    if (i > 0 && (intPart.size() - i) % 3 == 0) grouped += fmt.ThousandSep;
    grouped += intPart[i];
  }
  if (dot != std::string::npos) grouped += fmt.DecimalSep + digits.substr(dot + 1);
  std::string pattern = negative ? NegCurrencyPattern(negCurrFmt) : CurrencyPattern(currFmt);
  // An out-of-range code falls back to the currency text before the number, with a leading minus
  // when negative.
  if (pattern.empty()) pattern = negative ? "-$1" : "$1";
  // Only '$' and '1' are placeholders; the parentheses, minus signs and blanks of a pattern are
  // copied as they stand.
  for (char c : pattern) {
    if (c == '$') out += currSt;
    else if (c == '1') out += grouped;
    else out += c;
  }
  return out;
}

bool ParseNumber(std::string_view text, const TLocaleEntry& fmt, double& value) {
  // Only space and tab count as blanks around the number.
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return false;
  std::string ascii;
  bool seenSep = false;
  for (std::size_t i = 0; i < text.size();) {
    // The decimal separator is matched as a whole byte sequence at each position and becomes '.'
    // for from_chars; a second separator rejects the text.
    if (!fmt.DecimalSep.empty() && text.compare(i, fmt.DecimalSep.size(), fmt.DecimalSep) == 0) {
      if (seenSep) return false;
      seenSep = true;
      ascii += '.';
      i += fmt.DecimalSep.size();
      continue;
    }
    char c = text[i];
    // Any other byte, including a thousand separator or a '.' when the separator is ',', rejects
    // the text.
    bool ok = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E';
    if (!ok) return false;
    ascii += c;
    ++i;
  }
  std::string_view s = ascii;
  // A leading '+' is stripped before from_chars; a lone "+" and "+-5" are then rejected.
  bool plus = s.front() == '+';
  if (plus) s.remove_prefix(1);
  if (s.empty() || (plus && s.front() == '-')) return false;
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be consumed: "1e" or "5-" stops early and fails. from_chars also reports a
  // value out of double's range as an error.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  // value is written only on success.
  value = v;
  return true;
}

}  // namespace orv
