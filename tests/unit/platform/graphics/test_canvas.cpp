// The canvas read back pixel by pixel: its handle rules, pictures drawn
// blended, scaled and colour-keyed, and exact frames and rectangles.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "image_compare.h"
#include "png_samples.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/pictures.h"
#include "platform/png/pngimage.h"

namespace {

// Gives the pixel a buffer should hold for a colour: red moves from the low byte to bit 16 and
// alpha is full, so RGB(1, 2, 3) becomes 0xFF010203. System colours are not resolved here and need
// ColorToRGB first.
std::uint32_t Opaque(TColor C) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(C)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(C)) << 8) | static_cast<std::uint32_t>(GetBValue(C));
}

// The shift picks the channel: 24 for alpha, 16 for red, 8 for green and 0 for blue.
int Channel(std::uint32_t Pixel, int Shift) { return static_cast<int>((Pixel >> Shift) & 0xFF); }

// A canvas drawing into a pixel buffer filled with one colour.
class BufferCanvas : public testing::Test {
 protected:
  // The pixels must have their final size before the context is made over them. A test may call
  // this again after Finish to get a fresh background while its bitmaps keep their state.
  void Start(int Width, int Height, TColor Fill) {
    Buffer.Width = Width;
    Buffer.Height = Height;
    Buffer.Pixels.assign(static_cast<size_t>(Width) * Height, Opaque(Fill));
    DC.reset(draw::CreateBufferContext(Buffer));
    Canvas.SetHandle(DC.get());
  }
  // Flushes what was drawn into Buffer.
  void Finish() {
    // The canvas lets go of the handle before the context is destroyed, so it never holds a dead
    // one. Tests read pixels only after this.
    Canvas.SetHandle(nullptr);
    DC.reset();
  }
  void TearDown() override {
    // Covers a test that ends without calling Finish itself. After a normal Finish the holder is
    // empty and nothing is done twice.
    if (DC) Finish();
  }
  std::uint32_t At(int X, int Y) const { return Buffer.At(X, Y); }

  // The order of these members matters: they are destroyed from the last to the first, so the
  // canvas goes before its context and the context before the pixels it draws into.
  TPixelBuffer Buffer;
  draw::TContextHolder DC;
  TCanvas Canvas;
};

// A canvas that can fetch its context itself, as a control's canvas does.
class TOnDemandCanvas : public TCanvas {
 public:
  explicit TOnDemandCanvas(HDC Supply) : FSupply(Supply) {}
  int Requests = 0;

 protected:
  // Called when a handle is needed and there is none. It has to end with SetHandle, and the count
  // shows how often the canvas asked.
  void CreateHandle() override {
    ++Requests;
    SetHandle(FSupply);
  }

 private:
  HDC FSupply;
};

class TRefusingCanvas : public TCanvas {
 protected:
  // Fails the way a control without a parent would, with a message the canvas's own error doesn't
  // use, so a test can tell the two apart.
  void CreateHandle() override { throw EInvalidOperation(u"Control has no parent window"); }
};

TEST(CanvasTest, WithoutAHandleDrawingAndMeasuringRaise) {
  TCanvas Canvas;
  EXPECT_FALSE(Canvas.HandleAllocated());
  try {
    Canvas.Handle();
    FAIL() << "no exception";
  } catch (const EInvalidOperation& E) {
    EXPECT_EQ(E.Message(), u"Canvas does not allow drawing");
  }
  TBitmap Bitmap;
  Bitmap.SetSize(2, 2);
  TRect R{0, 0, 4, 4};
  String Text = u"x";
  EXPECT_THROW(Canvas.TextExtent(u"abc"), EInvalidOperation);
  // Even an empty text has to raise: the missing handle must be noticed before any shortcut for
  // zero length.
  EXPECT_THROW(Canvas.TextExtent(u""), EInvalidOperation);
  EXPECT_THROW(Canvas.TextRect(R, Text, {tfCenter}), EInvalidOperation);
  EXPECT_THROW(Canvas.Draw(0, 0, &Bitmap), EInvalidOperation);
  EXPECT_THROW(Canvas.StretchDraw(R, &Bitmap), EInvalidOperation);
  EXPECT_THROW(Canvas.FillRect(R), EInvalidOperation);
  // Nothing to draw needs no context.
  Canvas.Draw(0, 0, nullptr);

  TRefusingCanvas Refusing;
  EXPECT_THROW(
      {
        try {
          Refusing.TextExtent(u"abc");
        } catch (const EInvalidOperation& E) {
          EXPECT_EQ(E.Message(), u"Control has no parent window");
          // Thrown on so that the enclosing EXPECT_THROW sees it. The inner catch is there to
          // check that the message is the one from CreateHandle and not the general one.
          throw;
        }
      },
      EInvalidOperation);
}

