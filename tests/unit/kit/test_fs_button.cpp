// The kit's image button: which picture shows in which state, content sizes
// and where each layout puts picture and caption (with real captions that
// measure 40 x 13 and 41 x 13), down and radio behaviour among siblings,
// re-layout on every change, and the pixels drawn.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "png_samples.h"
#include "kit/FSStdCtrls.h"
#include "platform/forms/application.h"
#include "platform/headless/backend.h"
#include "platform/headless/window.h"
#include "platform/controls/stdctrls.h"

namespace {

// With the platform's fonts, these measure 40 x 13 and 41 x 13 in Font40.
const String Caption40 = u"WWWW";
// One pixel wider than Caption40, so swapping the two moves an auto-sized width by exactly one,
// and a block that holds it leaves an odd remainder to share out.
const String Caption41 = u"WWWaa";

// The red sets the caption apart from the white form and the blue picture, the two colours that
// the tests hand to InkBounds as background.
TFontData Font40() {
  TFontData F;
  F.Name = u"Tahoma";
  F.Height = -10;
  F.Color = clRed;
  return F;
}

// The TFont is a local, so the pointer given to SetFont is good for the length of that call only.
void UseFont40(TControl* C) {
  TFont Font;
  const TFontData D = Font40();
  Font.SetName(D.Name);
  Font.SetHeight(D.Height);
  Font.SetColor(D.Color);
  C->SetFont(&Font);
}

// Turns a TColor, whose red sits in the lowest byte, into the 0xAARRGGBB of a pixel buffer: clRed
// becomes 0xFFFF0000 and clBlue 0xFF0000FF. Alpha is forced to 255, so comparing with the result
// also demands an opaque pixel.
std::uint32_t Pixel(TColor C) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(C)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(C)) << 8) | static_cast<std::uint32_t>(GetBValue(C));
}

// One colour throughout means that stretching cannot change a pixel, so a test can tell which
// picture is shown by reading a single point.
std::unique_ptr<TBitmap> Solid(int Width, int Height, TColor Color) {
  TPixelBuffer Image;
  Image.Width = Width;
  Image.Height = Height;
  Image.Pixels.assign(static_cast<size_t>(Width) * Height, Pixel(Color));
  auto B = std::make_unique<TBitmap>();
  B->SetImage(std::move(Image));
  return B;
}

// The bitmap is a temporary that dies at the end of the statement. Callers can load again over an
// earlier picture to imitate a change of content.
void Load(TFsPicture* Picture, int Width, int Height, TColor Color) {
  Picture->Assign(Solid(Width, Height, Color).get());
}

// The bounding box of pixels that are not Background within Area, in Area's
// coordinates; empty when there are none.
TRect InkBounds(const TPixelBuffer& Pixels, const TRect& Area, std::uint32_t Background) {
  // The box starts inside out, left and top at the far edges and right and bottom at 0, so that
  // the first ink pixel sets all four sides.
  TRect Ink{Area.Width(), Area.Height(), 0, 0};
  // Area may reach past the buffer, so both loops are cut to the pixels that exist; At is not
  // asked for a place outside them.
  for (int Y = std::max(Area.Top, 0); Y < std::min(Area.Bottom, Pixels.Height); ++Y)
    for (int X = std::max(Area.Left, 0); X < std::min(Area.Right, Pixels.Width); ++X)
      if (Pixels.At(X, Y) != Background) {
        Ink.Left = std::min(Ink.Left, X - Area.Left);
        Ink.Top = std::min(Ink.Top, Y - Area.Top);
        // Right and bottom are exclusive. A single ink pixel at X = 12 in an area that starts at
        // 10 gives Left 2 and Right 3.
        Ink.Right = std::max(Ink.Right, X - Area.Left + 1);
        Ink.Bottom = std::max(Ink.Bottom, Y - Area.Top + 1);
      }
  // With no ink the box is still inside out; callers get a plain zero rectangle instead of those
  // leftover edges.
  return Ink.IsEmpty() ? TRect{} : Ink;
}

// Shared edges count as inside. A zero rectangle would pass too easily, so callers assert that the
// ink is not empty before they ask.
bool Within(const TRect& Inner, const TRect& Outer) {
  return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
         Inner.Bottom <= Outer.Bottom;
}

// A button whose picture has a fixed size and is only recorded, so that its
// rectangles can be read and the caption is the only ink.
class TProbeButton : public TFsCustomButton {
 public:
  using TFsCustomButton::TFsCustomButton;
  // These are plain fields that tell the button nothing when written. Set them before the render
  // that is meant to use them.
  int PictureWidth = 16;
  int PictureHeight = 16;
  bool HorzSafe = false;
  bool VertSafe = false;
  // Grows by one rectangle with each paint and is never cleared, so its size also tells how often
  // the button was painted.
  std::vector<TRect> Pictures;

 protected:
  bool PictureHorzSafeStretch() const override { return HorzSafe; }
  bool PictureVertSafeStretch() const override { return VertSafe; }
  void GetPictureSize(int& AWidth, int& AHeight) override {
    AWidth = PictureWidth;
    AHeight = PictureHeight;
  }
  void DrawPicture(const TRect& Rect) override { Pictures.push_back(Rect); }
};

// The real image button, with its content size made callable from a test and its mouse state
// readable. Nothing is overridden, so its behaviour is that of TFsImageButton.
class TProbeImageButton : public TFsImageButton {
 public:
  using TFsImageButton::GetContentSize;
  using TFsImageButton::TFsImageButton;
  TMouseFlag MouseFlag() const { return FMouseFlag; }
};

