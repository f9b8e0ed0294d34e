// The item kinds of a problem file: how one value stands on one line.
// Numbers go through std::to_chars / std::from_chars only, never the C
// library, whose decimal separator follows the locale Qt sets.
#pragma once

#include <string>
#include <string_view>

#include "model/store.h"

namespace orv {

// Width of a REAL item: " 1.00000000000000E+0000".
inline constexpr int kRealWidth = 23;

// Appends v as a REAL item: a space or "-", 15 significant digits, "E", the
// exponent's sign and 4 digits. v must be finite. Every written value reads
// back: where rounding to 15 digits would pass the largest double, the
// digits are rounded toward zero.
void AppendReal(std::string& out, double v);
// Reads a REAL item: blanks around, optional sign, "." separator, optional
// exponent. False unless the whole line is a finite number.
bool ParseReal(std::string_view line, double& v);

// Reads the first blank-delimited token of line as an integer; rest (when
// given) receives what follows the token. False when the token is missing or
// is not an integer in the range of long long.
bool ParseIntToken(std::string_view line, long long& v, std::string_view* rest = nullptr);

// SHAPE: 1 "square", 2 "diamond", 5 "circle", anything else "unknown".
// Read: "square" -> 1, "circle" -> 5, anything else -> 2.
const char* ShapeWord(TShapeType shape);
TShapeType ShapeFromWord(std::string_view word);

// SCALE: "num", "curr", "qual", anything else "unknown".
// Read: "num" -> stNum, "curr" -> stCurr, anything else -> stQual.
const char* ScaleWord(TScaleType type);
TScaleType ScaleFromWord(std::string_view word);

}  // namespace orv