TEST(CanvasTest, CreateHandleIsAskedOnlyWhileThereIsNone) {
  TPixelBuffer Buffer{4, 4, {}};
  draw::TContextHolder DC(draw::CreateBufferContext(Buffer));
  {
    TOnDemandCanvas Canvas(DC.get());
    EXPECT_FALSE(Canvas.HandleAllocated());
    EXPECT_EQ(Canvas.Handle(), DC.get());
    EXPECT_EQ(Canvas.TextExtent(u"a").cx > 0, true);
    // Handle and TextExtent both needed the context, but the first call stored it, so there was
    // one request.
    EXPECT_EQ(Canvas.Requests, 1);
    // Setting a null handle returns the canvas to its starting state, and the next use asks again.
    Canvas.SetHandle(nullptr);
    EXPECT_FALSE(Canvas.HandleAllocated());
    Canvas.Handle();
    EXPECT_EQ(Canvas.Requests, 2);
  }
  // The canvas never freed the context it was given.
  draw::FillRect(DC.get(), TRect{0, 0, 1, 1}, clRed);
  DC.reset();
  EXPECT_EQ(Buffer.At(0, 0), Opaque(clRed));
}

TEST(CanvasTest, LockAndUnlockNest) {
  TCanvas Canvas;
  Canvas.Lock();
  Canvas.Lock();
  // The count is two and not one, so a single Unlock does not release a canvas locked twice.
  EXPECT_EQ(Canvas.LockCount(), 2);
  Canvas.Unlock();
  Canvas.Unlock();
  EXPECT_EQ(Canvas.LockCount(), 0);
}

TEST_F(BufferCanvas, HalfTransparentPngIsBlendedOverTheBackground) {
  Start(3, 3, RGB(0, 0, 255));
  TPngImage Png;
  Png.LoadFromMemory(EncodePng(1, 1, {255, 0, 0, 128}));
  Canvas.Draw(1, 1, &Png);
  Finish();
  const std::uint32_t P = At(1, 1);
  EXPECT_EQ(Channel(P, 24), 255);
  // Red at alpha 128 over opaque blue gives red 255 * 128 / 255 = 128 and blue 255 * 127 / 255 =
  // 127. One step either way is allowed for rounding.
  EXPECT_NEAR(Channel(P, 16), 128, 1);
  EXPECT_EQ(Channel(P, 8), 0);
  EXPECT_NEAR(Channel(P, 0), 127, 1);
  // The pixels around it prove that the picture covered just (1, 1).
  EXPECT_EQ(At(0, 0), Opaque(RGB(0, 0, 255)));
  EXPECT_EQ(At(2, 2), Opaque(RGB(0, 0, 255)));
  EXPECT_EQ(At(2, 1), Opaque(RGB(0, 0, 255)));
}

