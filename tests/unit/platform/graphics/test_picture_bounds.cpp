// Picture headers that claim more than a picture may have, or more than the
// data could hold, are refused with EInvalidGraphic before the decoder takes
// memory for the image; a real picture compressed as far as deflate goes
// still loads.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/pictures.h"
#include "platform/png/pngimage.h"
#include "png_samples.h"

namespace {

using namespace png_samples;

void PutLE(Bytes& Out, std::uint32_t V, int Size) {
  for (int K = 0; K < Size; ++K) Out.push_back(static_cast<std::uint8_t>(V >> (8 * K)));
}

// A PNG whose header says Width x Height, 8-bit RGBA, followed by one small
// IDAT of a few compressed rows: all a hostile file needs to send.
Bytes ClaimingPng(std::uint32_t Width, std::uint32_t Height) {
  Bytes Out(std::begin(Signature), std::end(Signature));
  Bytes Header;
  PutU32(Header, Width);
  PutU32(Header, Height);
  Header.insert(Header.end(), {8, 6, 0, 0, 0});
  PutChunk(Out, "IHDR", Header);
  const Bytes Rows(64, 0);
  Bytes Compressed(compressBound(Rows.size()));
  uLongf Size = Compressed.size();
  compress2(Compressed.data(), &Size, Rows.data(), Rows.size(), 9);
  Compressed.resize(Size);
  PutChunk(Out, "IDAT", Compressed);
  PutChunk(Out, "IEND", {});
  return Out;
}

// A bitmap file header and info header saying Width x Height, 24 bits, with
// no pixels after them.
Bytes ClaimingBitmap(std::int32_t Width, std::int32_t Height) {
  Bytes Out = {'B', 'M'};
  PutLE(Out, 54, 4);
  PutLE(Out, 0, 4);
  PutLE(Out, 54, 4);
  PutLE(Out, 40, 4);
  PutLE(Out, static_cast<std::uint32_t>(Width), 4);
  PutLE(Out, static_cast<std::uint32_t>(Height), 4);
  PutLE(Out, 1, 2);
  PutLE(Out, 24, 2);
  Out.resize(54, 0);
  return Out;
}

struct TClaimCase {
  const char* Name;
  Bytes Data;
  std::u16string Message;
};

std::vector<TClaimCase> ClaimCases() {
  return {
      {"Png32767Square", ClaimingPng(32767, 32767),
       u"PNG image is not valid: 32767 x 32767 pixels is more than a picture may have (67108864)"},
      {"PngJustOverTheArea", ClaimingPng(8192, 8193),
       u"PNG image is not valid: 8192 x 8193 pixels is more than a picture may have (67108864)"},
      {"PngAreaAllowedButDataFarTooShort", ClaimingPng(8192, 8192),
       u"PNG image is not valid: too little image data for 8192 x 8192 pixels"},
      {"PngSideTooLong", ClaimingPng(40000, 1), u"PNG image is not valid: bad dimensions (40000 x 1)"},
      {"Bitmap32767Square", ClaimingBitmap(32767, -32767),
       u"Bitmap image is not valid: 32767 x 32767 pixels is more than a picture may have (67108864)"},
      {"BitmapSideTooLong", ClaimingBitmap(1, 40000), u"Bitmap image is not valid: bad dimensions (1 x 40000)"},
      {"BitmapNegativeWidth", ClaimingBitmap(-5, 5), u"Bitmap image is not valid: bad dimensions (-5 x 5)"},
      {"BitmapLowestHeight", ClaimingBitmap(1, INT32_MIN),
       u"Bitmap image is not valid: bad dimensions (1 x 2147483648)"},
  };
}

class PictureClaimTest : public testing::TestWithParam<TClaimCase> {};

TEST_P(PictureClaimTest, IsRefusedWithTheReason) {
  TPicture Picture;
  try {
    Picture.LoadFromMemory(GetParam().Data);
    FAIL() << "no exception";
  } catch (const EInvalidGraphic& E) {
    EXPECT_EQ(E.Message(), GetParam().Message);
  }
  EXPECT_EQ(Picture.Graphic(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureClaimTest, testing::ValuesIn(ClaimCases()),
                         [](const testing::TestParamInfo<TClaimCase>& Info) { return std::string(Info.param.Name); });

TEST(PictureClaimTest, TheHostilePngIsSixtyNineBytes) { EXPECT_EQ(ClaimingPng(32767, 32767).size(), 69u); }

TEST(PictureClaimTest, APngCompressedAsFarAsDeflateGoesStillLoads) {
  // All-zero rows compress about a thousandfold, near deflate's limit.
  const int Side = 1024;
  const Bytes Png = EncodePng(Side, Side, Bytes(size_t{Side} * Side * 4, 0));
  ASSERT_LT(Png.size() * 900, size_t{Side} * Side * 4);
  TPicture Picture;
  Picture.LoadFromMemory(Png);
  EXPECT_EQ(Picture.Width(), Side);
  EXPECT_EQ(Picture.Height(), Side);
}

TEST(PictureClaimTest, BitmapSetSizeRefusesWhatNoPictureMayHave) {
  TBitmap Bitmap;
  Bitmap.SetSize(4, 3);
  EXPECT_THROW(Bitmap.SetSize(32767, 32767), EInvalidGraphic);
  EXPECT_EQ(Bitmap.Width(), 4);
  EXPECT_EQ(Bitmap.Height(), 3);
  Bitmap.SetSize(0, 7);
  EXPECT_TRUE(Bitmap.Empty());
}

}  // namespace
