// The pictures built into the program: each one the window asks for is there,
// arrives byte for byte as a well-formed PNG (every chunk's checksum holds),
// has the size and colour type its control expects, and decodes into the look
// the window is designed around.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/resources.h"
#include "platform/png/pngimage.h"
#include "png_samples.h"

namespace {

constexpr int ColourTypeRgb = 2;
constexpr int ColourTypeRgba = 6;

struct TExpected {
  std::string_view Name;
  std::uint32_t Width;
  std::uint32_t Height;
  int ColourType;
};

constexpr TExpected Expected[] = {
    {"bar.png", 1000, 40, ColourTypeRgb},
    {"query-normal.png", 60, 20, ColourTypeRgba},
    {"query-hover.png", 60, 20, ColourTypeRgba},
    {"minimize-normal.png", 28, 31, ColourTypeRgba},
    {"minimize-hover.png", 28, 31, ColourTypeRgba},
    {"minimize-down.png", 28, 31, ColourTypeRgba},
    {"maximize-normal.png", 28, 31, ColourTypeRgba},
    {"maximize-hover.png", 28, 31, ColourTypeRgba},
    {"maximize-down.png", 28, 31, ColourTypeRgba},
    {"restore-normal.png", 28, 31, ColourTypeRgba},
    {"restore-hover.png", 28, 31, ColourTypeRgba},
    {"restore-down.png", 28, 31, ColourTypeRgba},
    {"close-normal.png", 28, 31, ColourTypeRgba},
    {"close-hover.png", 28, 31, ColourTypeRgba},
    {"close-down.png", 28, 31, ColourTypeRgba},
    {"logo.png", 62, 21, ColourTypeRgba},
    {"icons/torvane-16.png", 16, 16, ColourTypeRgba},
    {"icons/torvane-24.png", 24, 24, ColourTypeRgba},
    {"icons/torvane-32.png", 32, 32, ColourTypeRgba},
    {"icons/torvane-48.png", 48, 48, ColourTypeRgba},
    {"icons/torvane-64.png", 64, 64, ColourTypeRgba},
    {"icons/torvane-72.png", 72, 72, ColourTypeRgba},
    {"icons/torvane-96.png", 96, 96, ColourTypeRgba},
    {"icons/torvane-128.png", 128, 128, ColourTypeRgba},
    {"icons/torvane-256.png", 256, 256, ColourTypeRgba},
};

// The window's pictures (not the icon sizes) come in a second set for screens
// at a scale of 2, under the same names below 2x/.
bool IsWindowPicture(const TExpected& Picture) { return !Picture.Name.starts_with("icons/"); }

std::string DoubleDensityName(std::string_view Name) { return "2x/" + std::string(Name); }

struct TPngHeader {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  int BitDepth = 0;
  int ColourType = 0;
  int Interlace = 0;
};

// Walks the whole chunk list: a file cut short or altered in embedding fails
// here even where its header still reads right.
void ReadPng(std::span<const std::uint8_t> Bytes, TPngHeader& Header) {
  using namespace png_samples;
  const TPngChunks File = ReadPngChunks(Bytes);
  ASSERT_TRUE(File.Signed) << "no PNG signature";
  ASSERT_TRUE(File.Complete) << "chunk list runs past the end at byte " << File.End;
  const TPngChunk& First = File.Chunks.front();
  ASSERT_EQ(First.Type, "IHDR") << "the first chunk must be the header";
  ASSERT_EQ(First.Data.size(), 13u);
  Header.Width = GetU32(First.Data, 0);
  Header.Height = GetU32(First.Data, 4);
  Header.BitDepth = First.Data[8];
  Header.ColourType = First.Data[9];
  Header.Interlace = First.Data[12];
  bool SawData = false;
  for (const TPngChunk& Chunk : File.Chunks) {
    EXPECT_TRUE(Chunk.CrcHolds()) << "bad checksum on " << Chunk.Type;
    SawData = SawData || Chunk.Type == "IDAT";
  }
  EXPECT_TRUE(SawData) << "no image data";
  EXPECT_EQ(File.End, Bytes.size()) << "bytes after the end chunk";
}

TEST(Resources, EveryPictureIsAWellFormedPngOfItsSizeAndKind) {
  for (const TExpected& Picture : Expected) {
    SCOPED_TRACE(std::string(Picture.Name));
    const std::span<const std::uint8_t> Bytes = FindResource(Picture.Name);
    ASSERT_FALSE(Bytes.empty()) << "not built in";
    TPngHeader Header;
    ReadPng(Bytes, Header);
    EXPECT_EQ(Header.Width, Picture.Width);
    EXPECT_EQ(Header.Height, Picture.Height);
    EXPECT_EQ(Header.BitDepth, 8);
    EXPECT_EQ(Header.ColourType, Picture.ColourType);
    EXPECT_EQ(Header.Interlace, 0);
  }
}

TEST(Resources, EveryWindowPictureHasAWellFormedDoubleSizeTwin) {
  for (const TExpected& Picture : Expected) {
    if (!IsWindowPicture(Picture)) continue;
    const std::string Name = DoubleDensityName(Picture.Name);
    SCOPED_TRACE(Name);
    const std::span<const std::uint8_t> Bytes = FindResource(Name);
    ASSERT_FALSE(Bytes.empty()) << "not built in";
    TPngHeader Header;
    ReadPng(Bytes, Header);
    EXPECT_EQ(Header.Width, 2 * Picture.Width);
    EXPECT_EQ(Header.Height, 2 * Picture.Height);
    EXPECT_EQ(Header.BitDepth, 8);
    EXPECT_EQ(Header.ColourType, Picture.ColourType);
    EXPECT_EQ(Header.Interlace, 0);
  }
}

TEST(Resources, NamesAreSortedUniqueAndEachOneIsFound) {
  const std::vector<std::string_view> Names = ResourceNames();
  EXPECT_TRUE(std::is_sorted(Names.begin(), Names.end()));
  EXPECT_EQ(std::adjacent_find(Names.begin(), Names.end()), Names.end()) << "a name appears twice";
  for (std::string_view Name : Names) EXPECT_FALSE(FindResource(Name).empty()) << Name;
  for (const TExpected& Picture : Expected)
    EXPECT_NE(std::find(Names.begin(), Names.end(), Picture.Name), Names.end()) << Picture.Name << " not listed";
}

TEST(Resources, DistinctNamesGiveDistinctBytes) {
  // A table that pointed two names at one array would still pass the header
  // checks whenever the sizes agree, as all the caption pictures' do.
  for (std::size_t I = 0; I < std::size(Expected); ++I)
    for (std::size_t J = I + 1; J < std::size(Expected); ++J) {
      const auto A = FindResource(Expected[I].Name);
      const auto B = FindResource(Expected[J].Name);
      EXPECT_FALSE(std::equal(A.begin(), A.end(), B.begin(), B.end()))
          << Expected[I].Name << " and " << Expected[J].Name << " hold the same bytes";
    }
}

// A decoded pixel with its colour taken back out of premultiplied form.
struct TStraight {
  int R, G, B, A;
};

TStraight StraightAt(const TPixelBuffer& Image, int X, int Y) {
  const std::uint32_t P = Image.At(X, Y);
  const int A = static_cast<int>(P >> 24);
  const auto Channel = [&](int Shift) {
    const int C = static_cast<int>((P >> Shift) & 0xFF);
    return A == 0 ? 0 : (C * 255 + A / 2) / A;
  };
  return {Channel(16), Channel(8), Channel(0), A};
}

TPixelBuffer Decode(std::string_view Name) {
  TPngImage Png;
  Png.LoadFromMemory(FindResource(Name));
  return Png.Image();
}

// The box around the fully opaque pixels close to a colour, edges inclusive;
// Right < 0 when there are none.
struct TBounds {
  int Left = 0, Top = 0, Right = -1, Bottom = -1;
};

TBounds BoundsOf(const TPixelBuffer& Image, TStraight Want, int Tolerance) {
  TBounds Box{Image.Width, Image.Height, -1, -1};
  for (int Y = 0; Y < Image.Height; ++Y)
    for (int X = 0; X < Image.Width; ++X) {
      const TStraight P = StraightAt(Image, X, Y);
      if (P.A == 255 && std::abs(P.R - Want.R) <= Tolerance && std::abs(P.G - Want.G) <= Tolerance &&
          std::abs(P.B - Want.B) <= Tolerance) {
        Box.Left = std::min(Box.Left, X), Box.Right = std::max(Box.Right, X);
        Box.Top = std::min(Box.Top, Y), Box.Bottom = std::max(Box.Bottom, Y);
      }
    }
  return Box;
}

// Where the pixels close to a colour lie, as the centre of their bounding box;
// (-1, -1) when there are none.
struct TCentre {
  double X = -1, Y = -1;
};

TCentre CentreOf(const TPixelBuffer& Image, TStraight Want, int Tolerance) {
  const TBounds Box = BoundsOf(Image, Want, Tolerance);
  if (Box.Right < 0) return {};
  return {(Box.Left + Box.Right) / 2.0, (Box.Top + Box.Bottom) / 2.0};
}

void ExpectColour(TStraight Got, TStraight Want, int Tolerance) {
  EXPECT_NEAR(Got.R, Want.R, Tolerance);
  EXPECT_NEAR(Got.G, Want.G, Tolerance);
  EXPECT_NEAR(Got.B, Want.B, Tolerance);
  EXPECT_EQ(Got.A, Want.A);
}

TEST(Resources, NoOpaquePixelHoldsTheSeeThroughColour) {
  for (const TExpected& Picture : Expected) {
    const TPixelBuffer Image = Decode(Picture.Name);
    EXPECT_EQ(std::count(Image.Pixels.begin(), Image.Pixels.end(), 0xFF800080u), 0) << Picture.Name;
  }
}

TEST(Resources, BarIsFlatWithAnEdgeLeftRightAndBelow) {
  const TPixelBuffer Bar = Decode("bar.png");
  ASSERT_EQ(Bar.Width, 1000);
  ASSERT_EQ(Bar.Height, 40);
  const struct {
    int X, Y;
    std::uint32_t Want;
  } Points[] = {{0, 0, 0xFF009CCD},    {0, 20, 0xFF009CCD}, {999, 0, 0xFF009CCD}, {999, 39, 0xFF009CCD},
                {500, 39, 0xFF009CCD}, {1, 0, 0xFF00A6DA},  {500, 0, 0xFF00A6DA}, {500, 20, 0xFF00A6DA},
                {998, 38, 0xFF00A6DA}, {1, 38, 0xFF00A6DA}};
  for (const auto& Point : Points) EXPECT_EQ(Bar.At(Point.X, Point.Y), Point.Want) << Point.X << "," << Point.Y;
}

TEST(Resources, CaptionButtonsShowAWhiteSymbolOverAWashThatFadesDownwards) {
  const TStraight Cyan{67, 244, 255, 153}, Blue{0, 118, 213, 179}, Red{251, 128, 129, 255};
  const struct {
    const char* Name;
    bool Washed;
    TStraight Top;
  } Cases[] = {
      {"minimize-normal.png", false, {}}, {"minimize-hover.png", true, Cyan}, {"minimize-down.png", true, Blue},
      {"maximize-normal.png", false, {}}, {"maximize-hover.png", true, Cyan}, {"maximize-down.png", true, Blue},
      {"restore-normal.png", false, {}},  {"restore-hover.png", true, Cyan},  {"restore-down.png", true, Blue},
      {"close-normal.png", false, {}},    {"close-hover.png", true, Red},     {"close-down.png", true, Blue},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TPixelBuffer Image = Decode(Case.Name);
    ASSERT_EQ(Image.Width, 28);
    ASSERT_EQ(Image.Height, 31);
    // Column 0 is clear of the symbol, so it shows the ground alone.
    for (int Y = 0; Y < 31; ++Y) {
      const TStraight P = StraightAt(Image, 0, Y);
      if (!Case.Washed || Y >= 29) {
        EXPECT_EQ(P.A, 0) << "row " << Y;
      } else if (Y < 4) {
        EXPECT_EQ(P.A, Case.Top.A) << "row " << Y;
        if (Y == 0) ExpectColour(P, Case.Top, 1);
      } else {
        EXPECT_LT(P.A, StraightAt(Image, 0, Y - 1).A) << "row " << Y;
        EXPECT_GT(P.A, 0) << "row " << Y;
      }
    }
    const TCentre White = CentreOf(Image, {255, 255, 255, 255}, 0);
    EXPECT_NEAR(White.X, 14, 1.5);
    EXPECT_NEAR(White.Y, 16, 1.5);
  }
  // The close button's red turns towards pink-violet lower down.
  const TPixelBuffer Close = Decode("close-hover.png");
  EXPECT_GT(StraightAt(Close, 0, 20).B, StraightAt(Close, 0, 0).B + 30);
}

TEST(Resources, QueryButtonIsAPillWithItsWordInTheMiddle) {
  for (const auto& [Name, Fill] : {std::pair{"query-normal.png", TStraight{213, 234, 255, 255}},
                                   std::pair{"query-hover.png", TStraight{255, 255, 255, 255}}}) {
    SCOPED_TRACE(Name);
    const TPixelBuffer Image = Decode(Name);
    ASSERT_EQ(Image.Width, 60);
    ASSERT_EQ(Image.Height, 20);
    for (const auto& [X, Y] : {std::pair{0, 0}, std::pair{59, 0}, std::pair{0, 19}, std::pair{59, 19}})
      EXPECT_EQ(StraightAt(Image, X, Y).A, 0) << "corner " << X << "," << Y;
    ExpectColour(StraightAt(Image, 4, 10), Fill, 0);
    ExpectColour(StraightAt(Image, 55, 10), Fill, 0);
    const TCentre Word = CentreOf(Image, {0, 0, 153, 255}, 40);
    EXPECT_NEAR(Word.X, 30, 2);
    EXPECT_NEAR(Word.Y, 10, 2);
  }
}

TEST(Resources, LogoIsWhiteLetteringOnATransparentGround) {
  const TPixelBuffer Logo = Decode("logo.png");
  for (const auto& [X, Y] : {std::pair{0, 0}, std::pair{61, 0}, std::pair{0, 20}, std::pair{61, 20}})
    EXPECT_EQ(StraightAt(Logo, X, Y).A, 0) << "corner " << X << "," << Y;
  const TCentre Lettering = CentreOf(Logo, {255, 255, 255, 255}, 0);
  EXPECT_NEAR(Lettering.X, 31, 3);
  EXPECT_NEAR(Lettering.Y, 10, 3);
}

// The premultiplied channels of a picture as numbers, alpha first.
struct TSamples {
  int Width = 0, Height = 0;
  std::vector<std::array<double, 4>> Values;
  std::array<double, 4>& At(int X, int Y) { return Values[static_cast<std::size_t>(Y) * Width + X]; }
  const std::array<double, 4>& At(int X, int Y) const { return Values[static_cast<std::size_t>(Y) * Width + X]; }
};

// Each Factor x Factor block of a picture averaged into one sample; with
// premultiplied samples that is how the block looks from further away.
TSamples Shrink(const TPixelBuffer& Image, int Factor) {
  TSamples Out{Image.Width / Factor, Image.Height / Factor, {}};
  Out.Values.assign(static_cast<std::size_t>(Out.Width) * Out.Height, {});
  for (int Y = 0; Y < Out.Height * Factor; ++Y)
    for (int X = 0; X < Out.Width * Factor; ++X)
      for (int C = 0; C < 4; ++C)
        Out.At(X / Factor, Y / Factor)[C] += ((Image.At(X, Y) >> (24 - 8 * C)) & 0xFF) / double(Factor * Factor);
  return Out;
}

// Each sample averaged with its neighbours within one pixel (those inside the
// picture), so that an edge that falls half a pixel to the side still counts
// as in place.
TSamples Soften(const TSamples& In) {
  TSamples Out = In;
  for (int Y = 0; Y < In.Height; ++Y)
    for (int X = 0; X < In.Width; ++X) {
      std::array<double, 4> Sum{};
      int Count = 0;
      for (int Ny = std::max(0, Y - 1); Ny <= std::min(In.Height - 1, Y + 1); ++Ny)
        for (int Nx = std::max(0, X - 1); Nx <= std::min(In.Width - 1, X + 1); ++Nx, ++Count)
          for (int C = 0; C < 4; ++C) Sum[C] += In.At(Nx, Ny)[C];
      for (int C = 0; C < 4; ++C) Out.At(X, Y)[C] = Sum[C] / Count;
    }
  return Out;
}

// The pictures with lettering, the colour its strokes are drawn in, and how
// far from that colour a pixel still counts as part of a stroke.
struct TLettering {
  std::string_view Name;
  TStraight Ink;
  double Reach;
};

constexpr TLettering Letterings[] = {
    {"query-normal.png", {0, 0, 153, 255}, 160},
    {"query-hover.png", {0, 0, 153, 255}, 160},
    {"logo.png", {255, 255, 255, 255}, 160},
};

// How much ink a picture holds, with its centre and its bounding box: each
// opaque pixel weighs how close its colour comes to the ink, from 1 in the
// ink's colour to 0 at Reach or further.
struct TInk {
  double Amount = 0, X = 0, Y = 0;
  TBounds Box{1 << 30, 1 << 30, -1, -1};
};

TInk InkOf(const TSamples& Image, const TLettering& Lettering) {
  TInk Ink;
  for (int Y = 0; Y < Image.Height; ++Y)
    for (int X = 0; X < Image.Width; ++X) {
      const std::array<double, 4>& P = Image.At(X, Y);
      if (P[0] < 254) continue;
      double Distance = 0;
      const int Want[3] = {Lettering.Ink.R, Lettering.Ink.G, Lettering.Ink.B};
      for (int C = 0; C < 3; ++C) Distance = std::max(Distance, std::abs(P[C + 1] * 255 / P[0] - Want[C]));
      const double Weight = std::max(0.0, 1 - Distance / Lettering.Reach);
      if (Weight == 0) continue;
      Ink.Amount += Weight, Ink.X += Weight * (X + 0.5), Ink.Y += Weight * (Y + 0.5);
      if (Weight >= 0.5) {
        Ink.Box.Left = std::min(Ink.Box.Left, X), Ink.Box.Right = std::max(Ink.Box.Right, X);
        Ink.Box.Top = std::min(Ink.Box.Top, Y), Ink.Box.Bottom = std::max(Ink.Box.Bottom, Y);
      }
    }
  if (Ink.Amount > 0) Ink.X /= Ink.Amount, Ink.Y /= Ink.Amount;
  return Ink;
}

TEST(Resources, DoubleSizePicturesShrunkByHalfLookLikeTheirSingleSizeTwins) {
  // Shapes on whole units come out the same at both sizes. Text is drawn afresh
  // on the finer grid, where its strokes are hinted to other pixels, so the
  // lettering is held to its amount of ink and where that lies, and the rest of
  // the picture to its pixels. A part missing, moved by a pixel or in another
  // colour fails.
  for (const TExpected& Picture : Expected) {
    if (!IsWindowPicture(Picture)) continue;
    SCOPED_TRACE(std::string(Picture.Name));
    const TPixelBuffer Single = Decode(Picture.Name);
    const TPixelBuffer Double = Decode(DoubleDensityName(Picture.Name));
    ASSERT_EQ(Double.Width, 2 * Single.Width);
    ASSERT_EQ(Double.Height, 2 * Single.Height);
    const TSamples Want = Shrink(Single, 1);
    const TSamples Got = Shrink(Double, 2);

    TBounds Text;  // none unless the picture has lettering
    for (const TLettering& Lettering : Letterings) {
      if (Lettering.Name != Picture.Name) continue;
      const TInk Coarse = InkOf(Want, Lettering);
      const TInk Fine = InkOf(Got, Lettering);
      ASSERT_GT(Coarse.Amount, 0) << "no lettering";
      // Hinting on the coarse grid widens strokes to whole pixels. It works
      // on the vertical only, and each size rounds the text's place to its
      // own rows of device pixels, so the height may move further than the
      // width.
      EXPECT_NEAR(Fine.Amount / Coarse.Amount, 1, 0.2) << "amount of ink";
      EXPECT_NEAR(Fine.X, Coarse.X, 0.5) << "centre of the ink";
      EXPECT_NEAR(Fine.Y, Coarse.Y, 1) << "centre of the ink";
      EXPECT_NEAR(Fine.Box.Left, Coarse.Box.Left, 1);
      EXPECT_NEAR(Fine.Box.Top, Coarse.Box.Top, 1);
      EXPECT_NEAR(Fine.Box.Right, Coarse.Box.Right, 1);
      EXPECT_NEAR(Fine.Box.Bottom, Coarse.Box.Bottom, 1);
      Text = Coarse.Box;
    }

    // Around the lettering, its antialiasing and shadow reach two pixels out.
    const auto InText = [&](int X, int Y) {
      return X >= Text.Left - 2 && X <= Text.Right + 2 && Y >= Text.Top - 2 && Y <= Text.Bottom + 2;
    };
    const TSamples SoftWant = Soften(Want);
    const TSamples SoftGot = Soften(Got);
    double Largest = 0;
    for (int Y = 0; Y < Want.Height; ++Y)
      for (int X = 0; X < Want.Width; ++X)
        if (!InText(X, Y))
          for (int C = 0; C < 4; ++C) Largest = std::max(Largest, std::abs(SoftGot.At(X, Y)[C] - SoftWant.At(X, Y)[C]));
    EXPECT_LE(Largest, 16) << "largest difference of a softened sample outside the lettering";
  }
}

TEST(Resources, UnknownNamesGiveNothing) {
  for (std::string_view Name :
       {"", "nothing.png", "BAR.png", "bar.png ", "bar", "/bar.png", "assets/bar.png", "torvane-16.png", "icons/",
        "icons\\torvane-16.png", "2x/", "2x/icons/torvane-16.png", "2x\\bar.png"}) {
    EXPECT_TRUE(FindResource(Name).empty()) << '"' << Name << '"';
  }
}

}  // namespace
