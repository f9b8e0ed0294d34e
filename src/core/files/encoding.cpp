#include "files/encoding.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace orv {

namespace {

// One conversion descriptor for the length of a call.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("iconv no conoce ") + from + " -> " + to);
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much of [in, in + n) as it can, appending to out; returns the
  // number of input bytes consumed. Stops at the first byte iconv refuses.
  // Works through a small buffer, so that out grows only by what it gets.
  std::size_t Run(const char* in, std::size_t n, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buf[16384];
    char* src = const_cast<char*>(in);
    std::size_t srcLeft = n;
    while (srcLeft > 0) {
      char* dst = buf;
      std::size_t dstLeft = sizeof buf;
      const std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buf, static_cast<std::size_t>(dst - buf));
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) break;
    }
    return n - srcLeft;
  }

 private:
  iconv_t cd_;
};

bool IsAscii(unsigned char c) { return c < 0x80; }

// The UTF-8 form of each byte 0x80..0xFF, asked of iconv once: Windows-1252
// is one byte a character, so a table says everything it would.
struct HighBytes {
  std::array<std::array<char, 4>, 128> utf8{};  // bytes, then the length in [3]
  HighBytes() {
    Converter conv("UTF-8", "WINDOWS-1252");
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
      const char in = static_cast<char>(b);
      std::string out;
      if (conv.Run(&in, 1, out) != 1) {
        // An undefined byte: kept as the C1 control of the same number.
        out = {static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F))};
      }
      auto& e = utf8[b - 0x80];
      for (std::size_t k = 0; k < out.size() && k < 3; ++k) e[k] = out[k];
      e[3] = static_cast<char>(out.size());
    }
  }
};

const HighBytes& Table() {
  static const HighBytes table;
  return table;
}

}  // namespace

void AppendCp1252AsUtf8(std::string& out, std::string_view in) {
  const HighBytes& table = Table();
  std::size_t i = 0;
  while (i < in.size()) {
    std::size_t j = i;
    while (j < in.size() && IsAscii(static_cast<unsigned char>(in[j]))) ++j;
    out.append(in.data() + i, j - i);
    for (i = j; i < in.size() && !IsAscii(static_cast<unsigned char>(in[i])); ++i) {
      const auto& e = table.utf8[static_cast<unsigned char>(in[i]) - 0x80];
      out.append(e.data(), static_cast<std::size_t>(e[3]));
    }
  }
}

std::string Cp1252ToUtf8(std::string_view in) {
  // Every byte above 0x7F takes 2 or 3 bytes in UTF-8: reserved at once, so
  // that a large file is never copied to grow its text.
  std::size_t high = 0;
  for (char c : in) high += !IsAscii(static_cast<unsigned char>(c));
  std::string out;
  out.reserve(in.size() + 2 * high);
  AppendCp1252AsUtf8(out, in);
  return out;
}

std::size_t FindInvalidUtf8(std::string_view in) {
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  const std::size_t n = in.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;        // overlong
      if (c == 0xED) hi = 0x9F;        // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;        // overlong
      if (c == 0xF4) hi = 0x8F;        // beyond U+10FFFF
    } else {
      return i;
    }
    if (i + len > n) return i;
    if (s[i + 1] < lo || s[i + 1] > hi) return i;
    for (std::size_t k = 2; k < len; ++k)
      if (s[i + k] < 0x80 || s[i + k] > 0xBF) return i;
    i += len;
  }
  return std::string_view::npos;
}

bool Utf8ToCp1252(std::string_view in, std::string& out) {
  out.clear();
  if (FindInvalidUtf8(in) != std::string_view::npos) return false;
  out.reserve(in.size());
  const HighBytes& table = Table();
  std::size_t i = 0;
  while (i < in.size()) {
    std::size_t j = i;
    while (j < in.size() && IsAscii(static_cast<unsigned char>(in[j]))) ++j;
    out.append(in.data() + i, j - i);
    i = j;
    if (i == in.size()) break;
    // One well-formed sequence: the byte whose table entry spells it, if any
    // (the five C1 controls that stand for undefined bytes among them).
    const unsigned char lead = static_cast<unsigned char>(in[i]);
    const std::size_t len = lead < 0xE0 ? 2 : (lead < 0xF0 ? 3 : 4);
    const std::string_view seq = in.substr(i, len);
    auto spells = [&](int b) {
      const auto& e = table.utf8[static_cast<std::size_t>(b - 0x80)];
      return std::string_view(e.data(), static_cast<std::size_t>(e[3])) == seq;
    };
    // U+00A0..U+00FF first: there the code page agrees with Latin-1.
    const int cp = len == 2 ? ((lead & 0x1F) << 6) | (static_cast<unsigned char>(in[i + 1]) & 0x3F)
                            : -1;
    int byte = cp >= 0xA0 && spells(cp) ? cp : -1;
    for (int b = 0; b < 128 && byte < 0; ++b) {
      const auto& e = table.utf8[static_cast<std::size_t>(b)];
      if (std::string_view(e.data(), static_cast<std::size_t>(e[3])) == seq) byte = 0x80 + b;
    }
    if (byte < 0) return false;
    out.push_back(static_cast<char>(byte));
    i += len;
  }
  return true;
}

}  // namespace orv
