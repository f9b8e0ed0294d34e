// Runs the real orvanta-cli binary in a temporary folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orv::clitest {

namespace fs = std::filesystem;

// ORV_FIXTURES is a folder path defined at build time.
inline std::string Fixture(const std::string& name) {
  return std::string(ORV_FIXTURES) + "/" + name;
}

// Reads the file as raw bytes; a file that cannot be opened gives an empty string.
inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class CliRunner : public ::testing::Test {
 protected:
  // mkdtemp replaces the XXXXXX with a unique suffix and creates the folder, so parallel tests do
  // not share files.
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "orvanta-cli-XXXXXX").string();
    dir_ = ::mkdtemp(tmpl.data());
  }
  // Removes the folder with everything the test and the tool wrote.
  void TearDown() override { fs::remove_all(dir_); }

  std::string Tmp(const std::string& name) const { return (dir_ / name).string(); }

  struct Result {
    int code;
    std::string out, err;
  };

  // Builds a shell command with each argument in single quotes, reads standard output through the
  // pipe, sends standard error to a file in the test folder, and returns the exit status, -1 if
  // the tool ended abnormally.
  Result Run(const std::vector<std::string>& args) {
    // ORV_CLI is a string literal defined at build time, joined here with the quotes.
    std::string cmd = "'" ORV_CLI "'";
    for (const auto& a : args) cmd += " '" + a + "'";
    const std::string errPath = Tmp("stderr.txt");
    cmd += " 2>'" + errPath + "'";
    FILE* p = ::popen(cmd.c_str(), "r");
    EXPECT_NE(p, nullptr);
    Result r{-1, "", ""};
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = ::pclose(p);
    EXPECT_TRUE(WIFEXITED(status)) << "the tool did not exit normally: " << cmd;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = Slurp(errPath);
    // Removed so the next run starts with a fresh file.
    fs::remove(errPath);
    return r;
  }

  fs::path dir_;
};

}  // namespace orv::clitest
