// orvanta-cli report: each format by OUT's extension in any letter case, the
// section list, and no file left (the old one intact) on any error.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using clitest::Fixture;
using clitest::Slurp;

class CliReport : public clitest::CliRunner {};

TEST_F(CliReport, WritesEachFormatByTheExtensionInAnyCase) {
  struct Case {
    const char* out;
    const char* magic;  // the file's first bytes
  };
  const Case cases[] = {{"r.html", "<!DOCTYPE html>"}, {"R2.HTML", "<!DOCTYPE html>"},
                        {"r.xlsx", "PK"},              {"r.pdf", "%PDF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    const Result r = Run({"report", Fixture("small.qzg"), Tmp(c.out)});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Slurp(Tmp(c.out)).rfind(c.magic, 0), 0u);
    const std::string images = Tmp(fs::path(c.out).stem().string() + "_Images");
    EXPECT_TRUE(fs::exists(images + "/PR1.jpg"));
    EXPECT_TRUE(fs::exists(images + "/WW.jpg"));
  }
  // The HTML page addresses its pictures relative to itself.
  EXPECT_NE(Slurp(Tmp("R2.HTML")).find("<img src=\"R2_Images/RAIN.jpg\" alt=\"PROMETHEE Rainbow\" />"),
            std::string::npos);
}

TEST_F(CliReport, SectionListChoosesSectionsAndItems) {
  const Result r = Run({"report", Fixture("small.qzg"), Tmp("r.html"), "--sections", "basico,1.2,3.4"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string page = Slurp(Tmp("r.html"));
  EXPECT_NE(page.find("<h3>Alternativas</h3>"), std::string::npos);
  EXPECT_EQ(page.find("<h3>Criterios</h3>"), std::string::npos);
  EXPECT_NE(page.find("NETW.jpg"), std::string::npos);  // 3.4 Network
  EXPECT_NE(page.find("RAIN.jpg"), std::string::npos);  // basic
  EXPECT_EQ(page.find("DIAM.jpg"), std::string::npos);
  // Only the pictures of the chosen items are saved.
  EXPECT_FALSE(fs::exists(Tmp("r_Images/DIAM.jpg")));
}

TEST_F(CliReport, RefusesWithoutWritingAnything) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {{"report", Fixture("small.qzg"), Tmp("r.xls")}, "r.xls"},
      {{"report", Fixture("small.qzg"), Tmp("r.txt")}, "r.txt"},
      {{"report", Fixture("small.qzg"), Tmp("r.html"), "--sections", "3,11"}, "r.html"},
      {{"report", Fixture("small.qzg"), Tmp("r.html"), "--sections", "3.9"}, "r.html"},
      {{"report", Fixture("small.qzg"), Tmp("r.html"), "--sections", "todo"}, "r.html"},
      {{"report", Fixture("not_problem.qzg"), Tmp("r.pdf")}, "r.pdf"},
      {{"report", Tmp("missing.qzg"), Tmp("r.pdf")}, "r.pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err, "");
    EXPECT_FALSE(fs::exists(Tmp(c.out)));
    EXPECT_FALSE(fs::exists(Tmp(fs::path(c.out).stem().string() + "_Images")));
  }
}

TEST_F(CliReport, UnwritableFolderKeepsTheOldReport) {
  // The picture folder's name taken by a file: nothing can be written there.
  const std::string out = Tmp("r.html");
  { std::ofstream(out) << "old"; }
  { std::ofstream(Tmp("r_Images")) << "not a folder"; }
  Result r = Run({"report", Fixture("small.qzg"), out});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err, "");
  EXPECT_EQ(Slurp(out), "old");
  fs::remove(Tmp("r_Images"));

  // A read-only folder (root writes into it anyway).
  if (::geteuid() == 0) return;
  fs::create_directory(Tmp("ro"));
  const std::string ro = Tmp("ro/r.pdf");
  { std::ofstream(ro) << "old"; }
  fs::permissions(Tmp("ro"), fs::perms::owner_read | fs::perms::owner_exec);
  r = Run({"report", Fixture("small.qzg"), ro});
  fs::permissions(Tmp("ro"), fs::perms::owner_all);
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(Slurp(ro), "old");
  EXPECT_FALSE(fs::exists(Tmp("ro/r_Images")));
}

}  // namespace
}  // namespace orv
