// Pictures on scaled surfaces: a graphic with drawings at higher resolutions
// keeps its size, shows the drawing made for the surface's scale pixel for
// pixel, composes a scale it has no drawing for from the next denser one
// (shrunk, averaging) rather than stretching a less dense one, and shows
// its own image on a plain surface; a form definition gives a picture the
// drawings the resolver keeps under 1.25x/ to 2x/.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/forms/application.h"
#include "platform/definitions/reader.h"
#include "platform/forms/forms.h"
#include "platform/controls/extctrls.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/pictures.h"
#include "platform/headless/backend.h"
#include "platform/drawing/scale.h"
#include "platform/png/pngimage.h"
#include "png_samples.h"

namespace {

constexpr std::uint32_t White = 0xFFFFFFFFu;

std::uint32_t Opaque(int R, int G, int B) {
  return 0xFF000000u | static_cast<std::uint32_t>(R) << 16 | static_cast<std::uint32_t>(G) << 8 |
         static_cast<std::uint32_t>(B);
}

// An opaque PNG whose pixel (X, Y) has the colour Colour(X, Y).
Bytes Png(int Width, int Height, const std::function<std::uint32_t(int, int)>& Colour) {
  Bytes Samples;
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      const std::uint32_t C = Colour(X, Y);
      Samples.insert(Samples.end(), {static_cast<std::uint8_t>(C >> 16), static_cast<std::uint8_t>(C >> 8),
                                     static_cast<std::uint8_t>(C), 255});
    }
  return EncodePng(Width, Height, Samples);
}

// The picture at 1x: two by two of one colour. At 2x: four by four, every
// pixel different, so a pixel-doubled 1x image can never pass for it.
const std::uint32_t Plain = Opaque(10, 20, 30);
std::uint32_t DenseColour(int X, int Y) { return Opaque(40 * X + 20, 40 * Y + 20, 200); }
Bytes PlainPng() {
  return Png(2, 2, [](int, int) { return Plain; });
}
Bytes DensePng() { return Png(4, 4, DenseColour); }

// A white surface of Width x Height units at Scale, with Paint run on it.
TPixelBuffer Surface(double Scale, int Width, int Height, const std::function<void(TCanvas&)>& Paint) {
  TPixelBuffer Buffer;
  Buffer.Width = draw::ToDevice(Width, Scale);
  Buffer.Height = draw::ToDevice(Height, Scale);
  Buffer.Pixels.assign(static_cast<size_t>(Buffer.Width) * Buffer.Height, White);
  {
    const draw::TContextHolder DC(draw::CreateBufferContext(Buffer, Scale));
    TCanvas Canvas;
    Canvas.SetHandle(DC.get());
    Paint(Canvas);
    Canvas.SetHandle(nullptr);
  }
  return Buffer;
}

