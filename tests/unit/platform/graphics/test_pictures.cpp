// Pictures and bitmaps: what a picture reports as a change, how it copies and
// refuses to copy, the bitmap's transparent colour, and bitmap decoding.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image_compare.h"
#include "png_samples.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/pictures.h"
#include "platform/png/pngimage.h"

namespace {

// Exercises TPicture, TBitmap and TPngImage with small image files built in memory. MakeBmp writes
// complete bitmap files, and PutLE then damages single header fields to produce files that must be
// refused. ChangeLog counts change events, which lets tests show that a failed load leaves both
// the pixels and the listeners alone. The PictureTest fixture connects a picture to such a log
// before each test, so its counts start at zero and include the loads a test makes itself. The
// last test registers an additional format, and that registration outlives the test's own picture.
struct ChangeLog {
  std::vector<TObject*> Senders;
  void Changed(TObject* Sender) { Senders.push_back(Sender); }
  // Ties the event to this very object, so the log must not move or go away while something
  // connected to it can still report.
  TNotifyEvent Event() { return TNotifyEvent(this, &ChangeLog::Changed); }
};

// Overwrites Size bytes at a fixed offset, lowest byte first, and never grows the buffer, which
// must already reach that far. PutLE(B, 10, 54, 4) writes 54, 0, 0, 0.
void PutLE(Bytes& B, size_t At, std::uint32_t V, int Size) {
  for (int K = 0; K < Size; ++K) B[At + K] = static_cast<std::uint8_t>(V >> (8 * K));
}

// An uncompressed bitmap file; Pixel gives the colour at (X, Y), top row 0.
Bytes MakeBmp(int Width, int Height, int BitCount, bool TopDown, TColor (*Pixel)(int, int)) {
  const int Bpp = BitCount / 8;
  // Bitmap rows are padded to a multiple of four bytes: three pixels of 24 bits take 9 bytes and
  // are stored in 12. Rows of 32-bit pixels need no padding.
  const int Stride = (Width * Bpp + 3) / 4 * 4;
  // 54 is the 14-byte file header plus the 40-byte info header; the zero fill also covers the
  // padding and the fields not written below.
  Bytes B(54 + static_cast<size_t>(Stride) * Height, 0);
  B[0] = 'B';
  B[1] = 'M';
  PutLE(B, 2, static_cast<std::uint32_t>(B.size()), 4);
  PutLE(B, 10, 54, 4);
  PutLE(B, 14, 40, 4);
  PutLE(B, 18, static_cast<std::uint32_t>(Width), 4);
  // A negative height is how the format marks rows stored from the top down.
  PutLE(B, 22, static_cast<std::uint32_t>(TopDown ? -Height : Height), 4);
  PutLE(B, 26, 1, 2);
  PutLE(B, 28, static_cast<std::uint32_t>(BitCount), 2);
  for (int Y = 0; Y < Height; ++Y) {
    // Without the top-down mark the last picture row comes first in the file: with a height of 2,
    // Y = 0 lands in row 1.
    const int Row = TopDown ? Y : Height - 1 - Y;
    for (int X = 0; X < Width; ++X) {
      const TColor C = Pixel(X, Y);
      std::uint8_t* P = &B[54 + static_cast<size_t>(Row) * Stride + static_cast<size_t>(X) * Bpp];
      // The file keeps blue first, then green, then red.
      P[0] = static_cast<std::uint8_t>(GetBValue(C));
      P[1] = static_cast<std::uint8_t>(GetGValue(C));
      P[2] = static_cast<std::uint8_t>(GetRValue(C));
      if (Bpp == 4) P[3] = 0;  // unused in BI_RGB, often zero in real files
    }
  }
  return B;
}

// Gives neighbouring pixels different colours, so a flipped, shifted or channel-swapped decode
// shows up. The channels stay within a byte only for small pictures, up to X = 5 and Y = 4.
TColor Gradient(int X, int Y) { return RGB(X * 50, Y * 60, 200 - X * 10); }

Bytes OpaquePng() { return EncodePng(2, 1, {10, 20, 30, 255, 40, 50, 60, 255}); }
// One red pixel at about half opacity, used where a test needs a PNG that counts as transparent.
Bytes HalfAlphaPng() { return EncodePng(1, 1, {255, 0, 0, 128}); }

struct BmpCase {
  const char* Name;
  int Width, Height, BitCount;
  bool TopDown;
};

class BitmapDecodeTest : public testing::TestWithParam<BmpCase> {};

TEST_P(BitmapDecodeTest, ReadsEveryPixelOpaque) {
  const BmpCase& C = GetParam();
  TBitmap Bitmap;
  Bitmap.LoadFromMemory(MakeBmp(C.Width, C.Height, C.BitCount, C.TopDown, Gradient));
  ASSERT_EQ(Bitmap.Width(), C.Width);
  ASSERT_EQ(Bitmap.Height(), C.Height);
  for (int Y = 0; Y < C.Height; ++Y)
    for (int X = 0; X < C.Width; ++X) {
      EXPECT_EQ(Bitmap.Pixel(X, Y), Gradient(X, Y)) << X << "," << Y;
      // The 32-bit files carry 0 in their fourth byte. Taken as alpha, it would make the whole
      // picture invisible, so the decoder must set 0xFF itself.
      EXPECT_EQ(Bitmap.Image().At(X, Y) >> 24, 0xFFu);
    }
}

// Covers both row orders at both depths; the width of 3 at 24 bits is the one that needs row
// padding.
INSTANTIATE_TEST_SUITE_P(Layouts, BitmapDecodeTest,
                         testing::Values(BmpCase{"bottom_up_24", 3, 2, 24, false},  // 9-byte rows padded to 12
                                         BmpCase{"top_down_24", 3, 2, 24, true},
                                         BmpCase{"bottom_up_32", 4, 3, 32, false},
                                         BmpCase{"top_down_32", 1, 4, 32, true}),
                         [](const testing::TestParamInfo<BmpCase>& Info) { return Info.param.Name; });

TEST(BitmapTest, RefusesWhatItCannotReadAndKeepsItsPixels) {
  const Bytes Good = MakeBmp(3, 2, 24, false, Gradient);
  Bytes Truncated = Good;
  // The 3 by 2 file has 54 + 24 = 78 bytes; at 74 the headers are whole but the last row is short.
  Truncated.resize(Good.size() - 4);
  Bytes Compressed = Good;
  PutLE(Compressed, 30, 1, 4);  // BI_RLE8
  Bytes EightBit = Good;
  // Offset 28 is the bit count; 8 bits would need a palette, which this file does not have.
  PutLE(EightBit, 28, 8, 2);
  Bytes HugeWidth = Good;
  // The largest signed 32-bit width: a row size computed from it in 32 bits would overflow.
  PutLE(HugeWidth, 18, 0x7FFFFFFF, 4);
  Bytes BadOffset = Good;
  // Offset 10 says where the pixels begin; this value lies far beyond the end of the file, and
  // adding to it in 32 bits can wrap round.
  PutLE(BadOffset, 10, 0xFFFFFFF0u, 4);
  Bytes ZeroHeight = Good;
  PutLE(ZeroHeight, 22, 0, 4);

  TBitmap Bitmap;
  Bitmap.LoadFromMemory(MakeBmp(2, 2, 32, false, [](int, int) { return clPurple; }));
  ChangeLog Log;
  Bitmap.SetOnChange(Log.Event());
  for (const Bytes& Data : {Truncated, Compressed, EightBit, HugeWidth, BadOffset, ZeroHeight, Bytes{'B', 'M'}}) {
    EXPECT_THROW(Bitmap.LoadFromMemory(Data), EInvalidGraphic);
    // The old 2 by 2 purple picture must remain, so new data may replace it only after passing
    // every check.
    EXPECT_EQ(Bitmap.Width(), 2);
    EXPECT_EQ(Bitmap.Pixel(1, 1), clPurple);
  }
  EXPECT_TRUE(Log.Senders.empty());
}

TEST(BitmapTest, TransparentColorFollowsTheBottomLeftPixelUntilFixed) {
  TBitmap Bitmap;
  EXPECT_EQ(Bitmap.TransparentMode(), tmAuto);
  // With no pixels there is no bottom-left pixel to take a colour from.
  EXPECT_EQ(Bitmap.TransparentColor(), clNone);
  Bitmap.LoadFromMemory(MakeBmp(3, 2, 24, false, Gradient));
  // In a picture two rows high the bottom-left pixel is (0, 1), here RGB(0, 60, 200).
  EXPECT_EQ(Bitmap.TransparentColor(), Gradient(0, 1));

  ChangeLog Log;
  Bitmap.SetOnChange(Log.Event());
  // Naming a colour also switches the mode to fixed, and the two together count as one change.
  Bitmap.SetTransparentColor(clPurple);
  EXPECT_EQ(Bitmap.TransparentMode(), tmFixed);
  EXPECT_EQ(Bitmap.TransparentColor(), clPurple);
  EXPECT_EQ(Log.Senders.size(), 1u);
  EXPECT_EQ(Log.Senders[0], &Bitmap);

  Bitmap.SetTransparentColor(clPurple);
  EXPECT_EQ(Log.Senders.size(), 1u);

  // A fixed colour survives new pixels; back in auto mode it follows them.
  Bitmap.SetPixel(0, 1, clRed);
  EXPECT_EQ(Bitmap.TransparentColor(), clPurple);
  // clDefault is not stored as a colour; it returns the bitmap to auto mode, which now finds the
  // red pixel just set.
  Bitmap.SetTransparentColor(clDefault);
  EXPECT_EQ(Bitmap.TransparentMode(), tmAuto);
  EXPECT_EQ(Bitmap.TransparentColor(), clRed);

  const size_t Before = Log.Senders.size();
  // Going from auto to fixed freezes the colour in force at that moment. The visible result stays
  // red, so nothing is reported.
  Bitmap.SetTransparentMode(tmFixed);
  EXPECT_EQ(Bitmap.TransparentColor(), clRed);
  EXPECT_EQ(Log.Senders.size(), Before);
  Bitmap.SetPixel(0, 1, clBlue);
  // The corner is blue by now, but the frozen red stays.
  EXPECT_EQ(Bitmap.TransparentColor(), clRed);
}

TEST(BitmapTest, TransparentReportsAChangeOnlyWhenItDiffers) {
  TBitmap Bitmap;
  ChangeLog Log;
  Bitmap.SetOnChange(Log.Event());
  Bitmap.SetTransparent(false);
  EXPECT_TRUE(Log.Senders.empty());
  Bitmap.SetTransparent(true);
  // Repeats the value just set, so the count below must still be 1.
  Bitmap.SetTransparent(true);
  EXPECT_EQ(Log.Senders.size(), 1u);
  EXPECT_TRUE(Bitmap.Transparent());
}

TEST(BitmapTest, SetSizeKeepsSharedPixelsAndFillsNewOnesBlack) {
  TBitmap Bitmap;
  Bitmap.SetSize(2, 2);
  Bitmap.SetPixel(1, 1, clRed);
  Bitmap.SetSize(3, 3);
  EXPECT_EQ(Bitmap.Pixel(1, 1), clRed);
  EXPECT_EQ(Bitmap.Pixel(2, 2), clBlack);
  // Column 3 is outside a bitmap three pixels wide; reading there yields clNone instead of
  // raising.
  EXPECT_EQ(Bitmap.Pixel(3, 0), clNone);
  // A buffer of 2 by 2 needs four pixels and this one has three, so it is refused before anything
  // reads past its end.
  EXPECT_THROW(Bitmap.SetImage(TPixelBuffer{2, 2, {0, 0, 0}}), EInvalidGraphic);
}

class PictureTest : public testing::Test {
 protected:
  // Connected before the test body runs, so the first load or assignment is already counted.
  void SetUp() override { Picture.SetOnChange(Log.Event()); }
  size_t Changes() const { return Log.Senders.size(); }