class FsButton : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    // Every size and place expected here is worked out from captions that
    // measure 40 x 13 and 41 x 13 in the Linux build's fonts; GDI's Tahoma
    // measures them otherwise, so the numbers hold for Linux only.
    GTEST_SKIP() << "Linux only: the expected layouts come from the Linux fonts' caption sizes";
#endif
    // The application owns the form, and the form owns every button made by NewButton. Tests
    // therefore free nothing unless a button has to go before the test ends.
    F = new TForm(&App);
    F->SetBounds(0, 0, 200, 100);
    F->SetColor(clWhite);
    F->Show();
    W = Backend.WindowOf(F->Handle());
    ASSERT_NE(W, nullptr);
    // The expected numbers all rest on these two sizes. Checking them here makes a change of fonts
    // fail with a clear message instead of as dozens of wrong rectangles.
    const TSize E40 = draw::TextExtent(Font40(), Caption40);
    const TSize E41 = draw::TextExtent(Font40(), Caption41);
    ASSERT_EQ(E40, (TSize{40, 13})) << "the test captions need the platform's fonts";
    ASSERT_EQ(E41, (TSize{41, 13})) << "the test captions need the platform's fonts";
  }

  template <typename T>
  T* NewButton(int Left, int Top, int Width, int Height) {
    auto* B = new T(F);
    // The bounds are set before the parent, so the button is already in its place when it joins
    // the form. Joining the form also gives it what it needs to measure a caption.
    B->SetBounds(Left, Top, Width, Height);
    B->SetParent(F);
    return B;
  }
  TProbeImageButton* NewImageButton(int Left = 10, int Top = 10, int Width = 30, int Height = 20) {
    return NewButton<TProbeImageButton>(Left, Top, Width, Height);
  }
  // Renders the whole window on each call. Keep the buffer of one Render when several pixels of
  // the same state are wanted.
  std::uint32_t At(int X, int Y) { return W->Render().At(X, Y); }
  // Reads the damaged area and clears it in one go, so the next call reports only what has changed
  // since this one. A Render beforehand leaves nothing pending from the setup.
  bool Untouched() {
    const bool Result = W->Damage.IsEmpty();
    W->Damage = TRect{};
    return Result;
  }

  // Members are built in this order, so the headless backend is installed before the application
  // exists, and the application goes first at the end. F and W below are plain pointers that own
  // nothing.
  headless::THeadlessBackend& Backend = headless::Install();
  TApplication App;
  TForm* F = nullptr;
  headless::THeadlessWindow* W = nullptr;
};

TEST_F(FsButton, StartsWithTheDocumentedDefaults) {
  TProbeImageButton* B = NewImageButton();
  EXPECT_EQ(B->Layout(), blTextInStretchPicture);
  EXPECT_EQ(B->Space(), 4);
  EXPECT_TRUE(B->ShowCaption());
  EXPECT_FALSE(B->Down());
  EXPECT_FALSE(B->AllowDown());
  EXPECT_TRUE(B->DownRadio());
  EXPECT_EQ(B->Group(), 0);
  EXPECT_TRUE(B->MouseFlag().Empty());
  EXPECT_EQ(B->Background(), nullptr);
  EXPECT_TRUE(B->Caption().empty());
  // All four pictures exist from the start, and an empty one is known by its width of 0. Code that
  // uses the button need not test these pointers for null.
  for (TFsPicture* P : {B->Picture(), B->DisablePicture(), B->MouseOverPicture(), B->MouseDownPicture()}) {
    EXPECT_EQ(P->Width(), 0);
    EXPECT_FALSE(P->Transparent());
    EXPECT_EQ(P->TransparentColor(), clPurple);
  }
  // The set is compared as a whole, so a style that is added fails the test just as one that is
  // missing does.
  const TControlStyle Expected{csCaptureMouse, csClickEvents,  csSetCaption, csDoubleClicks,
                               csGestures,     csReplicatable, csPannable};
  EXPECT_EQ(B->ControlStyle(), Expected);
}

struct ContentCase {
  const char* Name;
  TFsImageButtonLayout Layout;
  bool WithPicture;
  String Caption;
  int Space;
  TSize Expected;
};
// GoogleTest finds this overload by the type of its argument and prints the case's name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const ContentCase& Case, std::ostream* Out) { *Out << Case.Name; }

class FsButtonContent : public FsButton, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(FsButtonContent, JoinsPictureAndCaptionByLayout) {
  const ContentCase& Case = GetParam();
  TProbeImageButton* B = NewImageButton();
  UseFont40(B);
  if (Case.WithPicture) Load(B->Picture(), 16, 16, clRed);
  B->SetCaption(Case.Caption);
  B->SetLayout(Case.Layout);
  B->SetSpace(Case.Space);
  // Starting from -1 makes an output that is never written fail in every case, even in the one
  // that expects 0 x 0.
  int Width = -1;
  int Height = -1;
  B->GetContentSize(Width, Height);
  EXPECT_EQ((TSize{Width, Height}), Case.Expected);
}