TEST(DeviceScale, IsTheBuffersPixelsToAUnitAndSurvivesAClip) {
  for (double Scale : {1.0, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(Scale);
    TPixelBuffer Buffer;
    Buffer.Width = Buffer.Height = draw::ToDevice(4, Scale);
    const draw::TContextHolder DC(draw::CreateBufferContext(Buffer, Scale));
    EXPECT_DOUBLE_EQ(draw::DeviceScale(DC.get()), Scale);
    draw::PushClip(DC.get(), Rect(1, 1, 3, 3), Point(1, 1));
    EXPECT_DOUBLE_EQ(draw::DeviceScale(DC.get()), Scale);
    draw::PopClip(DC.get());
  }
}

TEST(DenseDrawing, KeepsTheSizeAndShowsPixelForPixelAtScaleTwo) {
  TPngImage Image;
  Image.LoadFromMemory(PlainPng());
  Image.SetDenseDrawing(2, DensePng());
  EXPECT_TRUE(Image.HasDenseDrawing());
  EXPECT_EQ(Image.Width(), 2);
  EXPECT_EQ(Image.Height(), 2);

  const TPixelBuffer One = Surface(1, 4, 4, [&](TCanvas& C) { C.Draw(1, 1, &Image); });
  for (int Y = 1; Y < 3; ++Y)
    for (int X = 1; X < 3; ++X) EXPECT_EQ(One.At(X, Y), Plain) << X << "," << Y;
  EXPECT_EQ(One.At(0, 0), White);

  const TPixelBuffer Two = Surface(2, 4, 4, [&](TCanvas& C) { C.Draw(1, 1, &Image); });
  for (int Y = 0; Y < 4; ++Y)
    for (int X = 0; X < 4; ++X) EXPECT_EQ(Two.At(2 + X, 2 + Y), DenseColour(X, Y)) << X << "," << Y;
  EXPECT_EQ(Two.At(1, 1), White) << "the picture stays in its rectangle of units";
  EXPECT_EQ(Two.At(6, 6), White);
}

TEST(DenseDrawing, StretchedAtScaleTwoScalesTheDenseDrawing) {
  TPngImage Image;
  Image.LoadFromMemory(PlainPng());
  Image.SetDenseDrawing(2, DensePng());
  // Four units square at scale 2: eight device pixels, each dense pixel twice.
  const TPixelBuffer Two = Surface(2, 4, 4, [&](TCanvas& C) { C.StretchDraw(Rect(0, 0, 4, 4), &Image); });
  for (int Y = 0; Y < 8; ++Y)
    for (int X = 0; X < 8; ++X) EXPECT_EQ(Two.At(X, Y), DenseColour(X / 2, Y / 2)) << X << "," << Y;
}

TEST(DenseDrawing, ScaledCopiesFollowTheSurfacesDensity) {
  // One black and one white pixel stretched over four units: at scale 1 two
  // device pixels each, at scale 2 four each, drawn in turn by one graphic.
  TPngImage Image;
  Image.LoadFromMemory(Png(2, 1, [](int X, int) { return X == 0 ? Opaque(0, 0, 0) : White; }));
  for (int Scale : {1, 2, 1}) {
    SCOPED_TRACE(Scale);
    const TPixelBuffer Out = Surface(Scale, 4, 1, [&](TCanvas& C) { C.StretchDraw(Rect(0, 0, 4, 1), &Image); });
    for (int X = 0; X < 4 * Scale; ++X) EXPECT_EQ(Out.At(X, 0), X < 2 * Scale ? Opaque(0, 0, 0) : White) << X;
  }
}

TEST(DenseDrawing, CopiesShareItAndANewImageDropsIt) {
  TPicture Original;
  Original.LoadFromMemory(PlainPng());
  Original.LoadDenseFromMemory(2, DensePng());
  TPicture Copy;
  Copy.Assign(&Original);
  ASSERT_TRUE(Copy.Graphic()->HasDenseDrawing());
  const TPixelBuffer Two = Surface(2, 2, 2, [&](TCanvas& C) { C.Draw(0, 0, Copy.Graphic()); });
  EXPECT_EQ(Two.At(3, 3), DenseColour(3, 3));

  Copy.Graphic()->LoadFromMemory(PlainPng());
  EXPECT_FALSE(Copy.Graphic()->HasDenseDrawing());
  EXPECT_TRUE(Original.Graphic()->HasDenseDrawing());
  const TPixelBuffer Again = Surface(2, 2, 2, [&](TCanvas& C) { C.Draw(0, 0, Copy.Graphic()); });
  EXPECT_EQ(Again.At(3, 3), Plain);
}

TEST(DenseDrawing, RefusesWhatIsNoPictureAndAPictureWithoutAnImage) {
  TPngImage Image;
  Image.LoadFromMemory(PlainPng());
  EXPECT_THROW(Image.SetDenseDrawing(2, Bytes{1, 2, 3, 4, 5, 6, 7, 8}), EInvalidGraphic);
  EXPECT_THROW(Image.SetDenseDrawing(1, DensePng()), EInvalidGraphic);
  EXPECT_THROW(Image.SetDenseDrawing(0.5, DensePng()), EInvalidGraphic);
  EXPECT_FALSE(Image.HasDenseDrawing());
  TPicture Empty;
  EXPECT_THROW(Empty.LoadDenseFromMemory(2, DensePng()), EInvalidGraphic);
}

TEST(DenseDrawing, ABodyThatDoesNotDecodeLeavesThePictureItsOwnImage) {
  Bytes Broken = DensePng();
  Broken.resize(40);  // the signature and the header survive, the data does not
  TPngImage Image;
  Image.LoadFromMemory(PlainPng());
  Image.SetDenseDrawing(2, Broken);
  const TPixelBuffer Two = Surface(2, 2, 2, [&](TCanvas& C) { C.Draw(0, 0, &Image); });
  for (int Y = 0; Y < 4; ++Y)
    for (int X = 0; X < 4; ++X) EXPECT_EQ(Two.At(X, Y), Plain) << X << "," << Y;
}

TEST(DenseDrawing, AColourKeyedBitmapKeysItsDenseDrawingToo) {
  // The bitmap is red; its dense drawing green with a purple top-left
  // quarter, which the key leaves out so the white beneath shows.
  const std::uint32_t Purple = Opaque(128, 0, 128);
  TBitmap Bitmap;
  Bitmap.SetSize(2, 2);
  for (int Y = 0; Y < 2; ++Y)
    for (int X = 0; X < 2; ++X) Bitmap.SetPixel(X, Y, clRed);
  Bitmap.SetDenseDrawing(2, Png(4, 4, [&](int X, int Y) { return X < 2 && Y < 2 ? Purple : Opaque(0, 255, 0); }));
  Bitmap.SetTransparentColor(clPurple);
  Bitmap.SetTransparent(true);
  const TPixelBuffer Two = Surface(2, 2, 2, [&](TCanvas& C) { C.Draw(0, 0, &Bitmap); });
  for (int Y = 0; Y < 4; ++Y)
    for (int X = 0; X < 4; ++X) EXPECT_EQ(Two.At(X, Y), X < 2 && Y < 2 ? White : Opaque(0, 255, 0)) << X << "," << Y;
  const TPixelBuffer One = Surface(1, 2, 2, [&](TCanvas& C) { C.Draw(0, 0, &Bitmap); });
  EXPECT_EQ(One.At(0, 0), Opaque(255, 0, 0));
}

// A picture of four units square in one colour for its own image, one for
// its drawing at 1.5 and one for its drawing at 2, each drawing uniform, so
// that which one a surface shows reads off any pixel whatever the scaling.
const std::uint32_t AtOneAndAHalf = Opaque(200, 60, 0);
const std::uint32_t AtTwo = Opaque(0, 120, 200);
TPngImage& ThreeDrawings(TPngImage& Image) {
  Image.LoadFromMemory(Png(4, 4, [](int, int) { return Plain; }));
  Image.SetDenseDrawing(2, Png(8, 8, [](int, int) { return AtTwo; }));
  Image.SetDenseDrawing(1.5, Png(6, 6, [](int, int) { return AtOneAndAHalf; }));
  return Image;
}

TEST(DenseDrawing, EachScaleShowsTheLeastDenseDrawingThatIsDenseEnough) {
  TPngImage Image;
  ThreeDrawings(Image);
  EXPECT_TRUE(Image.HasDenseDrawing(1.5));
  EXPECT_TRUE(Image.HasDenseDrawing(2));
  EXPECT_FALSE(Image.HasDenseDrawing(1.25));
  const struct {
    double Scale;
    std::uint32_t Shown;
  } Cases[] = {
      {0.75, Plain},
      {1.0, Plain},
      {1.25, AtOneAndAHalf},
      {1.5, AtOneAndAHalf},
      {144 / 96.0, AtOneAndAHalf},
      {1.75, AtTwo},
      {2.0, AtTwo},
      {3.0, AtTwo},  // above the densest drawing, the densest
      {110 / 96.0, AtOneAndAHalf},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Scale);
    const TPixelBuffer Out = Surface(C.Scale, 6, 6, [&](TCanvas& Canvas) { Canvas.Draw(1, 1, &Image); });
    const TRect Picture = draw::ToDevice(Rect(1, 1, 5, 5), C.Scale);
    int Wrong = 0;
    for (int Y = 0; Y < Out.Height; ++Y)
      for (int X = 0; X < Out.Width; ++X)
        Wrong += Out.At(X, Y) !=
                 (X >= Picture.Left && X < Picture.Right && Y >= Picture.Top && Y < Picture.Bottom ? C.Shown : White);
    EXPECT_EQ(Wrong, 0);
  }
}