  TPicture Picture;
  ChangeLog Log;
};

TEST_F(PictureTest, ReportsReplaceLoadClearAndChangesOfItsGraphic) {
  Picture.LoadFromMemory(OpaquePng());
  EXPECT_EQ(Changes(), 1u);
  // The picture itself is the sender, so a listener never has to know about the graphic inside.
  EXPECT_EQ(Log.Senders.back(), &Picture);
  EXPECT_EQ(Picture.Width(), 2);
  EXPECT_EQ(Picture.Height(), 1);

  TBitmap Bitmap;
  Bitmap.SetSize(5, 4);
  Picture.SetGraphic(&Bitmap);
  EXPECT_EQ(Changes(), 2u);
  ASSERT_NE(dynamic_cast<TBitmap*>(Picture.Graphic()), nullptr);
  EXPECT_NE(Picture.Graphic(), &Bitmap);
  EXPECT_EQ(Picture.Width(), 5);

  // The picture holds a copy: the original can change without it.
  Bitmap.SetSize(1, 1);
  EXPECT_EQ(Picture.Width(), 5);
  EXPECT_EQ(Changes(), 2u);

  // The graphic is changed directly here, and the picture passes that change on under its own
  // name.
  Picture.Graphic()->SetTransparent(true);
  EXPECT_EQ(Changes(), 3u);
  EXPECT_EQ(Log.Senders.back(), &Picture);
  static_cast<TBitmap*>(Picture.Graphic())->SetTransparentColor(clPurple);
  EXPECT_EQ(Changes(), 4u);

  Picture.SetGraphic(nullptr);
  EXPECT_EQ(Changes(), 5u);
  EXPECT_EQ(Picture.Graphic(), nullptr);
  EXPECT_EQ(Picture.Width(), 0);
  EXPECT_EQ(Picture.Height(), 0);

  // The picture is already empty, yet assigning null reports again, unlike a font, which stays
  // silent when nothing differs.
  Picture.Assign(nullptr);
  EXPECT_EQ(Changes(), 6u);
}

TEST_F(PictureTest, FailedLoadLeavesEverythingAsItWas) {
  Picture.LoadFromMemory(MakeBmp(3, 2, 24, false, Gradient));
  // Kept to show that a failed load neither swaps the graphic for another nor alters its pixels;
  // pointers to it stay valid.
  TGraphic* Held = Picture.Graphic();
  const size_t Before = Changes();

  Bytes BrokenPng = OpaquePng();
  // The closing IEND chunk takes 12 bytes, so cutting 20 also removes the end of the chunk before
  // it.
  BrokenPng.resize(BrokenPng.size() - 20);
  const Bytes Unknown = {'h', 'e', 'l', 'l', 'o'};
  Bytes BrokenBmp = MakeBmp(3, 2, 24, false, Gradient);
  // Leaves the 54 header bytes and only 6 of the 24 pixel bytes, so the signature matches and the
  // failure comes later.
  BrokenBmp.resize(60);
  // Two files with a known signature and broken contents, one with no known signature, and one
  // with no data at all.
  for (const Bytes& Data : {BrokenPng, Unknown, BrokenBmp, Bytes{}}) {
    EXPECT_THROW(Picture.LoadFromMemory(Data), EInvalidGraphic);
    EXPECT_EQ(Picture.Graphic(), Held);
    EXPECT_EQ(Picture.Width(), 3);
    EXPECT_EQ(static_cast<TBitmap*>(Held)->Pixel(2, 1), Gradient(2, 1));
  }
  EXPECT_EQ(Changes(), Before);
}

TEST_F(PictureTest, ChoosesTheClassByTheDataNotByWhatItHeld) {
  Picture.LoadFromMemory(OpaquePng());
  EXPECT_NE(dynamic_cast<TPngImage*>(Picture.Graphic()), nullptr);
  Picture.LoadFromMemory(MakeBmp(1, 1, 24, false, Gradient));
  EXPECT_NE(dynamic_cast<TBitmap*>(Picture.Graphic()), nullptr);
  Picture.LoadFromMemory(HalfAlphaPng());
  ASSERT_NE(dynamic_cast<TPngImage*>(Picture.Graphic()), nullptr);
  // Nobody called SetTransparent: the alpha in the file is enough.
  EXPECT_TRUE(Picture.Graphic()->Transparent());
}

TEST_F(PictureTest, AssignCopiesFromPicturesAndGraphics) {
  TPicture Source;
  Source.LoadFromMemory(HalfAlphaPng());
  Picture.Assign(&Source);
  EXPECT_EQ(Changes(), 1u);
  ASSERT_NE(Picture.Graphic(), nullptr);
  // The objects must differ, or changing one picture would change the other.
  EXPECT_NE(Picture.Graphic(), Source.Graphic());
  EXPECT_TRUE(SameImage(Picture.Graphic()->Image(), Source.Graphic()->Image(), "assigned-picture"));

  TBitmap Bitmap;
  Bitmap.SetSize(2, 3);
  Picture.Assign(&Bitmap);
  EXPECT_EQ(Changes(), 2u);
  EXPECT_EQ(Picture.Height(), 3);

  // Taking its own graphic copies it before letting the old one go.
  Picture.SetGraphic(Picture.Graphic());
  EXPECT_EQ(Picture.Height(), 3);

  TPicture Empty;
  // An empty source empties the target, so the bitmap it held must be gone.
  Picture.Assign(&Empty);
  EXPECT_EQ(Picture.Graphic(), nullptr);
}

TEST_F(PictureTest, AssignToAGraphicOfTheSameClass) {
  Picture.LoadFromMemory(MakeBmp(2, 2, 24, true, Gradient));
  TBitmap Bitmap;
  // A picture can be the source for a graphic: the bitmap takes what the picture holds, provided
  // the class fits.
  Bitmap.Assign(&Picture);
  EXPECT_EQ(Bitmap.Width(), 2);
  EXPECT_EQ(Bitmap.Pixel(1, 1), Gradient(1, 1));

  Picture.LoadFromMemory(OpaquePng());
  TPngImage Png;
  Png.Assign(&Picture);
  EXPECT_EQ(Png.Width(), 2);
}

TEST_F(PictureTest, AssignBetweenClassesThatCannotTakeEachOtherRaises) {
  Picture.LoadFromMemory(OpaquePng());
  TGraphic* Held = Picture.Graphic();
  TFont Font;
  EXPECT_THROW(Picture.Assign(&Font), EConvertError);
  EXPECT_THROW(Font.Assign(&Picture), EConvertError);
  EXPECT_EQ(Picture.Graphic(), Held);
  // The one event is from the load at the top; the refused assignments add none.
  EXPECT_EQ(Changes(), 1u);

  TBitmap Bitmap;
  EXPECT_THROW(Bitmap.Assign(&Picture), EConvertError);  // holds a PNG
  EXPECT_THROW(Bitmap.Assign(Picture.Graphic()), EConvertError);
  TPngImage Png;
  EXPECT_THROW(Png.Assign(&Bitmap), EConvertError);
  TPicture Empty;
  // An empty picture has no graphic to copy, and a bitmap refuses it, whereas a picture accepts
  // the same source and becomes empty.
  EXPECT_THROW(Bitmap.Assign(&Empty), EConvertError);
  try {
    Picture.Assign(&Font);
  } catch (const EConvertError& E) {
    // The message names the source class first and then the target, so swapping them would fail
    // here.
    EXPECT_EQ(E.Message(), u"Cannot assign a TFont to a TPicture.");
  }
}

// A format of its own, to show that registered classes are chosen by signature.
class TTestGraphic : public TBitmap {
 public:
  // The length is tested first, so memcmp never reads past the end of shorter data.
  bool MatchesSignature(std::span<const std::uint8_t> Data) const override {
    return Data.size() >= 4 && std::memcmp(Data.data(), "TGX1", 4) == 0;
  }
  // Decodes nothing: the width is the number of bytes, so the 6 bytes used below give a width of
  // 6, which proves that this class did the loading.
  void LoadFromMemory(std::span<const std::uint8_t> Data) override { SetSize(static_cast<int>(Data.size()), 1); }
  // Returns this class and not a plain TBitmap, so a new graphic made from this one keeps its
  // kind.
  std::unique_ptr<TGraphic> NewGraphic() const override { return std::make_unique<TTestGraphic>(); }
};

TEST_F(PictureTest, RegisteredFormatsAreChosenBySignature) {
  bool HasPng = false, HasBmp = false;
  for (const TFileFormat& F : TPicture::FileFormats()) {
    HasPng = HasPng || F.Extension == u"png";
    HasBmp = HasBmp || F.Extension == u"bmp";
  }
  EXPECT_TRUE(HasPng);
  EXPECT_TRUE(HasBmp);

  const Bytes Data = {'T', 'G', 'X', '1', 0, 0};
  // Must run before the registration below, as the same bytes are accepted afterwards.
  EXPECT_THROW(Picture.LoadFromMemory(Data), EInvalidGraphic);
  // Registration is static and so applies to every picture in the process, not just this one. The
  // factory makes a fresh graphic on each call.
  TPicture::RegisterFileFormat(u"tgx", u"Test graphics", [] { return std::make_unique<TTestGraphic>(); });
  Picture.LoadFromMemory(Data);
  EXPECT_NE(dynamic_cast<TTestGraphic*>(Picture.Graphic()), nullptr);
  EXPECT_EQ(Picture.Width(), 6);
  TPicture Copy;
  Copy.Assign(&Picture);
  EXPECT_NE(dynamic_cast<TTestGraphic*>(Copy.Graphic()), nullptr);
  // The added format must not take over data that carries another signature.
  Picture.LoadFromMemory(OpaquePng());
  EXPECT_NE(dynamic_cast<TPngImage*>(Picture.Graphic()), nullptr);
}

}  // namespace