TEST_F(BufferCanvas, FullyTransparentPixelsLeaveTheBackground) {
  Start(2, 1, clWhite);
  TPicture Picture;
  // Both pixels are black and differ only in alpha, so a drawing that ignored alpha would turn the
  // first one black too.
  Picture.LoadFromMemory(EncodePng(2, 1, {0, 0, 0, 0, 0, 0, 0, 255}));
  Canvas.Draw(0, 0, Picture.Graphic());
  Finish();
  EXPECT_EQ(At(0, 0), Opaque(clWhite));
  EXPECT_EQ(At(1, 0), Opaque(clBlack));
}

TEST_F(BufferCanvas, StretchDrawEnlargesEachPixelIntoABlock) {
  Start(8, 8, clBlack);
  TBitmap Bitmap;
  Bitmap.SetSize(2, 2);
  const TColor Colors[2][2] = {{clRed, RGB(0, 255, 0)}, {clBlue, clWhite}};
  for (int Y = 0; Y < 2; ++Y)
    for (int X = 0; X < 2; ++X) Bitmap.SetPixel(X, Y, Colors[Y][X]);
  Canvas.StretchDraw(TRect{2, 2, 6, 6}, &Bitmap);
  Finish();
  for (int Y = 0; Y < 8; ++Y)
    for (int X = 0; X < 8; ++X) {
      const bool Inside = X >= 2 && X < 6 && Y >= 2 && Y < 6;
      // Each source pixel becomes a sharp 2 x 2 block: X = 5 maps to (5 - 2) / 2 = 1, the right
      // column. Blending between neighbours would fail at the block edges.
      const TColor Want = Inside ? Colors[(Y - 2) / 2][(X - 2) / 2] : clBlack;
      EXPECT_EQ(At(X, Y), Opaque(Want)) << X << "," << Y;
    }
}

TEST_F(BufferCanvas, ShrinkingKeepsAOnePixelStroke) {
  // A 62 x 21 picture with one white column squeezed into 57 x 18: a filter
  // that only picks pixels would drop the column, an averaging one keeps it.
  Start(57, 18, clBlack);
  TBitmap Logo;
  Logo.SetSize(62, 21);
  for (int Y = 0; Y < 21; ++Y) Logo.SetPixel(30, Y, clWhite);
  Canvas.StretchDraw(TRect{0, 0, 57, 18}, &Logo);
  Finish();
  int Brightest = 0;
  // The column at 30 lands between 27.6 and 28.5 after scaling by 57 / 62, so it covers about half
  // of pixel 28, a brightness near 128. The limit of 100 leaves room for the filter, while columns
  // 5 and 50 are too far away to be touched.
  for (int X = 0; X < 57; ++X) Brightest = std::max(Brightest, Channel(At(X, 9), 16));
  EXPECT_GE(Brightest, 100);
  EXPECT_EQ(At(5, 9), Opaque(clBlack));
  EXPECT_EQ(At(50, 9), Opaque(clBlack));
}

TEST_F(BufferCanvas, RepeatedStretchDrawsMatchADirectScaleAndFollowChanges) {
  // A bar squeezed the way the title bar is, drawn twice at the same size
  // (the second time from the kept scaled copy), against cairo drawing it
  // straight; then a change of the bitmap must show at the next draw.
  TBitmap Bar;
  Bar.SetSize(40, 8);
  for (int Y = 0; Y < 8; ++Y)
    for (int X = 0; X < 40; ++X) Bar.SetPixel(X, Y, X == 39 || Y == 7 ? RGB(0, 156, 205) : RGB(0, 166, 218));
  const TRect Squeezed{1, 1, 30, 7};
  TPixelBuffer Direct{32, 8, std::vector<std::uint32_t>(32 * 8, Opaque(clWhite))};
  {
    // The inner scope ends the context, so that Direct is complete before it is compared.
    const draw::TContextHolder DirectDC(draw::CreateBufferContext(Direct));
    draw::DrawImage(DirectDC.get(), Squeezed, Bar.Image());
  }

  for (int Pass = 0; Pass < 2; ++Pass) {
    Start(32, 8, clWhite);
    Canvas.StretchDraw(Squeezed, &Bar);
    Finish();
    ASSERT_TRUE(SameImage(Buffer, Direct, "pass" + std::to_string(Pass), 1));
  }

  // The bitmap changes while its size and the target rectangle stay the same, so a scaled copy
  // looked up by size alone would still show the old blue.
  for (int Y = 0; Y < 8; ++Y)
    for (int X = 0; X < 40; ++X) Bar.SetPixel(X, Y, clRed);
  Start(32, 8, clWhite);
  Canvas.StretchDraw(Squeezed, &Bar);
  Finish();
  EXPECT_EQ(At(15, 3), Opaque(clRed));
}

