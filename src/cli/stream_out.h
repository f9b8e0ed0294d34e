// What the printing commands write to stdout, written as it is made: a
// buffered stdout, JSON in the layout the commands have always printed (two
// spaces of indent, "key": value, one member a line) and the two number
// forms the outputs use.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace orv::cli {

// Shortest text that reads back as v (std::to_chars): the CSV form.
// buf needs 32 chars; returns the end.
char* ShortestChars(char* buf, double v);
// The JSON form of v, digit for digit what the JSON library prints (its
// Grisu2 digits differ from std::to_chars' in the last places of a few
// values in a thousand): "0.5", "-0.0", "1e-05", "null" when not finite.
// buf needs 32 chars; returns the end.
char* JsonNumberChars(char* buf, double v);

// stdout through a large buffer. A write that fails is remembered and the
// rest is dropped; Finish says so once.
class Out {
 public:
  explicit Out(std::FILE* f = stdout);
  Out(const Out&) = delete;
  Out& operator=(const Out&) = delete;
  ~Out();

  void Put(std::string_view s) {
    if (s.size() > kSize - used_) {
      Flush(s);
      return;
    }
    std::memcpy(buf_.data() + used_, s.data(), s.size());
    used_ += s.size();
  }
  void Put(char c) {
    if (used_ == kSize) Flush({});
    buf_[used_++] = c;
  }
  void Int(long long v);
  void Shortest(double v);

  // Flushes: 0, or kExitError with the message on stderr when any write failed.
  int Finish();

 private:
  static constexpr std::size_t kSize = 1 << 16;
  void Flush(std::string_view more);
  std::FILE* f_;
  std::vector<char> buf_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

// JSON written straight to an Out, in the layout of a two-space dump:
//   {
//     "key": 1,
//     "list": [],
//     "obj": {
//       "a": null
//     }
//   }
// Call Key before each member's value in an object.
class JsonWriter {
 public:
  explicit JsonWriter(Out& out) : out_(out) {}

  JsonWriter& BeginObject() { return Open('{'); }
  JsonWriter& EndObject() { return Close('}'); }
  JsonWriter& BeginArray() { return Open('['); }
  JsonWriter& EndArray() { return Close(']'); }
  JsonWriter& Key(std::string_view k);

  JsonWriter& Value(double v);
  JsonWriter& Value(int v) { return Value(static_cast<long long>(v)); }
  JsonWriter& Value(long long v);
  JsonWriter& Value(bool v);
  JsonWriter& Value(std::string_view s);
  JsonWriter& Value(const char* s) { return Value(std::string_view(s)); }
  JsonWriter& Null();

  // Key and value at once.
  template <typename T>
  JsonWriter& Field(std::string_view k, const T& v) {
    Key(k);
    return Value(v);
  }
  JsonWriter& NullField(std::string_view k) {
    Key(k);
    return Null();
  }
  // An array of numbers on one member: "k": [a, b, c] laid out one a line.
  JsonWriter& Numbers(std::string_view k, const double* v, int n);

  // Ends the document with its line break.
  void End() { out_.Put('\n'); }

 private:
  JsonWriter& Open(char c);
  JsonWriter& Close(char c);
  void Next();  // the separator and indent before a value
  void Indent();
  void String(std::string_view s);

  Out& out_;
  std::vector<int> counts_;  // members written so far, per open container
  bool afterKey_ = false;
};

}  // namespace orv::cli
