// Helpers shared by the problem-file tests.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::testing {

inline std::string FixturePath(const std::string& name) {
  return std::string(ORV_FIXTURES) + "/" + name;
}

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t b = 0;
  while (b < text.size()) {
    std::size_t e = text.find("\r\n", b);
    if (e == std::string::npos) e = text.size();
    lines.push_back(text.substr(b, e - b));
    b = e + 2;
  }
  return lines;
}

inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// 0-based index of the first line equal to anchor (after `from`).
inline std::size_t LineOf(const std::vector<std::string>& lines, const std::string& anchor,
                          std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i] == anchor) return i;
  throw std::runtime_error("no line " + anchor);
}

// The text with the line `offset` lines after the first line equal to anchor
// replaced.
inline std::string ReplaceAfter(const std::string& text, const std::string& anchor, int offset,
                                const std::string& repl) {
  auto lines = SplitLines(text);
  lines.at(LineOf(lines, anchor) + offset) = repl;
  return JoinLines(lines);
}

}  // namespace orv::testing