TEST(DenseDrawing, AScaleWithoutADrawingIsComposedFromTheNextDenserOneByAveraging) {
  // Black and white columns one pixel wide at 2; at 1.75 each pixel covers
  // parts of two columns. Picked pixel by pixel, the result would hold only
  // black and white; averaged, most pixels are grey, and the whole is as
  // light as the drawing.
  TPngImage Image;
  Image.LoadFromMemory(Png(4, 4, [](int, int) { return Opaque(255, 0, 0); }));
  Image.SetDenseDrawing(2, Png(8, 8, [](int X, int) { return X % 2 ? White : Opaque(0, 0, 0); }));
  const TPixelBuffer Out = Surface(1.75, 4, 4, [&](TCanvas& Canvas) { Canvas.Draw(0, 0, &Image); });
  ASSERT_EQ(Out.Width, 7);
  int Grey = 0;
  long long Light = 0;
  for (int Y = 0; Y < 7; ++Y)
    for (int X = 0; X < 7; ++X) {
      const std::uint32_t P = Out.At(X, Y);
      const int R = (P >> 16) & 0xFF, G = (P >> 8) & 0xFF, B = P & 0xFF;
      EXPECT_TRUE(R == G && G == B) << "no red of the plain image at " << X << "," << Y;
      Grey += R > 40 && R < 215;
      Light += R;
    }
  EXPECT_GE(Grey, 7 * 7 / 2);
  EXPECT_NEAR(static_cast<double>(Light) / (7 * 7), 127.5, 20);
}

