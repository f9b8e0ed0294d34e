/*
 * Out collects bytes in a 64 KB buffer and writes to its FILE only when a piece does not fit or
 * Finish is called. Once a write fails, later flushes write nothing, and Finish prints the error
 * and returns kExitError. JsonWriter writes straight into an Out and keeps one member count per
 * open container. Next puts the comma, line break and indent before each value unless a Key was
 * just written, and Close puts the closing bracket on its own line only after members. Numbers use
 * the JSON library's digits; strings are checked as UTF-8, then escaped.
 */
#include "stream_out.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "cli_args.h"
#include "cli_texts.h"
#include "files/encoding.h"

namespace orv::cli {

char* ShortestChars(char* buf, double v) { return std::to_chars(buf, buf + 32, v).ptr; }

// Non-finite values, which JSON cannot hold, become the four bytes null, unterminated like the
// number path.
char* JsonNumberChars(char* buf, double v) {
  if (!std::isfinite(v)) {
    std::memcpy(buf, "null", 4);
    return buf + 4;
  }
  return nlohmann::detail::to_chars(buf, buf + 32, v);
}

Out::Out(std::FILE* f) : f_(f), buf_(kSize) {}

// A document cut short by an error is not completed here.
Out::~Out() = default;

// Writes the buffer, then writes more straight from its own memory, so a piece longer than the
// buffer is never copied. After a failure nothing is written, but used_ still resets so Put can go
// on filling the buffer.
void Out::Flush(std::string_view more) {
  if (!failed_) {
    if (used_ && std::fwrite(buf_.data(), 1, used_, f_) != used_) failed_ = true;
    if (!failed_ && !more.empty() && std::fwrite(more.data(), 1, more.size(), f_) != more.size())
      failed_ = true;
  }
  used_ = 0;
}

void Out::Int(long long v) {
  char b[24];
  Put(std::string_view(b, static_cast<std::size_t>(std::to_chars(b, b + sizeof b, v).ptr - b)));
}

void Out::Shortest(double v) {
  char b[32];
  Put(std::string_view(b, static_cast<std::size_t>(ShortestChars(b, v) - b)));
}

int Out::Finish() {
  Flush({});
  // Errors for bytes still held in stdio's own buffer only show up at fflush. failed_ stays set,
  // so a later Finish reports again.
  if (failed_ || std::fflush(f_) != 0) {
    failed_ = true;
    std::fprintf(stderr, "%s: %s\n", txt::kProgram.data(), txt::kOutputNotWritten);
    return kExitError;
  }
  return 0;
}

void JsonWriter::Next() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (counts_.empty()) return;
  out_.Put(counts_.back()++ ? ",\n" : "\n");
  Indent();
}

// Two spaces per open container, written in 32-space pieces: depth 20 needs 40 spaces, written as
// 32 then 8.
void JsonWriter::Indent() {
  static constexpr std::string_view kSpaces = "                                ";
  std::size_t n = 2 * counts_.size();
  for (; n > kSpaces.size(); n -= kSpaces.size()) out_.Put(kSpaces);
  out_.Put(kSpaces.substr(0, n));
}

JsonWriter& JsonWriter::Open(char c) {
  Next();
  out_.Put(c);
  counts_.push_back(0);
  return *this;
}

JsonWriter& JsonWriter::Close(char c) {
  const int n = counts_.back();
  counts_.pop_back();
  if (n) {
    out_.Put('\n');
    Indent();
  }
  out_.Put(c);
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view k) {
  Next();
  String(k);
  out_.Put(": ");
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::Value(double v) {
  Next();
  char b[32];
  out_.Put(std::string_view(b, static_cast<std::size_t>(JsonNumberChars(b, v) - b)));
  return *this;
}

JsonWriter& JsonWriter::Value(long long v) {
  Next();
  out_.Int(v);
  return *this;
}

JsonWriter& JsonWriter::Value(bool v) {
  Next();
  out_.Put(v ? std::string_view("true") : std::string_view("false"));
  return *this;
}

JsonWriter& JsonWriter::Value(std::string_view s) {
  Next();
  String(s);
  return *this;
}

JsonWriter& JsonWriter::Null() {
  Next();
  out_.Put("null");
  return *this;
}

JsonWriter& JsonWriter::Numbers(std::string_view k, const double* v, int n) {
  Key(k);
  BeginArray();
  for (int i = 0; i < n; ++i) Value(v[i]);
  return EndArray();
}

// Escapes as the JSON library does without ensure_ascii: the two-character
// escapes, \u00xx for the other control characters, everything else as is.
void JsonWriter::String(std::string_view s) {
  // Every text of the store is UTF-8; anything else must not pass silently
  // into a JSON document.
  if (FindInvalidUtf8(s) != std::string_view::npos)
    throw CommandError{txt::kInvalidUtf8Output};
  out_.Put('"');
  std::size_t run = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // Bytes 0x20 and above other than quote and backslash, including every UTF-8 byte, pass
    // unescaped and are copied as whole runs between escapes.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out_.Put(s.substr(run, i - run));
    run = i + 1;
    switch (c) {
      case '"': out_.Put("\\\""); break;
      case '\\': out_.Put("\\\\"); break;
      case '\b': out_.Put("\\b"); break;
      case '\f': out_.Put("\\f"); break;
      case '\n': out_.Put("\\n"); break;
      case '\r': out_.Put("\\r"); break;
      case '\t': out_.Put("\\t"); break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        const char e[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        out_.Put(std::string_view(e, 6));
      }
    }
  }
  out_.Put(s.substr(run));
  out_.Put('"');
}

}  // namespace orv::cli
