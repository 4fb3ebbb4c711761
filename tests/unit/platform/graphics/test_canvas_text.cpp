// Text on the canvas, read back as ink: extents, centred and clipped one-line
// text, mnemonic ampersands, colours and backgrounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "image_compare.h"
#include "platform/graphics/canvas.h"
#include "wine.h"

namespace {

// Draws short texts through TCanvas into a white pixel buffer and judges them by the pixels that
// changed. Render supplies the buffer, the context and a canvas with fixed font and brush
// settings, then runs the test's own lambda on it. FindInk reduces the returned buffer to a
// bounding box and a pixel count, while Extent reports what the canvas measures for the same text.
// Tests compare ink with a rectangle or an extent, or compare two drawings with each other, so
// they need no stored reference pictures.
std::uint32_t Opaque(TColor C) {
  // GetRValue reads the low byte of a colour, but the buffer keeps red in bits 16 to 23, so the
  // channels are moved one by one: clRed becomes 0xFFFF0000.
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(C)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(C)) << 8) | static_cast<std::uint32_t>(GetBValue(C));
}

// Where the pixels differ from the background.
struct Ink {
  TRect Box;  // empty when there is no ink
  int Pixels = 0;
};

// Right and Bottom are exclusive: a single ink pixel at (3, 4) gives the box 3, 4, 4, 5, one wide
// and one high.
Ink FindInk(const TPixelBuffer& B, std::uint32_t Background) {
  Ink I;
  // The box starts inside out, so the first ink pixel sets all four sides through min and max.
  I.Box = TRect{B.Width, B.Height, -1, -1};
  for (int Y = 0; Y < B.Height; ++Y)
    for (int X = 0; X < B.Width; ++X)
      if (B.At(X, Y) != Background) {
        ++I.Pixels;
        I.Box.Left = std::min(I.Box.Left, X);
        I.Box.Top = std::min(I.Box.Top, Y);
        I.Box.Right = std::max(I.Box.Right, X + 1);
        I.Box.Bottom = std::max(I.Box.Bottom, Y + 1);
      }
  // Without this a blank buffer would return the inside-out box, whose width and height are
  // negative.
  if (I.Pixels == 0) I.Box = TRect{};
  return I;
}

// Draws with a fresh canvas into a white buffer and hands the pixels back.
template <typename Paint>
TPixelBuffer Render(int Width, int Height, Paint P) {
  TPixelBuffer B{Width, Height, std::vector<std::uint32_t>(static_cast<size_t>(Width) * Height, Opaque(clWhite))};
  {
    // The context and the canvas live in an inner block, so both are gone before the buffer is
    // handed back. The canvas is declared second and therefore destroyed first, while its handle
    // still exists.
    const draw::TContextHolder DC(draw::CreateBufferContext(B));
    TCanvas Canvas;
    Canvas.SetHandle(DC.get());
    Canvas.Font()->SetColor(clBlack);
    Canvas.Font()->SetHeight(-12);
    // A solid brush would fill the area behind the text, and FindInk would count that fill as ink.
    Canvas.Brush()->SetStyle(bsClear);
    // Runs after the defaults are set, so a test can override the font or brush for its own
    // drawing.
    P(Canvas);
  }
  return B;
}

// Only measures, so a buffer of one pixel is enough; the buffer Render returns is dropped and the
// size comes out through the captured S.
TSize Extent(const String& Text, int Height = -12, TFontStyles Style = {}) {
  TSize S;
  Render(1, 1, [&](TCanvas& C) {
    C.Font()->SetHeight(Height);
    C.Font()->SetStyle(Style);
    S = C.TextExtent(Text);
  });
  return S;
}

// Tests add flags to this set with +, which leaves the shared constant as it is.
const TTextFormat Centred = {tfCenter, tfSingleLine, tfVerticalCenter};

TEST(CanvasTextTest, ExtentGrowsWithTheTextAndIsZeroWideWhenEmpty) {
  const TSize Empty = Extent(u"");
  const TSize One = Extent(u"W");
  const TSize Two = Extent(u"WW");
  const TSize Word = Extent(u"Torvane v1.1");
  EXPECT_EQ(Empty.cx, 0);
  // An empty text still has the height of a line, so a caller can lay out an empty row.
  EXPECT_GT(Empty.cy, 0);
  EXPECT_GT(One.cx, 0);
  EXPECT_GT(Two.cx, One.cx);
  EXPECT_GT(Word.cx, Two.cx);
  // The height of a line comes from the font and not from the characters in it.
  EXPECT_EQ(One.cy, Word.cy);
  // A 12-pixel character sits in a line a little taller than itself.
  EXPECT_GE(One.cy, 12);
  EXPECT_LE(One.cy, 20);
  EXPECT_GT(Extent(u"W", -24).cx, One.cx);
  // Five characters wider than 40 pixels means more than 8 pixels each on average, too wide for
  // narrow substitutes.
  EXPECT_GT(Extent(u"输入关键词").cx, 5 * 8);
}

