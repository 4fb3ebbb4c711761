/*
 * Decides whether two pixel buffers match and, when they do not, turns them into picture files and
 * a failure message. Sizes are compared first, pixels only when the sizes agree, and a match
 * returns before the disk is touched. On a mismatch the premultiplied ARGB pixels are converted to
 * the straight RGBA bytes the encoder takes, under a name built from the running test. A folder or
 * file that cannot be written changes the message, not the verdict.
 */
#include "image_compare.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "png_samples.h"

namespace {

int Channel(std::uint32_t Pixel, int Shift) { return static_cast<int>((Pixel >> Shift) & 0xFF); }

// Compares the stored premultiplied channels, alpha included: with a tolerance of 2, 100 matches
// 102 but not 103.
bool Close(std::uint32_t A, std::uint32_t B, int Tolerance) {
  for (int Shift = 0; Shift < 32; Shift += 8)
    if (std::abs(Channel(A, Shift) - Channel(B, Shift)) > Tolerance) return false;
  return true;
}

// Straight red, green, blue and alpha samples of a premultiplied image.
Bytes StraightSamples(const TPixelBuffer& Image) {
  Bytes Samples;
  Samples.reserve(Image.Pixels.size() * 4);
  for (std::uint32_t P : Image.Pixels) {
    const int A = Channel(P, 24);
    // Divides the alpha back out, rounding to nearest: colour 64 at alpha 128 gives (64 * 255 +
    // 64) / 128 = 128. Alpha 0 gives 0 instead of dividing by zero, and the cap stops a colour
    // above its alpha from wrapping in the byte.
    auto Straight = [A](int C) { return static_cast<std::uint8_t>(A ? std::min(255, (C * 255 + A / 2) / A) : 0); };
    Samples.insert(Samples.end(), {Straight(Channel(P, 16)), Straight(Channel(P, 8)), Straight(Channel(P, 0)),
                                   static_cast<std::uint8_t>(A)});
  }
  return Samples;
}

Bytes DiffSamples(const TPixelBuffer& Actual, const TPixelBuffer& Expected, int Tolerance) {
  // The larger of each dimension, so that the canvas covers both images when their sizes differ.
  const int Width = std::max(Actual.Width, Expected.Width);
  const int Height = std::max(Actual.Height, Expected.Height);
  Bytes Samples;
  Samples.reserve(static_cast<size_t>(Width) * Height * 4);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      const bool InActual = X < Actual.Width && Y < Actual.Height;
      const bool InExpected = X < Expected.Width && Y < Expected.Height;
      if (!InActual || !InExpected) {
        Samples.insert(Samples.end(), {255, 0, 255, 255});
      } else if (!Close(Actual.At(X, Y), Expected.At(X, Y), Tolerance)) {
        Samples.insert(Samples.end(), {255, 0, 0, 255});
      } else {
        // A pale copy of the expected over white, so that the red stands out.
        const std::uint32_t P = Expected.At(X, Y);
        // Adding the uncovered part to a premultiplied channel lays it over white. Pale then keeps
        // a quarter of the distance from white: an opaque 55 becomes 255 - 200 / 4 = 205.
        const int Uncovered = 255 - Channel(P, 24);
        auto Pale = [&](int Shift) {
          const int OverWhite = Channel(P, Shift) + Uncovered;
          return static_cast<std::uint8_t>(255 - (255 - OverWhite) / 4);
        };
        Samples.insert(Samples.end(), {Pale(16), Pale(8), Pale(0), 255});
      }
    }
  return Samples;
}

std::string FileStem(const std::string& Label) {
  std::string Name = Label;
  // Outside a running test there is no test info and the label stands alone.
  if (const testing::TestInfo* Test = testing::UnitTest::GetInstance()->current_test_info())
    Name = std::string(Test->test_suite_name()) + "." + Test->name() + "-" + Label;
  // A slash, as in a parameterised test's name, would otherwise lead into a folder nobody created.
  for (char& C : Name)
    if (!(std::isalnum(static_cast<unsigned char>(C)) || C == '.' || C == '-' || C == '_')) C = '_';
  return Name;
}

bool WritePng(const std::filesystem::path& Path, int Width, int Height, const Bytes& Samples) {
  // An image without pixels is not encoded, and the caller then reports that the images could not
  // be written.
  if (Width <= 0 || Height <= 0) return false;
  const Bytes Png = EncodePng(Width, Height, Samples);
  std::ofstream Out(Path, std::ios::binary);
  Out.write(reinterpret_cast<const char*>(Png.data()), static_cast<std::streamsize>(Png.size()));
  return static_cast<bool>(Out);
}

}  // namespace

std::filesystem::path TestArtifactsFolder() {
  // A variable set to an empty string counts as unset.
  if (const char* Folder = std::getenv("TORVANE_TEST_ARTIFACTS"); Folder && *Folder) return Folder;
  return TORVANE_TEST_ARTIFACTS;
}

testing::AssertionResult SameImage(const TPixelBuffer& Actual, const TPixelBuffer& Expected, const std::string& Label,
                                   int Tolerance) {
  std::ostringstream Why;
  if (Actual.Width != Expected.Width || Actual.Height != Expected.Height) {
    Why << "the image is " << Actual.Width << "x" << Actual.Height << ", expected " << Expected.Width << "x"
        << Expected.Height;
  } else {
    int Differing = 0;
    for (int Y = 0; Y < Actual.Height; ++Y)
      for (int X = 0; X < Actual.Width; ++X)
        if (!Close(Actual.At(X, Y), Expected.At(X, Y), Tolerance) && Differing++ == 0) {
          // Reached for the first mismatch in row order only; the counter still goes up for each
          // later one.
          char Pixels[64];
          std::snprintf(Pixels, sizeof Pixels, "0x%08X, expected 0x%08X", static_cast<unsigned>(Actual.At(X, Y)),
                        static_cast<unsigned>(Expected.At(X, Y)));
          Why << "first at (" << X << ", " << Y << "): " << Pixels;
        }
    if (Differing == 0) return testing::AssertionSuccess();
    Why << "; " << Differing << " of " << Actual.Pixels.size() << " pixels differ by more than " << Tolerance;
  }

  const std::filesystem::path Folder = TestArtifactsFolder();
  const std::string Stem = FileStem(Label);
  std::error_code Error;
  std::filesystem::create_directories(Folder, Error);
  // The chain stops at the first failure, so files written before it stay in the folder.
  const bool Written =
      !Error && WritePng(Folder / (Stem + "-actual.png"), Actual.Width, Actual.Height, StraightSamples(Actual)) &&
      WritePng(Folder / (Stem + "-expected.png"), Expected.Width, Expected.Height, StraightSamples(Expected)) &&
      WritePng(Folder / (Stem + "-diff.png"), std::max(Actual.Width, Expected.Width),
               std::max(Actual.Height, Expected.Height), DiffSamples(Actual, Expected, Tolerance));
  if (Written)
    Why << "; see " << (Folder / (Stem + "-{actual,expected,diff}.png")).string();
  else
    Why << "; the images could not be written to " << Folder.string();
  return testing::AssertionFailure() << Label << ": " << Why.str();
}
