// Text encodings of problem files. The store holds UTF-8; files hold
// Windows-1252 (what every existing problem file uses) or, when a text cannot
// be held in Windows-1252, UTF-8 introduced by a byte-order mark.
#pragma once

#include <string>
#include <string_view>

namespace orv {

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Windows-1252 to UTF-8. Every byte has a meaning: the five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1
// control characters of the same number, so that writing them back gives the
// same bytes.
std::string Cp1252ToUtf8(std::string_view in);
// The same, appended to out.
void AppendCp1252AsUtf8(std::string& out, std::string_view in);

// UTF-8 to Windows-1252. Returns false (out unspecified) when the text holds
// a character that Windows-1252 cannot represent or is not valid UTF-8.
bool Utf8ToCp1252(std::string_view in, std::string& out);

// Offset of the first byte that does not belong to a well-formed UTF-8
// sequence, or npos when the text is valid.
std::size_t FindInvalidUtf8(std::string_view in);

}  // namespace orv