TEST(CanvasTextTest, PositiveHeightIsTheCellHeight) {
  // Wine's Tahoma measured "Wg" 20 pixels wide at both a 20-pixel cell and a
  // 20-pixel em.
  if (UnderWine()) GTEST_SKIP() << "Windows only: Wine's own Tahoma does not scale between these heights";
  // A cell of 20 pixels holds a smaller character than an em of 20 pixels.
  const TSize Cell = Extent(u"Wg", 20);
  EXPECT_NEAR(Cell.cy, 20, 2);
  // A cell height includes the leading above the characters and a negative height does not, so the
  // same number gives smaller and narrower letters when positive.
  EXPECT_LT(Cell.cx, Extent(u"Wg", -20).cx);
}

TEST(CanvasTextTest, ExtentMatchesTheInkThatTextOutLeaves) {
  const String Text = u"Hello";
  const TSize S = Extent(Text);
  const TPixelBuffer B = Render(100, 40, [&](TCanvas& C) { C.TextOut(10, 10, Text); });
  const Ink I = FindInk(B, Opaque(clWhite));
  // Stops here on a blank buffer, where the empty box would make the checks below fail for a
  // misleading reason.
  ASSERT_GT(I.Pixels, 0);
  EXPECT_GE(I.Box.Left, 10);
  // Right is exclusive, and one more pixel is allowed for a glyph edge that reaches past the
  // measured width.
  EXPECT_LE(I.Box.Right, 10 + S.cx + 1);
  EXPECT_GE(I.Box.Top, 10);
  EXPECT_LE(I.Box.Bottom, 10 + S.cy);
}

TEST(CanvasTextTest, CentredSingleLineInkSitsAtTheRectCentre) {
  // The centre is (60, 25), from (10 + 110) / 2 and (5 + 45) / 2.
  const TRect R{10, 5, 110, 45};
  const TPixelBuffer B = Render(120, 50, [&](TCanvas& C) {
    // Local copies go to TextRect, so R stays as it was for the checks after the drawing.
    TRect Rect = R;
    // The letter H is symmetrical and has no descender, so the middle of its ink is close to the
    // middle of the text.
    String Text = u"HHHHHH";
    C.TextRect(Rect, Text, Centred);
  });
  const Ink I = FindInk(B, Opaque(clWhite));
  ASSERT_GT(I.Pixels, 0);
  const double InkX = (I.Box.Left + I.Box.Right) / 2.0;
  const double InkY = (I.Box.Top + I.Box.Bottom) / 2.0;
  EXPECT_NEAR(InkX, (R.Left + R.Right) / 2.0, 2.0);
  // Capitals stand on the baseline, a little above the centre of the line.
  EXPECT_NEAR(InkY, (R.Top + R.Bottom) / 2.0, 3.0);
}

TEST(CanvasTextTest, TextRectClipsToTheRectUnlessNoClip) {
  // Only 20 by 8 pixels: the text is much wider, and a 12-pixel character is taller, so clipping
  // is put to work in both directions.
  const TRect R{30, 12, 50, 20};
  auto Draw = [&](TTextFormat Format) {
    return Render(80, 32, [&](TCanvas& C) {
      TRect Rect = R;
      String Text = u"Wide text that overflows";
      C.TextRect(Rect, Text, Format);
    });
  };
  const Ink Clipped = FindInk(Draw(Centred), Opaque(clWhite));
  ASSERT_GT(Clipped.Pixels, 0);
  EXPECT_GE(Clipped.Box.Left, R.Left);
  EXPECT_LE(Clipped.Box.Right, R.Right);
  EXPECT_GE(Clipped.Box.Top, R.Top);
  EXPECT_LE(Clipped.Box.Bottom, R.Bottom);

  const Ink Free = FindInk(Draw(Centred + TTextFormat{tfNoClip}), Opaque(clWhite));
  // Centred text that is too wide spills over both sides, so both the left and the right edge must
  // be passed.
  EXPECT_LT(Free.Box.Left, R.Left);
  EXPECT_GT(Free.Box.Right, R.Right);
}

TEST(CanvasTextTest, DoubleAmpersandDrawsOneAndExtentMeasuresBoth) {
  auto Draw = [](const String& Shown, TTextFormat Format) {
    return Render(80, 24, [&](TCanvas& C) {
      TRect Rect{0, 0, 80, 24};
      String Text = Shown;
      C.TextRect(Rect, Text, Format);
    });
  };
  EXPECT_TRUE(SameImage(Draw(u"A&&B", Centred), Draw(u"A&B", Centred + TTextFormat{tfNoPrefix}), "double-ampersand"));
  // TextExtent takes the text literally: the second ampersand adds width here, although TextRect
  // draws the pair as one.
  EXPECT_GT(Extent(u"A&&B").cx, Extent(u"A&B").cx);
  EXPECT_GT(Extent(u"A&B").cx, Extent(u"AB").cx);
}