TEST_F(BufferCanvas, ColourKeyedBitmapLeavesTheBackground) {
  Start(3, 1, RGB(0, 255, 0));
  TBitmap Bitmap;
  Bitmap.SetSize(2, 1);
  Bitmap.SetPixel(0, 0, clPurple);
  Bitmap.SetPixel(1, 0, clRed);

  Canvas.Draw(0, 0, &Bitmap);  // not transparent: every pixel drawn
  Bitmap.SetTransparent(true);
  Bitmap.SetTransparentColor(clPurple);
  // Drawn one pixel to the right, the purple pixel falls on x = 1 and is skipped, and the red one
  // lands on x = 2.
  Canvas.Draw(1, 0, &Bitmap);
  Finish();
  EXPECT_EQ(At(0, 0), Opaque(clPurple));
  EXPECT_EQ(At(1, 0), Opaque(clRed));  // the keyed pixel leaves the first draw's red showing
  EXPECT_EQ(At(2, 0), Opaque(clRed));

  // A new key takes effect on the next draw.
  Start(2, 1, RGB(0, 255, 0));
  // The key moves from purple to red on the same bitmap, so a keyed copy kept from the draw before
  // must be thrown away. Now purple is drawn and the red pixel lets the green through.
  Bitmap.SetTransparentColor(clRed);
  Canvas.Draw(0, 0, &Bitmap);
  Finish();
  EXPECT_EQ(At(0, 0), Opaque(clPurple));
  EXPECT_EQ(At(1, 0), Opaque(RGB(0, 255, 0)));
}

TEST_F(BufferCanvas, AutomaticKeyIsTheBottomLeftPixel) {
  Start(2, 2, clWhite);
  TBitmap Bitmap;
  Bitmap.SetSize(2, 2);
  Bitmap.SetPixel(0, 0, clRed);
  Bitmap.SetPixel(1, 0, clBlue);
  // No key is set, so it is taken from (0, 1). The top left pixel is red on purpose: if the key
  // came from there, red would vanish and purple would stay.
  Bitmap.SetPixel(0, 1, clPurple);
  Bitmap.SetPixel(1, 1, clPurple);
  Bitmap.SetTransparent(true);
  Canvas.Draw(0, 0, &Bitmap);
  Finish();
  EXPECT_EQ(At(0, 0), Opaque(clRed));
  EXPECT_EQ(At(1, 0), Opaque(clBlue));
  EXPECT_EQ(At(0, 1), Opaque(clWhite));
  EXPECT_EQ(At(1, 1), Opaque(clWhite));
}

TEST_F(BufferCanvas, FrameRectIsOnePixelAlongTheInside) {
  Start(10, 10, clWhite);
  Canvas.Brush()->SetColor(RGB(78, 160, 209));
  Canvas.FrameRect(TRect{2, 2, 8, 7});
  Finish();
  for (int Y = 0; Y < 10; ++Y)
    for (int X = 0; X < 10; ++X) {
      const bool Inside = X >= 2 && X < 8 && Y >= 2 && Y < 7;
      // The right and bottom of the rectangle are exclusive, so the frame's last column is 7 and
      // its last row 6. The inside stays white, since the brush colours the frame and fills
      // nothing.
      const bool Edge = Inside && (X == 2 || X == 7 || Y == 2 || Y == 6);
      EXPECT_EQ(At(X, Y), Opaque(Edge ? RGB(78, 160, 209) : clWhite)) << X << "," << Y;
    }
}