TEST(DenseDrawing, ADrawingThatDoesNotDecodeGivesWayToTheOthers) {
  Bytes Broken = Png(8, 8, [](int, int) { return AtTwo; });
  Broken.resize(40);
  TPngImage Image;
  ThreeDrawings(Image);
  Image.SetDenseDrawing(2, Broken);  // replaces the good one
  const TPixelBuffer Two = Surface(2, 4, 4, [&](TCanvas& C) { C.Draw(0, 0, &Image); });
  EXPECT_EQ(Two.At(3, 3), AtOneAndAHalf);
}

TEST(DenseDrawing, AFormDefinitionTakesTheResolversDrawingsOfEveryScale) {
  headless::Install();
  TApplication* App = new TApplication();
  std::map<std::string, Bytes> Files = {{"p.png", PlainPng()},
                                        {"2x/p.png", DensePng()},
                                        {"1.5x/p.png", Png(3, 3, [](int, int) { return AtOneAndAHalf; })},
                                        {"q.png", PlainPng()}};
  const TResourceResolver Resolve = [&](std::string_view Name) -> std::span<const std::uint8_t> {
    const auto Found = Files.find(std::string(Name));
    return Found == Files.end() ? std::span<const std::uint8_t>() : std::span<const std::uint8_t>(Found->second);
  };
  TForm* Form = new TForm(App);
  ReadComponentDefinition(Form,
                          "object Form: TForm\n"
                          "  object withTwin: TImage\n    Picture.Data = resource('p.png')\n  end\n"
                          "  object alone: TImage\n    Picture.Data = resource('q.png')\n  end\n"
                          "end\n",
                          Resolve);
  auto* WithTwin = dynamic_cast<TImage*>(Form->FindComponent(u"withTwin"));
  auto* Alone = dynamic_cast<TImage*>(Form->FindComponent(u"alone"));
  ASSERT_TRUE(WithTwin && Alone);
  EXPECT_TRUE(WithTwin->Picture()->Graphic()->HasDenseDrawing(2));
  EXPECT_TRUE(WithTwin->Picture()->Graphic()->HasDenseDrawing(1.5));
  EXPECT_FALSE(WithTwin->Picture()->Graphic()->HasDenseDrawing(1.25));
  EXPECT_EQ(WithTwin->Picture()->Width(), 2);
  EXPECT_FALSE(Alone->Picture()->Graphic()->HasDenseDrawing());
  TComponent::Free(App);
}

}  // namespace