// Side by side, widths and Space add up and the taller part gives the height: 16 + 4 + 40 = 60 by
// 16. Stacked, the heights add up: 16 + 4 + 13 = 33, under the wider part's 40. With the text in
// the picture the two overlap, so each side is the larger one, 40 x 16. Space counts only between
// two parts that are both there: a caption alone stays 40 x 13.
INSTANTIATE_TEST_SUITE_P(
    Fs, FsButtonContent,
    ::testing::Values(ContentCase{"PictureLeft", blPictureLeft, true, Caption40, 4, {60, 16}},
                      ContentCase{"PictureRight", blPictureRight, true, Caption40, 4, {60, 16}},
                      ContentCase{"PictureTop", blPictureTop, true, Caption40, 4, {40, 33}},
                      ContentCase{"PictureBottom", blPictureBottom, true, Caption40, 4, {40, 33}},
                      ContentCase{"TextInPicture", blTextInPicture, true, Caption40, 4, {40, 16}},
                      ContentCase{"TextInStretchPicture", blTextInStretchPicture, true, Caption40, 4, {40, 16}},
                      ContentCase{"WiderSpace", blPictureLeft, true, Caption40, 10, {66, 16}},
                      ContentCase{"TallerSpace", blPictureBottom, true, Caption40, 0, {40, 29}},
                      ContentCase{"PictureOnly", blPictureLeft, true, u"", 4, {16, 16}},
                      ContentCase{"CaptionOnly", blPictureLeft, false, Caption40, 4, {40, 13}},
                      ContentCase{"CaptionOnlyTop", blPictureTop, false, Caption40, 4, {40, 13}},
                      ContentCase{"Nothing", blPictureLeft, false, u"", 4, {0, 0}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(FsButton, WithoutTheCaptionShownThePictureAloneCountsInEveryLayout) {
  TProbeImageButton* B = NewImageButton();
  UseFont40(B);
  Load(B->Picture(), 16, 16, clRed);
  B->SetCaption(Caption40);
  // The caption keeps its text and is only hidden. Had it still counted, or had Space been added
  // for it, the side-by-side layouts would come out wider than 16.
  B->SetShowCaption(false);
  for (TFsImageButtonLayout L :
       {blPictureLeft, blPictureRight, blPictureTop, blPictureBottom, blTextInPicture, blTextInStretchPicture}) {
    B->SetLayout(L);
    int Width = -1;
    int Height = -1;
    B->GetContentSize(Width, Height);
    EXPECT_EQ((TSize{Width, Height}), (TSize{16, 16})) << "layout " << static_cast<int>(L);
  }
}

// One layout in a button of Width x Height. Both rectangles are in the button's own coordinates,
// and CaptionArea may reach past the button's edges.
struct PaintCase {
  const char* Name;
  TFsImageButtonLayout Layout;
  int Width, Height;
  int PictureWidth, PictureHeight;
  String Caption;
  bool HorzSafe, VertSafe;
  TRect Picture;
  TRect CaptionArea;  // where the caption may be drawn
};
void PrintTo(const PaintCase& Case, std::ostream* Out) { *Out << Case.Name; }

class FsButtonPaint : public FsButton, public ::testing::WithParamInterface<PaintCase> {};

// The picture rectangle as the painter hands it over; the caption's ink lies
// inside its rectangle and, where the rectangle fits the button, centred
// across it.
TEST_P(FsButtonPaint, PlacesPictureAndCaption) {
  const PaintCase& Case = GetParam();
  // The probe paints no picture, so whatever ink is found in the button must be the caption's.
  auto* B = NewButton<TProbeButton>(10, 10, Case.Width, Case.Height);
  UseFont40(B);
  B->PictureWidth = Case.PictureWidth;
  B->PictureHeight = Case.PictureHeight;
  // A picture that is safe to stretch grows to the content block. In PictureTop the 16-pixel
  // picture is centred at 22 to 38; with HorzSafe it takes the full caption width, 10 to 50. With
  // VertSafe a 10-pixel picture beside the caption grows to the block's 13, from 8 to 21, where
  // otherwise it stays at 10 to 20.
  B->HorzSafe = Case.HorzSafe;
  B->VertSafe = Case.VertSafe;
  B->SetLayout(Case.Layout);
  B->SetCaption(Case.Caption);
  const TPixelBuffer Pixels = W->Render();
  // One render must paint the picture once, and the line below reads the first entry, so a missing
  // paint has to stop the test here.
  ASSERT_EQ(B->Pictures.size(), 1u);
  EXPECT_EQ(B->Pictures[0], Case.Picture);

  const TRect Ink = InkBounds(Pixels, B->BoundsRect(), Pixel(clWhite));
  if (Case.Caption.empty()) {
    EXPECT_TRUE(Ink.IsEmpty());
    return;
  }
  ASSERT_FALSE(Ink.IsEmpty());
  // What lies outside the button is clipped. In WiderThanTheButton the block is 16 + 4 + 41 = 61
  // wide in 50, so the margin is -11 / 2 = -5. The picture starts at -5 and the caption at -5 + 16
  // + 4 = 15. The caption's right edge is 50 + 5 = 55, of which the part up to 50 can be seen.
  const TRect Visible = IntersectRect(Case.CaptionArea, Rect(0, 0, Case.Width, Case.Height));
  EXPECT_TRUE(Within(Ink, Visible)) << "ink (" << Ink.Left << "," << Ink.Top << "," << Ink.Right << "," << Ink.Bottom
                                    << ")";
  // The gaps left and right of the ink may differ by 2, because glyphs do not fill their measured
  // width evenly. A clipped caption has lost its right end, so only its left edge can be checked.
  if (Visible == Case.CaptionArea) {
    EXPECT_LE(std::abs((Ink.Left - Visible.Left) - (Visible.Right - Ink.Right)), 2);
  } else {
    EXPECT_LE(Ink.Left - Visible.Left, 2);  // starts at the rectangle's left edge
  }
}

// The block is centred with whole-number margins. PictureLeft is 60 x 16 in 100 x 30, so the
// margins are 20 and 7, the picture spans 20 to 36 and the caption 40 to 80. PictureTop is 33 high
// in 50: 17 / 2 gives 8, the picture spans 8 to 24, and the caption runs from 28 to 50 - 8 = 42.
// That is 14 high for 13 of text, since the odd pixel goes to the far side.
INSTANTIATE_TEST_SUITE_P(Fs, FsButtonPaint,
                         ::testing::Values(PaintCase{"PictureLeft", blPictureLeft, 100, 30, 16, 16, Caption40, false,
                                                     false, Rect(20, 7, 36, 23), Rect(40, 7, 80, 23)},
                                           PaintCase{"PictureRight", blPictureRight, 100, 30, 16, 16, Caption40, false,
                                                     false, Rect(64, 7, 80, 23), Rect(20, 7, 60, 23)},
                                           PaintCase{"PictureTop", blPictureTop, 60, 50, 16, 16, Caption40, false,
                                                     false, Rect(22, 8, 38, 24), Rect(10, 28, 50, 42)},
                                           PaintCase{"PictureBottom", blPictureBottom, 60, 50, 16, 16, Caption40, false,
                                                     false, Rect(22, 26, 38, 42), Rect(10, 8, 50, 22)},
                                           PaintCase{"TextInPicture", blTextInPicture, 60, 30, 16, 16, Caption40, false,
                                                     false, Rect(22, 7, 38, 23), Rect(0, 0, 60, 30)},
                                           // An odd remainder stretches the picture by one pixel.
                                           PaintCase{"TextInPictureOdd", blTextInPicture, 61, 20, 60, 20, u"", false,
                                                     false, Rect(0, 0, 61, 20), Rect(0, 0, 61, 20)},
                                           PaintCase{"TextInStretchPicture", blTextInStretchPicture, 50, 30, 16, 16,
                                                     Caption40, false, false, Rect(0, 0, 50, 30), Rect(0, 0, 50, 30)},
                                           // The content block is wider than the button: negative margins.
                                           PaintCase{"WiderThanTheButton", blPictureLeft, 50, 16, 16, 16, Caption41,
                                                     false, false, Rect(-5, 0, 11, 16), Rect(15, 0, 55, 16)},
                                           PaintCase{"VertSafeStretch", blPictureLeft, 100, 30, 16, 10, Caption40,
                                                     false, true, Rect(20, 8, 36, 21), Rect(40, 8, 80, 22)},
                                           PaintCase{"NotVertSafe", blPictureLeft, 100, 30, 16, 10, Caption40, false,
                                                     false, Rect(20, 10, 36, 20), Rect(40, 8, 80, 22)},
                                           PaintCase{"HorzSafeStretch", blPictureTop, 60, 50, 16, 16, Caption40, true,
                                                     false, Rect(10, 8, 50, 24), Rect(10, 28, 50, 42)},
                                           PaintCase{"TextInPictureSafe", blTextInPicture, 60, 30, 16, 10, Caption40,
                                                     true, true, Rect(10, 8, 50, 22), Rect(0, 0, 60, 30)}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The chosen behaviour for a button whose current picture is empty: the
// caption still shows, centred in the content block (the caption alone).
TEST_F(FsButton, ShowsTheCaptionWhenThePictureIsEmpty) {
  for (TFsImageButtonLayout L :
       {blPictureLeft, blPictureRight, blPictureTop, blPictureBottom, blTextInPicture, blTextInStretchPicture}) {
    // A new button for each layout, so no result depends on a switch from the layout before.
    TProbeImageButton* B = NewImageButton(10, 10, 100, 30);
    UseFont40(B);
    B->SetCaption(Caption40);
    B->SetLayout(L);
    const TRect Ink = InkBounds(W->Render(), B->BoundsRect(), Pixel(clWhite));
    ASSERT_FALSE(Ink.IsEmpty()) << "layout " << static_cast<int>(L);
    // The caption's own 40 x 13 block, centred in the 100 x 30 button.
    EXPECT_TRUE(Within(Ink, Rect(30, 8, 70, 22))) << "layout " << static_cast<int>(L);
    EXPECT_LE(std::abs((Ink.Left - 30) - (70 - Ink.Right)), 2) << "layout " << static_cast<int>(L);
    // The next button takes the same place on the form. If this one stayed, its caption would be
    // counted as the next one's ink.
    TComponent::Free(B);
  }
}

TEST_F(FsButton, DrawsTheCaptionOverThePictureWithoutFillingIt) {
  TProbeImageButton* B = NewImageButton(10, 10, 60, 20);
  UseFont40(B);
  // The picture has exactly the button's size and a colour that the caption lacks, so every pixel
  // that is not pure blue belongs to the text.
  Load(B->Picture(), 60, 20, clBlue);
  B->SetCaption(Caption40);
  const TPixelBuffer Pixels = W->Render();
  const TRect Ink = InkBounds(Pixels, B->BoundsRect(), Pixel(clBlue));
  ASSERT_FALSE(Ink.IsEmpty());
  EXPECT_TRUE(Within(Ink, Rect(10, 3, 50, 17)));  // the 40 x 13 caption, centred
  // No cell background: the canvas brush (white) is never painted.
  for (int Y = 10; Y < 30; ++Y)
    for (int X = 10; X < 70; ++X) ASSERT_NE(Pixels.At(X, Y), Pixel(clWhite)) << X << "," << Y;
}

TEST_F(FsButton, StretchesAndBlendsThePicture) {
  TProbeImageButton* B = NewImageButton(10, 10, 40, 20);
  // Left pixel half-transparent red, right pixel opaque blue.
  const Bytes Png = EncodePng(2, 1, {255, 0, 0, 128, 0, 0, 255, 255});
  // The PNG goes to the inner picture, which keeps its alpha channel; SetTransparent below belongs
  // to the kit's wrapper around it.
  B->Picture()->Picture()->LoadFromMemory(Png);
  B->Picture()->SetTransparent(true);
  const TPixelBuffer Pixels = W->Render();
  // Two source pixels over 40 columns give each one 20: the half-transparent red covers 10 to 29
  // and the blue 30 to 49.
  for (TPoint P : {Point(10, 10), Point(29, 29), Point(20, 20)}) {
    const std::uint32_t C = Pixels.At(P.X, P.Y);
    EXPECT_EQ(C >> 16 & 0xFF, 255u);
    // Red at alpha 128 over white leaves 255 x 127 / 255 = 127 of the white's green and blue,
    // while red stays at 255 because both colours have it in full. The tolerance of 2 allows for
    // rounding.
    EXPECT_NEAR(static_cast<int>(C >> 8 & 0xFF), 127, 2);
    EXPECT_NEAR(static_cast<int>(C & 0xFF), 127, 2);
  }
  // The first column of the right half is already pure blue, so the stretch does not blend
  // neighbouring pixels into each other.
  EXPECT_EQ(Pixels.At(30, 10), Pixel(clBlue));
  EXPECT_EQ(Pixels.At(49, 29), Pixel(clBlue));
  EXPECT_EQ(Pixels.At(50, 20), Pixel(clWhite));
}

// The main window's query button: a 60 x 20 picture, no caption, AutoSize on.
TEST_F(FsButton, AnAutoSizedPictureButtonKeepsThePictureSize) {
  TProbeImageButton* B = NewImageButton(10, 10, 60, 20);
  Load(B->Picture(), 60, 20, clRed);
  B->SetAutoSize(true);
  EXPECT_EQ(B->BoundsRect(), Rect(10, 10, 70, 30));
  const TPixelBuffer Pixels = W->Render();
  EXPECT_EQ(Pixels.At(10, 10), Pixel(clRed));
  EXPECT_EQ(Pixels.At(69, 29), Pixel(clRed));
  // The bounds are exclusive at right and bottom, so (70, 30) is the first point outside the
  // button and must still show the form.
  EXPECT_EQ(Pixels.At(70, 30), Pixel(clWhite));
}

// Gives each state a picture of its own colour in the button's exact size, so that one pixel tells
// which picture is shown.
class FsButtonPictures : public FsButton {
 protected:
  void SetUp() override {
    FsButton::SetUp();
    B = NewImageButton(10, 10, 30, 20);
    Load(B->Picture(), 30, 20, clRed);
    Load(B->DisablePicture(), 30, 20, clGray);
    Load(B->MouseOverPicture(), 30, 20, clGreen);
    Load(B->MouseDownPicture(), 30, 20, clBlue);
  }

 public:
  // Reads the middle of the button, which spans 10 to 40 by 10 to 30, and returns clNone when none
  // of the four colours is there. It is public because the click handler's local struct calls it
  // through a FsButtonPictures pointer, which protected access would not allow.
  TColor Shown() {
    const std::uint32_t P = At(25, 20);
    for (TColor C : {clRed, clGray, clGreen, clBlue})
      if (P == Pixel(C)) return C;
    return clNone;
  }
  TProbeImageButton* B = nullptr;
};

TEST_F(FsButtonPictures, ShowsEachStatesPicture) {
  EXPECT_EQ(Shown(), clRed);
  W->MouseMove(25, 20);
  EXPECT_EQ(Shown(), clGreen);
  W->MouseDown(25, 20);
  EXPECT_EQ(Shown(), clBlue);
  W->MouseMove(150, 80);  // held and dragged off: still pressed
  EXPECT_EQ(Shown(), clBlue);
  // Pressed and hovering are kept as separate flags. Dragging off clears the second alone, and the
  // pressed picture wins as long as the first is set.
  EXPECT_TRUE(B->MouseFlag().Contains(mfLButtonDown));
  EXPECT_FALSE(B->MouseFlag().Contains(mfMouseOver));
  W->MouseUp(150, 80);
  // The release happens away from the button, so it falls back to the normal picture and not to
  // the mouse-over one.
  EXPECT_EQ(Shown(), clRed);

  // The right button plays no part in the choice.
  W->MouseMove(25, 20);
  W->MouseDown(25, 20, mbRight);
  EXPECT_TRUE(B->MouseFlag().Contains(mfRButtonDown));
  EXPECT_EQ(Shown(), clGreen);
  // With only the right button held, leaving brings the normal picture back at once, unlike a drag
  // with the left button.
  W->MouseMove(150, 80);
  EXPECT_EQ(Shown(), clRed);
  W->MouseMove(25, 20);
  W->MouseUp(25, 20, mbRight);
  EXPECT_FALSE(B->MouseFlag().Contains(mfRButtonDown));

  // Disabled wins over everything else.
  W->MouseMove(25, 20);
  // The pointer is still over the button here, so grey shows that the disabled picture is chosen
  // ahead of the mouse-over one.
  B->SetEnabled(false);
  EXPECT_EQ(Shown(), clGray);
}

TEST_F(FsButtonPictures, FallsBackToThePictureForAnEmptyState) {
  B->DisablePicture()->Assign(nullptr);
  B->MouseOverPicture()->Assign(nullptr);
  B->MouseDownPicture()->Assign(nullptr);
  W->MouseMove(25, 20);
  EXPECT_EQ(Shown(), clRed);
  W->MouseDown(25, 20);  // to the normal picture, not the mouse-over one
  EXPECT_EQ(Shown(), clRed);
  W->MouseUp(25, 20);
  // The pointer has not moved away, so this covers a disabled button that is hovered as well, with
  // both of those pictures empty.
  B->SetEnabled(false);
  EXPECT_EQ(Shown(), clRed);
}

TEST_F(FsButtonPictures, ClickFiresWhileTheButtonStillCountsAsPressed) {
  std::vector<TColor> DuringClick;
  struct TClick {
    FsButtonPictures* Test;
    std::vector<TColor>* Seen;
    // Renders from inside the handler, so what is recorded is the picture a user would see while
    // the click is being handled.
    void Clicked(TObject*) { Seen->push_back(Test->Shown()); }
  } Click{this, &DuringClick};
  // The event holds the address of the local Click, so it must not fire after this test's body has
  // ended.
  B->OnClick = TNotifyEvent(&Click, &TClick::Clicked);
  W->Click(25, 20);
  // Exactly one entry also proves that one click fires the handler once. Afterwards the pointer is
  // still over the button, hence green.
  EXPECT_EQ(DuringClick, (std::vector<TColor>{clBlue}));
  EXPECT_EQ(Shown(), clGreen);
}

TEST_F(FsButtonPictures, ADownButtonShowsItsMouseDownPictureWhileAllowed) {
  // The order matters: SetDown has no effect until AllowDown is on.
  B->SetAllowDown(true);
  B->SetDown(true);
  EXPECT_EQ(Shown(), clBlue);
  // Taking the permission away does not lift the button. Down stays true and is merely ignored
  // when the picture is chosen, so allowing it again would find it still down.
  B->SetAllowDown(false);
  EXPECT_TRUE(B->Down());
  W->Damage = TRect{};
  EXPECT_EQ(Shown(), clRed);
  B->SetDown(false);  // cannot move while not allowed
  EXPECT_TRUE(B->Down());
}

struct RadioCase {
  const char* Name;
  // Runs after A has been put down and before B is pressed, so it can change what the press will
  // find.
  std::function<void(TProbeImageButton&, TProbeImageButton&)> Setup;  // A, B
  bool ADown, BDown;
};
void PrintTo(const RadioCase& Case, std::ostream* Out) { *Out << Case.Name; }

class FsButtonRadio : public FsButton, public ::testing::WithParamInterface<RadioCase> {};

// A is down; the user presses B. C, and a label among them, stay as they are.
TEST_P(FsButtonRadio, PressingOneReleasesItsDownSiblings) {
  const RadioCase& Case = GetParam();
  TProbeImageButton* A = NewImageButton(10, 10, 20, 20);
  // The label is added between the buttons, so the walk over the form's controls meets a sibling
  // that is no button and has to pass over it.
  auto* Label = new TLabel(F);
  Label->SetParent(F);
  Label->SetBounds(100, 60, 20, 20);
  TProbeImageButton* Bt = NewImageButton(40, 10, 20, 20);
  TProbeImageButton* C = NewImageButton(70, 10, 20, 20);
  for (TProbeImageButton* X : {A, Bt, C}) X->SetAllowDown(true);
  A->SetDown(true);
  Case.Setup(*A, *Bt);
  // The point (50, 20) is the middle of the second button, which spans 40 to 60 by 10 to 30.
  W->Click(50, 20);
  EXPECT_EQ(A->Down(), Case.ADown);
  EXPECT_EQ(Bt->Down(), Case.BDown);
  EXPECT_FALSE(C->Down());
}

// Only the pressed button's DownRadio decides. With it on, A is released even when A's own is off;
// with it off, both end up down. Group makes no difference: A in group 1 is still released by B in
// group 2.
INSTANTIATE_TEST_SUITE_P(
    Fs, FsButtonRadio,
    ::testing::Values(RadioCase{"AllRadio", [](TProbeImageButton&, TProbeImageButton&) {}, false, true},
                      RadioCase{"GroupsDiffer",
                                [](TProbeImageButton& A, TProbeImageButton& B) {
                                  A.SetGroup(1);
                                  B.SetGroup(2);
                                },
                                false, true},
                      RadioCase{"ReleasedOneNotRadio",
                                [](TProbeImageButton& A, TProbeImageButton&) { A.SetDownRadio(false); }, false, true},
                      RadioCase{"PressedOneNotRadio",
                                [](TProbeImageButton&, TProbeImageButton& B) { B.SetDownRadio(false); }, true, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(FsButton, DownMovesOnlyWhileAllowed) {
  TProbeImageButton* A = NewImageButton(10, 10, 20, 20);
  // AllowDown is off by default, so both the setter and the click that follows are refused without
  // an error.
  A->SetDown(true);
  EXPECT_FALSE(A->Down());
  W->Click(15, 15);
  EXPECT_FALSE(A->Down());

  // Any mouse button puts an allowed button down; pressing again keeps it so.
  for (TMouseButton Button : {mbLeft, mbRight, mbMiddle}) {
    A->SetAllowDown(true);
    // Lifts the button again before each mouse button is tried; otherwise the state left by the
    // one before would pass the check for it.
    A->SetDown(false);
    W->Click(15, 15, Button);
    EXPECT_TRUE(A->Down()) << "button " << Button;
    W->Click(15, 15, Button);
    EXPECT_TRUE(A->Down()) << "button " << Button;
  }
}

TEST_F(FsButton, SwitchingDownRadioOnReleasesTheDownSiblings) {
  TProbeImageButton* A = NewImageButton(10, 10, 20, 20);
  TProbeImageButton* B = NewImageButton(40, 10, 20, 20);
  for (TProbeImageButton* X : {A, B}) {
    X->SetAllowDown(true);
    // DownRadio is on by default and has to go off first, so that the two siblings can be down at
    // the same time.
    X->SetDownRadio(false);
    X->SetDown(true);
  }
  ASSERT_TRUE(A->Down());
  ASSERT_TRUE(B->Down());
  // The button whose setting changes stays down and the sibling gives way, although the sibling's
  // own DownRadio is still off.
  A->SetDownRadio(true);
  EXPECT_TRUE(A->Down());
  EXPECT_FALSE(B->Down());
}

struct RelayoutCase {
  const char* Name;
  std::function<void(TProbeImageButton&)> Change;
  // A function rather than a value, because the Font case measures text: it is called in the test
  // body, when the backend is installed, and not while the list of cases is being built.
  std::function<TSize()> Expected;
};
void PrintTo(const RelayoutCase& Case, std::ostream* Out) { *Out << Case.Name; }

class FsButtonRelayout : public FsButton, public ::testing::WithParamInterface<RelayoutCase> {};

// AutoSize on, Align alNone, picture 16 x 16 left of a 40 x 13 caption.
TEST_P(FsButtonRelayout, ResizesToTheNewContent) {
  TProbeImageButton* B = NewImageButton(10, 10, 5, 5);
  UseFont40(B);
  Load(B->Picture(), 16, 16, clRed);
  B->SetCaption(Caption40);
  B->SetLayout(blPictureLeft);
  // Turned on last, with picture, caption and layout in place. The 5 x 5 button then jumps to 16 +
  // 4 + 40 = 60 by 16, and the assertion below makes sure each change starts from that size.
  B->SetAutoSize(true);
  ASSERT_EQ(B->BoundsRect(), Rect(10, 10, 70, 26));
  GetParam().Change(*B);
  const TSize Expected = GetParam().Expected();
  EXPECT_EQ((TSize{B->Width(), B->Height()}), Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fs, FsButtonRelayout,
    ::testing::Values(RelayoutCase{"Caption", [](TProbeImageButton& B) { B.SetCaption(Caption41); },
                                   [] {
                                     // Only the caption's width has changed: 16 + 4 + 41 = 61.
                                     return TSize{61, 16};
                                   }},
                      RelayoutCase{"Font", [](TProbeImageButton& B) { B.Font()->SetHeight(-20); },
                                   [] {
                                     TFontData Big = Font40();
                                     Big.Height = -20;
                                     const TSize E = draw::TextExtent(Big, Caption40);
                                     // The extent at the larger height is measured and not written
                                     // down, so this case checks the joining of the parts and that
                                     // a change made to the font object itself reaches the button.
                                     return TSize{16 + 4 + E.cx, std::max(16, E.cy)};
                                   }},
                      RelayoutCase{"Layout", [](TProbeImageButton& B) { B.SetLayout(blPictureTop); },
                                   [] {
                                     return TSize{40, 33};
                                   }},
                      RelayoutCase{"Space", [](TProbeImageButton& B) { B.SetSpace(10); },
                                   [] {
                                     return TSize{66, 16};
                                   }},
                      RelayoutCase{"ShowCaption", [](TProbeImageButton& B) { B.SetShowCaption(false); },
                                   [] {
                                     // Hiding the caption drops Space along with it, which leaves
                                     // the bare picture.
                                     return TSize{16, 16};
                                   }},
                      RelayoutCase{"Picture", [](TProbeImageButton& B) { Load(B.Picture(), 24, 20, clRed); },
                                   [] {
                                     // The new picture changes both sides: 24 + 4 + 40 = 68 wide,
                                     // and its 20 is now the taller part.
                                     return TSize{68, 20};
                                   }},
                      RelayoutCase{"NegativeSpace", [](TProbeImageButton& B) { B.SetSpace(-1); },
                                   [] {
                                     // A negative space is refused, so the size stays that of the
                                     // starting layout.
                                     return TSize{60, 16};
                                   }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(FsButton, FollowsTheMouseStateWithItsSize) {
  TProbeImageButton* B = NewImageButton(10, 10, 5, 5);
  Load(B->Picture(), 16, 16, clRed);
  Load(B->MouseOverPicture(), 20, 18, clGreen);
  Load(B->MouseDownPicture(), 24, 22, clBlue);
  B->SetAutoSize(true);
  ASSERT_EQ(B->BoundsRect(), Rect(10, 10, 26, 26));
  // The point (15, 15) lies inside the button at each of its three sizes, so growing or shrinking
  // never moves the pointer off it. The top left corner stays at (10, 10) throughout.
  W->MouseMove(15, 15);
  EXPECT_EQ(B->BoundsRect(), Rect(10, 10, 30, 28));
  W->MouseDown(15, 15);
  EXPECT_EQ(B->BoundsRect(), Rect(10, 10, 34, 32));
  W->MouseUp(15, 15);
  // Released while hovering, so it shrinks to the mouse-over size; the normal size returns only
  // when the pointer leaves.
  EXPECT_EQ(B->BoundsRect(), Rect(10, 10, 30, 28));
  W->MouseMove(150, 80);
  EXPECT_EQ(B->BoundsRect(), Rect(10, 10, 26, 26));
}

TEST_F(FsButton, UnchangedOrRefusedSettingsDoNotRelayOut) {
  TProbeImageButton* B = NewImageButton();
  // Clears the damage left by creating the button. Without it the check below would fail whatever
  // the setters do.
  W->Render();
  B->SetSpace(4);
  B->SetSpace(-1);
  B->SetLayout(blTextInStretchPicture);
  B->SetShowCaption(true);
  B->SetAllowDown(true);  // stored only
  B->SetDownRadio(true);
  // Group is a new value here, yet nothing is repainted, because it has no part in what the button
  // shows.
  B->SetGroup(3);
  EXPECT_TRUE(Untouched());
  EXPECT_EQ(B->Space(), 4);
  EXPECT_EQ(B->Group(), 3);
  // The counterpart to the checks above: a real change of layout does mark the window, so
  // Untouched is shown to be able to fail.
  B->SetLayout(blPictureLeft);
  EXPECT_FALSE(Untouched());
}

TEST_F(FsButton, AStatePictureRelaysOutOnlyWhileItShows) {
  TProbeImageButton* B = NewImageButton(10, 10, 5, 5);
  Load(B->Picture(), 16, 16, clRed);
  B->SetAutoSize(true);
  W->Render();
  // The picture is stored but the size stays 16 x 16. It takes effect when the pointer arrives, as
  // the move below shows.
  Load(B->MouseOverPicture(), 20, 18, clGreen);  // the mouse is elsewhere
  EXPECT_TRUE(Untouched());
  EXPECT_EQ(B->BoundsRect(), Rect(10, 10, 26, 26));

  W->MouseMove(15, 15);
  EXPECT_EQ(B->BoundsRect(), Rect(10, 10, 30, 28));
  Load(B->MouseOverPicture(), 22, 19, clGreen);  // shown now: at once
  EXPECT_EQ(B->BoundsRect(), Rect(10, 10, 32, 29));
  // The normal picture does not show while hovering.
  W->Render();
  // The larger normal picture is kept for later, and the button goes on showing the mouse-over one
  // without a repaint.
  Load(B->Picture(), 18, 18, clRed);
  EXPECT_TRUE(Untouched());
}

TEST_F(FsButton, WritingAPicturePropertyCopiesIntoTheOwnedPicture) {
  TProbeImageButton* B = NewImageButton();
  // The pointer is kept to prove that the setter fills the existing object and does not replace
  // it, so others may hold on to it while the button lives.
  TFsPicture* Owned = B->MouseOverPicture();
  TFsPicture Source;
  Source.Assign(Solid(4, 3, clGreen).get());
  Source.SetTransparentColor(clNavy);
  B->SetMouseOverPicture(&Source);
  EXPECT_EQ(B->MouseOverPicture(), Owned);
  EXPECT_EQ(Owned->Width(), 4);
  EXPECT_EQ(Owned->TransparentColor(), clNavy);
  // Null empties the owned picture instead of removing it, so the getter still returns a usable
  // object, of width 0.
  B->SetMouseOverPicture(nullptr);
  EXPECT_EQ(B->MouseOverPicture(), Owned);
  EXPECT_EQ(Owned->Width(), 0);
}

TEST_F(FsButton, MeasuringACaptionNeedsAParentWindow) {
  // The form is only the owner here, which settles who frees the button. With no parent set there
  // is no window to measure text with.
  auto* B = new TProbeImageButton(F);
  // Turning AutoSize on passes while the caption is empty, since there is no text to measure; the
  // error comes with the first caption.
  B->SetAutoSize(true);
  EXPECT_THROW(B->SetCaption(Caption40), EInvalidOperation);
}

TEST_F(FsButton, TheAbstractButtonCannotSizeOrPaint) {
  auto* B = new TFsCustomButton(F);
  B->SetBounds(10, 10, 20, 20);
  B->SetParent(F);
  // Auto-sizing asks for the picture's size, which the base class leaves to its descendants.
  // TProbeButton shows the overrides a usable button needs.
  EXPECT_THROW(B->SetAutoSize(true), EAbstractError);
  TPixelBuffer Target;
  Target.Width = Target.Height = 4;
  Target.Pixels.assign(16, 0);
  // The context draws into Target's pixels. Target is declared first, so it outlives the context
  // when both go at the end of the test.
  const draw::TContextHolder DC(draw::CreateBufferContext(Target));
  // The context travels in the message's first parameter, so the button paints straight into the 4
  // x 4 buffer and the exception comes back to this call instead of passing through a window's
  // render.
  EXPECT_THROW(B->Perform(WM_PAINT, reinterpret_cast<std::uintptr_t>(DC.get()), 0), EAbstractError);
}

}  // namespace
