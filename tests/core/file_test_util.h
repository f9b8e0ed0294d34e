// Helpers shared by the problem-file tests.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::testing {

// Joins the folder given by the ORV_FIXTURES macro with name.
inline std::string FixturePath(const std::string& name) {
  return std::string(ORV_FIXTURES) + "/" + name;
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Splits on CRLF only, so a lone CR or LF stays inside its line, and a final CRLF adds no empty
// last line: "a\r\nb\r\n" gives {"a", "b"}.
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

// Every line, the last one included, gets a CRLF, so joining the lines of a text that ends in CRLF
// gives back the same text.
inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// 0-based index of the first line equal to anchor (after `from`).
inline std::size_t LineOf(const std::vector<std::string>& lines, const std::string& anchor,
                          std::size_t from = 0) {
  // The search starts at index from, so a caller can find a later copy of the same anchor.
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i] == anchor) return i;
  throw std::runtime_error("no line " + anchor);
}

// The text with the line `offset` lines after the first line equal to anchor
// replaced.
inline std::string ReplaceAfter(const std::string& text, const std::string& anchor, int offset,
                                const std::string& repl) {
  auto lines = SplitLines(text);
  // at() throws when offset goes past the last line, instead of writing out of range.
  lines.at(LineOf(lines, anchor) + offset) = repl;
  return JoinLines(lines);
}

// A temporary folder, removed with everything in it.
class ScratchDir {
 public:
  // mkdtemp fills in the XXXXXX in place, which is why it gets a writable copy of the template.
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orvanta-test-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~ScratchDir() {
    std::error_code ec;
    // Owner rights are added back first so a folder left at 0555 can still be emptied; the
    // error_code overloads keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  // Not copyable, so only one object removes the folder.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  // Counts only the direct entries of the folder, not those inside its subfolders.
  std::size_t Count() const {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(path_), {}));
  }

 private:
  std::filesystem::path path_;
};

inline void PutFile(const std::string& path, const std::string& bytes) {
  // Binary mode writes the bytes unchanged and truncates any previous content.
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace orv::testing
