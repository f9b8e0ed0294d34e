/*
 * Converts single problem-file items between text and values: REAL numbers are written in a
 * fixed-width scientific form and read back strictly, integer tokens are split off the front of a
 * line, and shape and scale values map to words. The readers return false instead of throwing, so
 * the caller chooses the error.
 */
#include "files/problem_items.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace orv {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

void AppendReal(std::string& out, double v) {
  // to_chars gives "d.dddddddddddddde+dd" (the exponent may have 3 digits).
  char buf[40];
  // Precision 14 gives 15 significant digits, so for 1.0 the buffer holds "1.00000000000000e+00",
  // which ends up written as " 1.00000000000000E+0000".
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  char* p = buf;
  out.push_back(std::signbit(v) ? '-' : ' ');
  if (*p == '-') ++p;
  char* e = static_cast<char*>(std::memchr(p, 'e', res.ptr - p));
  // Near the top of the range, 15 digits rounded to nearest may exceed the
  // largest double and never read back: round toward zero instead.
  double back;
  // Only the unsigned digits are parsed here. For the largest double the digits are
  // "1.79769313486232e+308", which is out of range, so the last digit drops to 1. A trailing 0
  // becomes 9 and the borrow moves left, skipping the point.
  if (std::from_chars(p, res.ptr, back).ec == std::errc::result_out_of_range) {
    for (char* d = e - 1; d >= p; --d) {
      if (*d == '.') continue;
      if (*d != '0') {
        --*d;
        break;
      }
      *d = '9';
    }
  }
  out.append(p, e - p);
  out.push_back('E');
  out.push_back(e[1]);
  const char* digits = e + 2;
  const std::size_t nd = res.ptr - digits;
  // Pads the exponent to four digits, so "e-300" is written as "E-0300".
  out.append(4 - nd, '0');
  out.append(digits, nd);
}

bool ParseReal(std::string_view line, double& v) {
  std::size_t b = 0, e = line.size();
  while (b < e && IsBlank(line[b])) ++b;
  while (e > b && IsBlank(line[e - 1])) --e;
  // from_chars refuses a leading '+', so it is skipped here, while "+-1" and "++1" stay invalid.
  if (b < e && line[b] == '+') {
    ++b;
    if (b < e && (line[b] == '-' || line[b] == '+')) return false;
  }
  if (b == e) return false;
  double x;
  auto res = std::from_chars(line.data() + b, line.data() + e, x, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != line.data() + e) return false;
  // from_chars also accepts "inf" and "nan", which are refused here.
  if (!std::isfinite(x)) return false;
  v = x;
  return true;
}

bool ParseIntToken(std::string_view line, long long& v, std::string_view* rest) {
  std::size_t b = 0;
  while (b < line.size() && IsBlank(line[b])) ++b;
  std::size_t e = b;
  while (e < line.size() && !IsBlank(line[e])) ++e;
  // rest is set before the token is checked, so it is filled even when false is returned.
  if (rest) *rest = line.substr(e);
  std::size_t d = b;
  if (d < e && line[d] == '+') {
    ++d;
    if (d < e && line[d] == '-') return false;
  }
  if (d == e) return false;
  long long x;
  auto res = std::from_chars(line.data() + d, line.data() + e, x);
  if (res.ec != std::errc() || res.ptr != line.data() + e) return false;
  v = x;
  return true;
}

const char* ShapeWord(TShapeType shape) {
  switch (shape) {
    case kShapeSquare: return "square";
    case kShapeDiamond: return "diamond";
    case kShapeCircle: return "circle";
    default: return "unknown";
  }
}

TShapeType ShapeFromWord(std::string_view word) {
  if (word == "square") return kShapeSquare;
  if (word == "circle") return kShapeCircle;
  return kShapeDiamond;
}

const char* ScaleWord(TScaleType type) {
  switch (type) {
    case stNum: return "num";
    case stCurr: return "curr";
    case stQual: return "qual";
    default: return "unknown";
  }
}

TScaleType ScaleFromWord(std::string_view word) {
  if (word == "num") return stNum;
  if (word == "curr") return stCurr;
  return stQual;
}

}  // namespace orv