struct RectangleCase {
  const char* Name;
  int PenWidth;
  TPenStyle PenStyle;
  TBrushStyle BrushStyle;
};

class RectangleTest : public BufferCanvas, public testing::WithParamInterface<RectangleCase> {};

TEST_P(RectangleTest, OutlineInsideTheRectAndFillUnlessClear) {
  const RectangleCase& C = GetParam();
  Start(12, 12, clWhite);
  Canvas.Pen()->SetColor(RGB(128, 223, 255));
  Canvas.Pen()->SetWidth(C.PenWidth);
  Canvas.Pen()->SetStyle(C.PenStyle);
  Canvas.Brush()->SetColor(clRed);
  Canvas.Brush()->SetStyle(C.BrushStyle);
  Canvas.Rectangle(1, 2, 11, 10);
  Finish();
  // The width of the outline in pixels: a pen of width 0 still draws one, and a clear pen draws
  // none, which lets the fill reach the rectangle's edges.
  const int Band = C.PenStyle == psClear ? 0 : std::max(C.PenWidth, 1);
  for (int Y = 0; Y < 12; ++Y)
    for (int X = 0; X < 12; ++X) {
      const bool Inside = X >= 1 && X < 11 && Y >= 2 && Y < 10;
      // The outline grows inwards from the exclusive bounds: with a width of 2 it takes columns 1
      // and 2 on the left and 9 and 10 on the right.
      const bool Outline = Inside && (X < 1 + Band || X >= 11 - Band || Y < 2 + Band || Y >= 10 - Band);
      TColor Want = clWhite;
      // The outline is tested before the fill because the pen's colour wins where both would
      // apply. With a clear brush the inside keeps the white background.
      if (Outline)
        Want = RGB(128, 223, 255);
      else if (Inside && C.BrushStyle == bsSolid)
        Want = clRed;
      EXPECT_EQ(At(X, Y), Opaque(Want)) << X << "," << Y;
    }
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(PensAndBrushes, RectangleTest,
                         testing::Values(RectangleCase{"one_pixel_clear_brush", 1, psSolid, bsClear},
                                         RectangleCase{"one_pixel_filled", 1, psSolid, bsSolid},
                                         RectangleCase{"zero_width_draws_one", 0, psSolid, bsClear},
                                         RectangleCase{"two_pixels_filled", 2, psSolid, bsSolid},
                                         RectangleCase{"no_pen", 1, psClear, bsSolid}),
                         [](const testing::TestParamInfo<RectangleCase>& Info) { return Info.param.Name; });

TEST_F(BufferCanvas, FillRectUsesTheBrushAndClearFillsNothing) {
  Start(4, 1, clWhite);
  Canvas.Brush()->SetColor(clBtnFace);
  Canvas.FillRect(TRect{0, 0, 2, 1});
  Canvas.Brush()->SetStyle(bsClear);
  Canvas.FillRect(TRect{2, 0, 4, 1});
  Finish();
  // clBtnFace is a system colour, and Opaque reads its bytes as they are, so it is resolved first.
  EXPECT_EQ(At(1, 0), Opaque(ColorToRGB(clBtnFace)));
  EXPECT_EQ(At(2, 0), Opaque(clWhite));
}

TEST_F(BufferCanvas, DrawingReportsAChange) {
  Start(4, 4, clWhite);
  struct Counter {
    int Count = 0;
    void Changed(TObject*) { ++Count; }
  } Changes;
  // Connected after Start, so setting the handle isn't counted. FillRect reports once and
  // measuring text reports nothing.
  Canvas.SetOnChange(TNotifyEvent(&Changes, &Counter::Changed));
  Canvas.FillRect(TRect{0, 0, 1, 1});
  Canvas.TextExtent(u"measuring is not drawing");
  EXPECT_EQ(Changes.Count, 1);
}

}  // namespace
