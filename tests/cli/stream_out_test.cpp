// The streamed JSON and CSV numbers against what the commands printed before
// they streamed: the JSON library's two-space dump, digit for digit.
#include "stream_out.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace orv::cli {
namespace {

using Json = nlohmann::ordered_json;

// What a writer puts out, through a pipe-less temporary file.
template <typename F>
std::string Written(F write) {
  // A temporary file stands in for stdout so that the output can be read back.
  std::FILE* f = std::tmpfile();
  {
    // Out lives only in this block, so it is gone before the file is rewound and read.
    Out out(f);
    write(out);
    // Finish returns 0 when every write succeeded.
    EXPECT_EQ(out.Finish(), 0);
  }
  std::rewind(f);
  std::string s;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

// JsonNumberChars writes into the 32-byte buffer and returns the end of the text.
std::string JsonNumber(double v) {
  char b[32];
  return std::string(b, JsonNumberChars(b, v));
}

// Each number must print exactly as the JSON library's dump prints it, on edge values, on random
// values, and as null on NaN and infinity.
TEST(StreamOut, NumbersAreTheJsonLibrarysDigits) {
  const double edge[] = {0.0, -0.0, 1.0, -1.0, 0.1, 1e-5, 1e-4, 123456789012345.0, 1e15, 1e16,
                         1e21, 5e-324, std::numeric_limits<double>::max(), -0.20260558226224679,
                         0.0045222255865275144, 2.5};
  for (double v : edge) EXPECT_EQ(JsonNumber(v), Json(v).dump()) << v;
  // Random bits cover the exponent forms and the values where the library's
  // digits are not the shortest.
  std::mt19937_64 gen(41);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int i = 0; i < 200000; ++i) {
    // Odd steps take values in (-1, 1); even steps take raw 64-bit patterns, which reach every
    // exponent.
    double v = i % 2 ? unit(gen) : std::bit_cast<double>(gen());
    if (!std::isfinite(v)) continue;
    // ASSERT stops at the first mismatch instead of reporting up to 200000 failures.
    ASSERT_EQ(JsonNumber(v), Json(v).dump()) << i;
  }
  // JSON has no literal for NaN or infinity, so both must print as null.
  for (double v : {std::nan(""), std::numeric_limits<double>::infinity()})
    EXPECT_EQ(JsonNumber(v), "null");
}

TEST(StreamOut, ShortestIsToChars) {
  // ShortestChars must give the same text as std::to_chars without a precision, which is the
  // shortest form that reads back.
  for (double v : {0.1, -0.0, 1e21, 1.0 / 3}) {
    char a[32], b[32];
    EXPECT_EQ(std::string(a, ShortestChars(a, v)),
              std::string(b, std::to_chars(b, b + 32, v).ptr));
  }
}

// A document built with JsonWriter must equal the library's two-space dump followed by one
// newline, including escapes, control characters and UTF-8 in strings.
TEST(StreamOut, DocumentsAreTheTwoSpaceDump) {
  const std::string texts[] = {"plain", "", "quote \" back \\ slash", "tab\tcr\rlf\n",
                               "ctl \x01\x1f del \x7f", "b\bf\f", "Opci\xC3\xB3n \xE2\x82\xAC"};
  Json ref;
  ref["file"] = "x.qzg";
  ref["count"] = 3;
  ref["big"] = static_cast<long long>(1) << 40;
  ref["empty_list"] = Json::array();
  ref["delta"] = {0.5, -0.0, 1e-7};
  ref["none"] = nullptr;
  ref["flags"] = {true, false};
  Json list = Json::array();
  for (const std::string& t : texts) list.push_back({{"name", t}, {"v", 0.1}, {"ok", true}});
  ref["items"] = list;
  const std::string got = Written([&](Out& out) {
    JsonWriter j(out);
    j.BeginObject();
    j.Field("file", "x.qzg").Field("count", 3).Field("big", static_cast<long long>(1) << 40);
    j.Key("empty_list").BeginArray().EndArray();
    const double delta[] = {0.5, -0.0, 1e-7};
    j.Numbers("delta", delta, 3);
    j.NullField("none");
    j.Key("flags").BeginArray().Value(true).Value(false).EndArray();
    j.Key("items").BeginArray();
    for (const std::string& t : texts)
      j.BeginObject().Field("name", t).Field("v", 0.1).Field("ok", true).EndObject();
    j.EndArray();
    j.EndObject();
    j.End();
  });
  EXPECT_EQ(got, ref.dump(2) + "\n");
}

// Fifty thousand lines of numbers and padding, millions of bytes in all, must come out identical
// to text built with to_string and ShortestChars.
TEST(StreamOut, LongOutputCrossesTheBuffer) {
  std::string ref;
  const std::string got = Written([&](Out& out) {
    for (int i = 0; i < 50000; ++i) {
      out.Int(i);
      out.Put(',');
      out.Shortest(i / 7.0);
      out.Put(std::string(i % 97, 'x'));
      out.Put('\n');
      char b[32];
      ref += std::to_string(i) + "," + std::string(b, ShortestChars(b, i / 7.0)) +
             std::string(i % 97, 'x') + "\n";
    }
  });
  EXPECT_EQ(got, ref);
}

TEST(StreamOut, AFailedWriteIsReportedOnce) {
  // Every write to /dev/full fails, so the error comes from the writes themselves.
  std::FILE* f = std::fopen("/dev/full", "w");
  ASSERT_NE(f, nullptr);
  Out out(f);
  for (int i = 0; i < 100000; ++i) out.Put("0123456789");
  // After 100000 failed Put calls, Finish reports the failure with 2.
  EXPECT_EQ(out.Finish(), 2);
  std::fclose(f);
}

}  // namespace
}  // namespace orv::cli
