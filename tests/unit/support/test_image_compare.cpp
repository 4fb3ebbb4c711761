// The image comparison of the pixel tests: a match writes nothing; a
// mismatch names the first differing pixel and leaves the actual, the
// expected and a difference image where the message says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image_compare.h"
#include "platform/png/pngimage.h"

namespace {

constexpr std::uint32_t White = 0xFFFFFFFFu;
constexpr std::uint32_t Blue = 0xFF0000FFu;

TPixelBuffer Filled(int Width, int Height, std::uint32_t Pixel) {
  return TPixelBuffer{Width, Height, std::vector<std::uint32_t>(static_cast<size_t>(Width) * Height, Pixel)};
}

// Sets a variable of the process's environment, or removes it (null Value).
// Windows' C library has no setenv; there an empty value removes it.
void SetVariable(const char* Name, const char* Value) {
#ifdef _WIN32
  _putenv_s(Name, Value ? Value : "");
#else
  if (Value)
    setenv(Name, Value, 1);
  else
    unsetenv(Name);
#endif
}

TPixelBuffer LoadPng(const std::filesystem::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  const std::vector<std::uint8_t> Data{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
  TPngImage Png;
  Png.LoadFromMemory(Data);
  return Png.Image();
}

// Points the artifacts at a folder of this test's own, removed afterwards.
class ImageCompare : public testing::Test {
 protected:
  ImageCompare()
      : Folder(std::filesystem::temp_directory_path() / ("torvane-image-compare-" + std::to_string(getpid()))) {
    SetVariable("TORVANE_TEST_ARTIFACTS", Folder.string().c_str());
  }
  ~ImageCompare() override {
    SetVariable("TORVANE_TEST_ARTIFACTS", nullptr);
    std::filesystem::remove_all(Folder);
  }
  std::filesystem::path File(const std::string& Name) const {
    return Folder /
           ("ImageCompare." + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + Name);
  }
  const std::filesystem::path Folder;
};

}  // namespace

TEST_F(ImageCompare, EqualImagesPassAndWriteNothing) {
  TPixelBuffer Near = Filled(3, 2, White);
  Near.Pixels[4] = 0xFEFFFEFFu;
  EXPECT_TRUE(SameImage(Filled(3, 2, White), Filled(3, 2, White), "same"));
  EXPECT_TRUE(SameImage(Near, Filled(3, 2, White), "near", 1)) << "one step off is within a tolerance of one";
  EXPECT_FALSE(std::filesystem::exists(Folder));
}

TEST_F(ImageCompare, ADifferenceIsNamedAndItsImagesAreWritten) {
  TPixelBuffer Actual = Filled(3, 2, White);
  Actual.Pixels[1 * 3 + 2] = Blue;
  const testing::AssertionResult Result = SameImage(Actual, Filled(3, 2, White), "probe");
  ASSERT_FALSE(Result);
  const std::string Message = Result.message();
  EXPECT_NE(Message.find("(2, 1)"), std::string::npos) << Message;
  EXPECT_NE(Message.find("1 of 6 pixels"), std::string::npos) << Message;
  EXPECT_NE(Message.find(Folder.string()), std::string::npos) << Message;

  const TPixelBuffer Written = LoadPng(File("probe-actual.png"));
  EXPECT_EQ(Written.Pixels, Actual.Pixels);
  EXPECT_EQ(LoadPng(File("probe-expected.png")).Pixels, Filled(3, 2, White).Pixels);
  const TPixelBuffer Diff = LoadPng(File("probe-diff.png"));
  ASSERT_EQ(Diff.Width, 3);
  ASSERT_EQ(Diff.Height, 2);
  EXPECT_EQ(Diff.At(2, 1), 0xFFFF0000u) << "the differing pixel is red";
  EXPECT_EQ(Diff.At(0, 0), White) << "an equal white pixel stays white";
}

TEST_F(ImageCompare, ImagesOfDifferentSizesDiffer) {
  const testing::AssertionResult Result = SameImage(Filled(3, 2, White), Filled(2, 2, White), "sizes");
  ASSERT_FALSE(Result);
  EXPECT_NE(std::string(Result.message()).find("3x2, expected 2x2"), std::string::npos) << Result.message();
  const TPixelBuffer Diff = LoadPng(File("sizes-diff.png"));
  ASSERT_EQ(Diff.Width, 3);
  EXPECT_EQ(Diff.At(2, 0), 0xFFFF00FFu) << "where only one image has pixels";
  EXPECT_EQ(Diff.At(1, 0), White);
}