TEST(CanvasTextTest, AmpersandUnderlinesTheNextCharacterOnly) {
  auto Draw = [](const String& Shown, TFontStyles Style, TTextFormat Format) {
    return Render(80, 24, [&](TCanvas& C) {
      C.Font()->SetStyle(Style);
      TRect Rect{0, 0, 80, 24};
      String Text = Shown;
      C.TextRect(Rect, Text, Format);
    });
  };
  const TPixelBuffer Mnemonic = Draw(u"&X", {}, Centred);
  // With a single visible character, underlining the mnemonic and underlining the whole font must
  // give the same picture.
  EXPECT_TRUE(SameImage(Mnemonic, Draw(u"X", {fsUnderline}, Centred), "mnemonic"));
  // Guards the check above, which would also pass if neither drawing had an underline.
  EXPECT_NE(Mnemonic.Pixels, Draw(u"X", {}, Centred).Pixels);
  // With tfNoPrefix the ampersand is an ordinary character.
  const Ink Literal = FindInk(Draw(u"&X", {}, Centred + TTextFormat{tfNoPrefix}), Opaque(clWhite));
  const Ink Plain = FindInk(Draw(u"X", {}, Centred), Opaque(clWhite));
  EXPECT_GT(Literal.Box.Width(), Plain.Box.Width());
}

TEST(CanvasTextTest, TextTakesTheFontColourAndTheBrushBehindItUnlessClear) {
  // Wine's Tahoma inked "MMM" with 9 dark pixels at this size.
  if (UnderWine()) GTEST_SKIP() << "Windows only: Wine's own Tahoma draws too thin a stroke at 12 pixels";
  const TPixelBuffer Clear = Render(60, 20, [](TCanvas& C) {
    C.Font()->SetColor(clRed);
    C.TextOut(2, 2, u"MMM");
  });
  bool Reddish = false;
  for (std::uint32_t P : Clear.Pixels) {
    const int R = (P >> 16) & 0xFF, G = (P >> 8) & 0xFF, B = P & 0xFF;
    // Blending red into white lowers green and blue equally, for example to (255, 128, 128).
    // Smoothing that treats the channels separately would break this equality.
    EXPECT_EQ(G, B);
    // White has a difference of 0, so only a pixel at least partly covered by red text passes;
    // (255, 128, 128) differs by 127.
    if (R > G + 100) Reddish = true;
  }
  EXPECT_TRUE(Reddish);
  EXPECT_EQ(Clear.At(1, 1), Opaque(clWhite));

  // Extent uses the same height of -12 and plain style as Render, so S is the size of the text
  // drawn below.
  const TSize S = Extent(u"MMM");
  const TPixelBuffer Filled = Render(60, 20, [](TCanvas& C) {
    C.Font()->SetColor(clWindowText);
    C.Brush()->SetStyle(bsSolid);
    C.Brush()->SetColor(clBlue);
    C.TextOut(2, 2, u"MMM");
  });
  EXPECT_EQ(Filled.At(2, 2), Opaque(clBlue));
  // The last pixel inside the extent, diagonally opposite the first at (2, 2); together they show
  // that the fill spans the whole measured box.
  EXPECT_EQ(Filled.At(2 + S.cx - 1, 2 + S.cy - 1), Opaque(clBlue));
  EXPECT_EQ(Filled.At(1, 1), Opaque(clWhite));
  // One pixel to the right of the extent, where the fill must already have ended.
  EXPECT_EQ(Filled.At(2 + S.cx, 2), Opaque(clWhite));
  // The blue fill has 255 in its low byte, so a value under 128 there marks a pixel mostly covered
  // by the dark text.
  int Dark = 0;
  for (int Y = 2; Y < 2 + S.cy; ++Y)
    for (int X = 2; X < 2 + S.cx; ++X)
      if ((Filled.At(X, Y) & 0xFF) < 128) ++Dark;
  EXPECT_GT(Dark, 10);
}

TEST(CanvasTextTest, ChineseTextInTheFormsFaceDraws) {
  const TPixelBuffer B = Render(120, 24, [](TCanvas& C) {
    C.Font()->SetName(u"宋体");
    C.Font()->SetCharset(GB2312_CHARSET);
    TRect Rect{0, 0, 120, 24};
    String Text = u"输入关键词";
    C.TextRect(Rect, Text, Centred);
  });
  const Ink I = FindInk(B, Opaque(clWhite));
  EXPECT_GT(I.Pixels, 40);
  // At least 45 pixels for five characters, so a few missing glyphs would show as too narrow.
  EXPECT_GE(I.Box.Width(), 5 * 9);
  // Leaves two pixels of room over the 12-pixel character height.
  EXPECT_LE(I.Box.Height(), 14);
}

}  // namespace
