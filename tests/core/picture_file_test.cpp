// Pictures named by problem files from elsewhere: Windows separators,
// folders that are not here, letter case, and names of things that are no
// picture at all (devices, FIFOs, folders, huge files).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/picture_file.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

class PictureFile : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(root_);
    fs::create_directories(problem_ / "Images");
    fs::create_directories(docs_ / "Fotos");
    Write(problem_ / "Images" / "TourB.jpg", "beside");
    Write(docs_ / "Fotos" / "Lux1.JPG", "documents");
    Write(docs_ / "Eco.jpg", "documents root");
  }
  void TearDown() override { fs::remove_all(root_); }

  static void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  std::string Find(const std::string& pic) const {
    return FindPictureFile(pic, problem_.string(), docs_.string());
  }

  fs::path root_ = fs::temp_directory_path() /
                   ("orv_pic_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path problem_ = root_ / "problem";
  fs::path docs_ = root_ / "Kestrova";
};

TEST_F(PictureFile, PathsFromOtherMachinesAreFoundHere) {
  struct Case {
    std::string pic;
    fs::path want;  // empty: none
  };
  const Case cases[] = {
      {"Images\\TourB.jpg", problem_ / "Images" / "TourB.jpg"},
      {"Images/TourB.jpg", problem_ / "Images" / "TourB.jpg"},
      {"Fotos\\Lux1.JPG", docs_ / "Fotos" / "Lux1.JPG"},
      {"Eco.jpg", docs_ / "Eco.jpg"},
      {(problem_ / "Images" / "TourB.jpg").string(), problem_ / "Images" / "TourB.jpg"},
      // Another machine's folder: the last two components, any letter case.
      {"C:\\Users\\ana\\Documents\\Kestrova\\images\\TOURB.jpg",
       problem_ / "Images" / "TourB.jpg"},
      {"/home/ana/Kestrova/fotos/lux1.jpg", docs_ / "Fotos" / "Lux1.JPG"},
      {"Images\\Missing.jpg", {}},
      {"", {}},
      {"Images", {}},  // a folder
      {"..\\..", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pic);
    EXPECT_EQ(Find(c.pic), c.want.string());
  }
  // No problem folder yet (a new problem): the documents folder alone.
  EXPECT_EQ(FindPictureFile("Fotos\\Lux1.JPG", "", docs_.string()),
            (docs_ / "Fotos" / "Lux1.JPG").string());
}

TEST_F(PictureFile, DevicesFifosAndHugeFilesAreNoPicture) {
  const fs::path fifo = problem_ / "pipe.jpg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path huge = problem_ / "huge.jpg";
  Write(huge, "");
  fs::resize_file(huge, kMaxPictureBytes + 1);  // sparse: costs no disk
  const fs::path limit = problem_ / "limit.jpg";
  Write(limit, "");
  fs::resize_file(limit, kMaxPictureBytes);

  EXPECT_EQ(Find("/dev/zero"), "");
  EXPECT_EQ(Find("pipe.jpg"), "");
  EXPECT_EQ(Find("huge.jpg"), "");
  EXPECT_EQ(Find("limit.jpg"), limit.string());

  std::string bytes = "kept";
  EXPECT_FALSE(ReadPictureBytes("/dev/zero", bytes));
  EXPECT_FALSE(ReadPictureBytes(fifo.string(), bytes));  // nobody writes: must not wait
  EXPECT_FALSE(ReadPictureBytes(huge.string(), bytes));
  EXPECT_FALSE(ReadPictureBytes(problem_.string(), bytes));
  EXPECT_FALSE(ReadPictureBytes((problem_ / "none.jpg").string(), bytes));
  EXPECT_EQ(bytes, "kept");

  ASSERT_TRUE(ReadPictureBytes((problem_ / "Images" / "TourB.jpg").string(), bytes));
  EXPECT_EQ(bytes, "beside");
  EXPECT_FALSE(ReadPictureBytes((problem_ / "Images" / "TourB.jpg").string(), bytes, 3));
}

}  // namespace
}  // namespace orv
