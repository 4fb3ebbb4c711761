// PNG decoding over every colour type, bit depth and interlacing, and the
// refusal of damaged data. The images are encoded here, chunk by chunk, so
// each case controls exactly what the file holds.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image_compare.h"
#include "platform/graphics/pictures.h"
#include "platform/png/pngimage.h"
#include "png_samples.h"

namespace {

using namespace png_samples;

// Builds PNG files from per-pixel sample functions, loads them through TPngImage or TPicture, and
// checks what comes out. A decode case pairs a recipe for a file with a separate formula for its
// pixels; Encode packs the samples into scanlines, compresses them and wraps them in chunks, and
// the test compares the decoded buffer with the premultiplied expectation. Damage cases start from
// such encoded files, or from a few literal bytes, and must fail without touching the image
// already loaded. The enum's values go into the header as they are, so they have to remain PNG's
// own colour type numbers.
enum ColorType { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

// Samples per pixel in the file. Palette images store one index per pixel, so they share the
// default of 1 with grey.
int Channels(int Type) {
  switch (Type) {
    case Rgb: return 3;
    case GreyAlpha: return 2;
    case Rgba: return 4;
    default: return 1;
  }
}

// One sample (channel C of pixel X, Y) in the file's bit depth.
using SampleFn = std::function<unsigned(int X, int Y, int C)>;

// The default 9 x 7 gives each of the seven interlace passes at least one pixel, and at depths 1,
// 2 and 4 a full row of single samples ends in the middle of a byte, so the padding is exercised
// too. Sample has no default and must be set before Encode.
struct PngFile {
  int Width = 9;
  int Height = 7;
  int Type = Rgb;
  int Depth = 8;
  bool Interlaced = false;
  Bytes Plte;  // r, g, b per entry
  // The layout depends on Type: one alpha byte per palette entry, or one big-endian 16-bit key
  // value per channel for grey and RGB. Left empty, no tRNS chunk is written.
  Bytes Trns;
  SampleFn Sample;
};

// Scanlines (filter type 0) of the sub-image made of every XStep-th pixel
// from X0 and every YStep-th row from Y0.
void AppendScanlines(Bytes& Raw, const PngFile& F, int X0, int Y0, int XStep, int YStep) {
  const int Ch = Channels(F.Type);
  for (int Y = Y0; Y < F.Height; Y += YStep) {
    // A pass without columns must add nothing, not even filter bytes, because the decoder expects
    // no rows for it. A pass without rows is covered by the loop condition.
    if (X0 >= F.Width) return;
    Raw.push_back(0);
    unsigned Acc = 0;
    int Bits = 0;
    for (int X = X0; X < F.Width; X += XStep) {
      for (int C = 0; C < Ch; ++C) {
        // The sample has to fit in Depth bits; a larger one would spill into its neighbours when
        // packed below.
        const unsigned V = F.Sample(X, Y, C);
        // PNG stores 16-bit samples high byte first.
        if (F.Depth == 16) {
          Raw.push_back(static_cast<std::uint8_t>(V >> 8));
          Raw.push_back(static_cast<std::uint8_t>(V));
        } else if (F.Depth == 8) {
          Raw.push_back(static_cast<std::uint8_t>(V));
        } else {
          // Samples pack from the high bits down. Depths 1, 2 and 4 divide 8, so Bits reaches
          // exactly 8 and no sample straddles two bytes.
          Acc = (Acc << F.Depth) | V;
          Bits += F.Depth;
          if (Bits == 8) {
            Raw.push_back(static_cast<std::uint8_t>(Acc));
            Acc = 0;
            Bits = 0;
          }
        }
      }
    }
    // Each row starts on a fresh byte, so the leftover bits move to the top. Nine 1-bit samples
    // give one full byte and one bit over, which is shifted left by 7.
    if (Bits > 0) Raw.push_back(static_cast<std::uint8_t>(Acc << (8 - Bits)));
  }
}

Bytes Encode(const PngFile& F) {
  Bytes Raw;
  if (F.Interlaced) {
    // The Adam7 passes as X0, Y0, XStep, YStep, in the order the decoder reads them. On a 9 x 7
    // image the first takes only pixels (0, 0) and (8, 0).
    static const int Passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& P : Passes) AppendScanlines(Raw, F, P[0], P[1], P[2], P[3]);
  } else {
    AppendScanlines(Raw, F, 0, 0, 1, 1);
  }
  // Size goes in as the room available and comes back as the bytes used; the resize afterwards
  // drops the unused tail, which would otherwise end up inside IDAT.
  uLongf Size = compressBound(static_cast<uLong>(Raw.size()));
  Bytes Z(Size);
  EXPECT_EQ(compress(Z.data(), &Size, Raw.data(), static_cast<uLong>(Raw.size())), Z_OK);
  Z.resize(Size);

  Bytes Out(std::begin(Signature), std::end(Signature));
  Bytes Ihdr;
  PutU32(Ihdr, static_cast<std::uint32_t>(F.Width));
  PutU32(Ihdr, static_cast<std::uint32_t>(F.Height));
  // After depth and colour type come compression method 0, filter method 0 and the interlace flag,
  // where 1 means Adam7.
  Ihdr.insert(Ihdr.end(), {static_cast<std::uint8_t>(F.Depth), static_cast<std::uint8_t>(F.Type), 0, 0,
                           static_cast<std::uint8_t>(F.Interlaced ? 1 : 0)});
  PutChunk(Out, "IHDR", Ihdr);
  // PNG requires PLTE before tRNS and both before IDAT.
  if (!F.Plte.empty()) PutChunk(Out, "PLTE", F.Plte);
  if (!F.Trns.empty()) PutChunk(Out, "tRNS", F.Trns);
  PutChunk(Out, "IDAT", Z);
  PutChunk(Out, "IEND", {});
  return Out;
}

struct Rgba8 {
  unsigned R, G, B, A;
};

// Turns the straight colour of an expectation into the form the decoded buffer holds, 0xAARRGGBB
// with colour multiplied by alpha. Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 /
// 255 = 100. Alpha 255 leaves a colour unchanged and alpha 0 makes the whole pixel 0.
std::uint32_t Premultiplied(Rgba8 C) {
  auto S = [&](unsigned V) { return (V * C.A + 127) / 255; };
  return (C.A << 24) | (S(C.R) << 16) | (S(C.G) << 8) | S(C.B);
}

// The logical test picture, in 8-bit straight colour.
unsigned Red(int X) { return static_cast<unsigned>(X * 28); }
unsigned Green(int Y) { return static_cast<unsigned>(Y * 36); }
unsigned Blue(int X, int Y) { return static_cast<unsigned>((X + Y) * 15); }
// The modulo keeps the value in a byte: at (6, 1) the sum 260 wraps to 4. Red, Green and Blue need
// none, since on a 9 x 7 image they peak at 224, 216 and 210.
unsigned Alpha(int X, int Y) { return static_cast<unsigned>((X * 40 + Y * 13 + 7) % 256); }

// A case: how to build the file, and what the pixel at (X, Y) must decode to.
struct DecodeCase {
  const char* Name;
  std::function<PngFile()> Build;
  std::function<Rgba8(int X, int Y)> Expected;
  bool HasTransparency;
  int Tolerance;  // 16-bit sources pass through libpng's 16-to-8 conversion
};

// Largest sample value at a depth, for example 15 at depth 4.
unsigned MaxSample(int Depth) { return (1u << Depth) - 1; }

DecodeCase GreyCase(const char* Name, int Depth, bool Interlaced) {
  // The file and the expectation share this formula, so they cannot drift apart. At depth 4 pixel
  // (8, 6) is 26 % 16 = 10.
  auto Sample = [Depth](int X, int Y) { return static_cast<unsigned>(X + 3 * Y) % (MaxSample(Depth) + 1); };
  return {Name,
          [=] {
            PngFile F;
            F.Type = Grey;
            F.Depth = Depth;
            F.Interlaced = Interlaced;
            F.Sample = [=](int X, int Y, int) { return Sample(X, Y); };
            return F;
          },
          [=](int X, int Y) {
            // Stretches the sample to 0..255. The division is exact at the depths used here, with
            // factors 255, 85, 17 and 1, so the tolerance can be 0: sample 10 at depth 4 becomes
            // 170.
            const unsigned G = Sample(X, Y) * 255 / MaxSample(Depth);
            return Rgba8{G, G, G, 255};
          },
          false, 0};
}

DecodeCase Grey16Case() {
  return {"grey16",
          [] {
            PngFile F;
            F.Type = Grey;
            F.Depth = 16;
            // Multiplying by 257 repeats the byte in both halves, 28 becoming 0x1C1C, so reducing
            // to 8 bits should lead back to the same value.
            F.Sample = [](int X, int, int) { return Red(X) * 257; };
            return F;
          },
          [](int X, int) {
            return Rgba8{Red(X), Red(X), Red(X), 255};
          },
          false, 1};
}

DecodeCase GreyAlphaCase(int Depth) {
  // Brings the 8-bit test values to the full 16-bit range, as in the grey 16-bit case.
  const unsigned Scale = Depth == 16 ? 257 : 1;
  return {Depth == 16 ? "grey_alpha16" : "grey_alpha8",
          [=] {
            PngFile F;
            F.Type = GreyAlpha;
            F.Depth = Depth;
            F.Sample = [=](int X, int Y, int C) { return (C == 0 ? Green(Y) : Alpha(X, Y)) * Scale; };
            return F;
          },
          [](int X, int Y) {
            return Rgba8{Green(Y), Green(Y), Green(Y), Alpha(X, Y)};
          },
          true, Depth == 16 ? 2 : 0};
}

DecodeCase GreyKeyCase() {
  // tRNS on a grey image: the sample value 0 is fully transparent.
  return {"grey8_trns",
          [] {
            PngFile F;
            F.Type = Grey;
            F.Sample = [](int X, int, int) { return Red(X); };
            F.Trns = {0, 0};
            return F;
          },
          [](int X, int) {
            // Red(X) is 0 only for X = 0, so the key clears the whole first column and nothing
            // else.
            return Rgba8{Red(X), Red(X), Red(X), X == 0 ? 0u : 255u};
          },
          true, 0};
}

DecodeCase RgbCase(const char* Name, int Depth, bool Interlaced, bool Keyed) {
  const unsigned Scale = Depth == 16 ? 257 : 1;
  return {Name,
          [=] {
            PngFile F;
            F.Type = Rgb;
            F.Depth = Depth;
            F.Interlaced = Interlaced;
            F.Sample = [=](int X, int Y, int C) { return (C == 0 ? Red(X) : C == 1 ? Green(Y) : Blue(X, Y)) * Scale; };
            // tRNS on an RGB image keys out the colour of the top-left pixel.
            if (Keyed) F.Trns = {0, 0, 0, 0, 0, 0};
            return F;
          },
          [=](int X, int Y) {
            // The key colour is black. Red is 0 only in the first column and Green only in the
            // first row, so just the corner pixel matches.
            const bool Key = Keyed && X == 0 && Y == 0;
            return Rgba8{Red(X), Green(Y), Blue(X, Y), Key ? 0u : 255u};
          },
          Keyed, Depth == 16 ? 1 : 0};
}

DecodeCase RgbaCase(const char* Name, int Depth, bool Interlaced) {
  const unsigned Scale = Depth == 16 ? 257 : 1;
  return {Name,
          [=] {
            PngFile F;
            F.Type = Rgba;
            F.Depth = Depth;
            F.Interlaced = Interlaced;
            F.Sample = [=](int X, int Y, int C) {
              return (C == 0 ? Red(X) : C == 1 ? Green(Y) : C == 2 ? Blue(X, Y) : Alpha(X, Y)) * Scale;
            };
            return F;
          },
          [](int X, int Y) {
            return Rgba8{Red(X), Green(Y), Blue(X, Y), Alpha(X, Y)};
          },
          true, Depth == 16 ? 2 : 0};
}

// Holds for indices 0 to 15; from 16 on, 255 - I * 16 would wrap around as unsigned.
Rgba8 PaletteEntry(unsigned I) { return Rgba8{I * 16, 255 - I * 16, I * 7, 255}; }

DecodeCase PaletteCase(const char* Name, int Depth, bool Interlaced, bool WithTrns) {
  // Depths 1 and 2 get 2 and 4 entries; depths 4 and 8 both get 16, the range PaletteEntry can
  // colour.
  const unsigned Entries = std::min(MaxSample(Depth) + 1, 16u);
  auto Index = [=](int X, int Y) { return static_cast<unsigned>(X + 2 * Y) % Entries; };
  // Entry 0 is fully transparent and entry 15 reaches only 240, so with tRNS no pixel is fully
  // opaque.
  auto EntryAlpha = [](unsigned I) { return I * 16; };
  return {Name,
          [=] {
            PngFile F;
            F.Type = Palette;
            F.Depth = Depth;
            F.Interlaced = Interlaced;
            for (unsigned I = 0; I < Entries; ++I) {
              const Rgba8 E = PaletteEntry(I);
              F.Plte.insert(F.Plte.end(), {static_cast<std::uint8_t>(E.R), static_cast<std::uint8_t>(E.G),
                                           static_cast<std::uint8_t>(E.B)});
              if (WithTrns) F.Trns.push_back(static_cast<std::uint8_t>(EntryAlpha(I)));
            }
            F.Sample = [=](int X, int Y, int) { return Index(X, Y); };
            return F;
          },
          [=](int X, int Y) {
            Rgba8 E = PaletteEntry(Index(X, Y));
            if (WithTrns) E.A = EntryAlpha(Index(X, Y));
            return E;
          },
          WithTrns, 0};
}

// A palette shorter than the indices the image uses: the indices beyond it
// are opaque black, and the image has no transparency for it.
DecodeCase ShortPaletteCase() {
  return {"palette4_index_beyond_palette",
          [] {
            PngFile F;
            F.Type = Palette;
            F.Depth = 4;
            for (unsigned I = 0; I < 3; ++I) {
              const Rgba8 E = PaletteEntry(I);
              F.Plte.insert(F.Plte.end(), {static_cast<std::uint8_t>(E.R), static_cast<std::uint8_t>(E.G),
                                           static_cast<std::uint8_t>(E.B)});
            }
            // Indices run from 0 to 8 against three entries, so columns 3 to 8 point past the
            // palette while still fitting in 4 bits.
            F.Sample = [](int X, int, int) { return static_cast<unsigned>(X); };
            return F;
          },
          [](int X, int) {
            return X < 3 ? PaletteEntry(static_cast<unsigned>(X)) : Rgba8{0, 0, 0, 255};
          },
          false, 0};
}

// The names become test names, so they must be unique and hold only letters, digits and
// underscores.
std::vector<DecodeCase> DecodeCases() {
  return {
      GreyCase("grey1", 1, false),
      GreyCase("grey2", 2, false),
      GreyCase("grey4", 4, false),
      GreyCase("grey8", 8, false),
      GreyCase("grey1_interlaced", 1, true),
      Grey16Case(),
      GreyKeyCase(),
      GreyAlphaCase(8),
      GreyAlphaCase(16),
      RgbCase("rgb8", 8, false, false),
      RgbCase("rgb16", 16, false, false),
      RgbCase("rgb8_trns", 8, false, true),
      RgbCase("rgb8_interlaced", 8, true, false),
      RgbaCase("rgba8", 8, false),
      RgbaCase("rgba16", 16, false),
      RgbaCase("rgba8_interlaced", 8, true),
      PaletteCase("palette1", 1, false, false),
      PaletteCase("palette2", 2, false, false),
      PaletteCase("palette4", 4, false, false),
      PaletteCase("palette8", 8, false, false),
      PaletteCase("palette8_trns", 8, false, true),
      PaletteCase("palette4_trns_interlaced", 4, true, true),
      ShortPaletteCase(),
  };
}

class PngDecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(PngDecodeTest, DecodesSizeTransparencyAndEveryPixel) {
  const DecodeCase& Case = GetParam();
  const PngFile File = Case.Build();
  TPngImage Png;
  Png.LoadFromMemory(Encode(File));
  ASSERT_EQ(Png.Width(), File.Width);
  ASSERT_EQ(Png.Height(), File.Height);
  EXPECT_EQ(Png.Transparent(), Case.HasTransparency);
  EXPECT_EQ(Png.HasAlpha(), Case.HasTransparency);
  for (int Y = 0; Y < File.Height; ++Y) {
    for (int X = 0; X < File.Width; ++X) {
      const std::uint32_t Want = Premultiplied(Case.Expected(X, Y));
      const std::uint32_t Got = Png.Image().At(X, Y);
      // Compares byte by byte because a tolerance on the packed value would mean nothing: one step
      // in alpha changes it by 0x1000000. The assertion ends the test at the first bad byte
      // instead of reporting every pixel.
      for (int Shift = 0; Shift < 32; Shift += 8) {
        const int W = static_cast<int>((Want >> Shift) & 0xFF);
        const int G = static_cast<int>((Got >> Shift) & 0xFF);
        ASSERT_NEAR(G, W, Case.Tolerance)
            << "pixel " << X << "," << Y << " byte " << Shift / 8 << std::hex << " want " << Want << " got " << Got;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ColourTypesAndDepths, PngDecodeTest, testing::ValuesIn(DecodeCases()),
                         [](const testing::TestParamInfo<DecodeCase>& Info) { return Info.param.Name; });

// A small opaque RGB file and a different one to load over it.
Bytes SmallRgb(unsigned Shade) {
  PngFile F;
  F.Width = 3;
  F.Height = 2;
  F.Sample = [=](int, int, int) { return Shade; };
  return Encode(F);
}

// Offset of the first byte of a chunk's data.
size_t ChunkData(const Bytes& File, const char* Type) {
  // A chunk begins with a four-byte length and a four-byte type, hence the 8. If the type is
  // absent the test is marked failed and 0 returned, so the caller still goes on with an offset.
  for (const TPngChunk& Chunk : ReadPngChunks(File).Chunks)
    if (Chunk.Type == Type) return Chunk.At + 8;
  ADD_FAILURE() << "no chunk " << Type;
  return 0;
}

struct DamageCase {
  const char* Name;
  // Called inside the test body, so a failed check in Encode or ChunkData is reported against the
  // case it belongs to.
  std::function<Bytes()> Data;
};

std::vector<DamageCase> DamageCases() {
  return {
      {"empty", [] { return Bytes{}; }},
      {"signature_only",
       [] {
         Bytes B = SmallRgb(1);
         // Eight bytes is exactly the PNG signature.
         B.resize(8);
         return B;
       }},
      {"truncated_in_idat",
       [] {
         Bytes B = SmallRgb(1);
         // The chunk's length field still promises the full data, but only four bytes of it
         // follow.
         B.resize(ChunkData(B, "IDAT") + 4);
         return B;
       }},
      {"too_few_rows",
       [] {
         // A complete deflate stream that ends before the last row.
         PngFile Short;
         Short.Width = 3;
         Short.Height = 1;
         Short.Sample = [](int, int, int) { return 1u; };
         const Bytes Partial = Encode(Short);
         Bytes B = SmallRgb(1);
         // IHDR data is 13 bytes and its CRC 4, so offset 17 is where the next chunk starts. The
         // result joins the 3 x 2 header, with its valid CRC, to the IDAT and IEND of the 3 x 1
         // file: 10 bytes of scanlines where 20 are due.
         const size_t From = ChunkData(Partial, "IHDR");
         const size_t To = ChunkData(B, "IHDR");
         Bytes Tall(B.begin(), B.begin() + static_cast<std::ptrdiff_t>(To));
         Tall.insert(Tall.end(), B.begin() + static_cast<std::ptrdiff_t>(To),
                     B.begin() + static_cast<std::ptrdiff_t>(To + 17));
         Tall.insert(Tall.end(), Partial.begin() + static_cast<std::ptrdiff_t>(From + 17), Partial.end());
         return Tall;
       }},
      {"bad_ihdr_crc",
       [] {
         Bytes B = SmallRgb(1);
         // Byte 13 after the start of the data is the first of the CRC; flipping all its bits is
         // sure to make it differ.
         B[ChunkData(B, "IHDR") + 13] ^= 0xFF;
         return B;
       }},
      {"corrupt_zlib_stream",
       [] {
         PngFile F;
         F.Width = 3;
         F.Height = 2;
         F.Sample = [](int, int, int) { return 1u; };
         Bytes B = Encode(F);
         // Break the deflate data, then give the chunk a matching CRC so only
         // the stream itself is wrong.
         const size_t At = ChunkData(B, "IDAT");
         // The length field sits eight bytes before the data.
         const size_t Length = GetU32(B, At - 8);
         // Starting at 2 keeps the zlib header intact. The first 0xFF then announces a block of
         // deflate's reserved type, which no decoder can accept.
         for (size_t I = At + 2; I < At + Length; ++I) B[I] = 0xFF;
         SealChunk(B, At);
         return B;
       }},
      {"zero_width",
       [] {
         Bytes B = SmallRgb(1);
         const size_t At = ChunkData(B, "IHDR");
         B[At] = B[At + 1] = B[At + 2] = B[At + 3] = 0;
         // With the CRC renewed, the zero width itself has to cause the refusal, not a checksum
         // mismatch.
         SealChunk(B, At);
         return B;
       }},
      {"wider_than_anything_drawable",
       [] {
         PngFile F;
         // The file is well formed, and PNG allows this width, so only the size limit can refuse
         // it. One bit per pixel keeps the row at 5000 bytes plus the filter byte.
         F.Width = 40000;
         F.Height = 1;
         F.Type = Grey;
         F.Depth = 1;
         F.Sample = [](int, int, int) { return 0u; };
         return Encode(F);
       }},
      {"not_a_png", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}; }},
  };
}

class PngDamageTest : public testing::TestWithParam<DamageCase> {};

// A failed load must be all or nothing: the earlier pixels, size and transparency stay, and no
// change is reported.
TEST_P(PngDamageTest, RaisesAndKeepsTheImageItHad) {
  TPngImage Png;
  Png.LoadFromMemory(SmallRgb(200));
  // A copy of its own, to compare with after the failed load.
  const TPixelBuffer Before = Png.Image();
  int Changes = 0;
  struct Counter {
    int* Count;
    void Changed(TObject*) { ++*Count; }
  } Listener{&Changes};
  // Attached after the good load, so the count covers only the failing one.
  Png.SetOnChange(TNotifyEvent(&Listener, &Counter::Changed));

  try {
    Png.LoadFromMemory(GetParam().Data());
    FAIL() << "no exception";
  } catch (const EInvalidGraphic& E) {
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // The next check demands that a reason follows it.
    EXPECT_EQ(E.Message().rfind(u"PNG image is not valid: ", 0), 0u) << E.what();
    EXPECT_GT(E.Message().size(), std::u16string(u"PNG image is not valid: ").size());
  }
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(Png.Width(), 3);
  EXPECT_TRUE(SameImage(Png.Image(), Before, "kept"));
  EXPECT_FALSE(Png.Transparent());
}

INSTANTIATE_TEST_SUITE_P(DamagedData, PngDamageTest, testing::ValuesIn(DamageCases()),
                         [](const testing::TestParamInfo<DamageCase>& Info) { return Info.param.Name; });

TEST(PngImageTest, TransparentFollowsTheSettingOnlyWithoutAlpha) {
  struct Counter {
    int Count = 0;
    void Changed(TObject*) { ++Count; }
  };

  TPngImage Opaque;
  Opaque.LoadFromMemory(SmallRgb(10));
  Counter OpaqueChanges;
  Opaque.SetOnChange(TNotifyEvent(&OpaqueChanges, &Counter::Changed));
  EXPECT_FALSE(Opaque.Transparent());
  Opaque.SetTransparent(true);
  EXPECT_TRUE(Opaque.Transparent());
  Opaque.SetTransparent(true);
  // Two writes of true, one change: setting the value it already has reports nothing.
  EXPECT_EQ(OpaqueChanges.Count, 1);

  // An image with alpha reads transparent whatever is written; writing false
  // differs from what it reads, so it still reports a change.
  PngFile F;
  F.Type = Rgba;
  F.Sample = [](int X, int Y, int C) { return C == 3 ? Alpha(X, Y) : 50u; };
  TPngImage WithAlpha;
  WithAlpha.LoadFromMemory(Encode(F));
  Counter AlphaChanges;
  WithAlpha.SetOnChange(TNotifyEvent(&AlphaChanges, &Counter::Changed));
  WithAlpha.SetTransparent(true);
  EXPECT_EQ(AlphaChanges.Count, 0);
  WithAlpha.SetTransparent(false);
  EXPECT_EQ(AlphaChanges.Count, 1);
  EXPECT_TRUE(WithAlpha.Transparent());
}

TEST(PngImageTest, AssignCopiesPixelsAlphaAndSetting) {
  PngFile F;
  F.Type = Rgba;
  F.Sample = [](int X, int Y, int C) { return C == 3 ? Alpha(X, Y) : 90u; };
  TPngImage Source;
  Source.LoadFromMemory(Encode(F));
  TPngImage Copy;
  Copy.Assign(&Source);
  EXPECT_TRUE(SameImage(Copy.Image(), Source.Image(), "copy"));
  EXPECT_TRUE(Copy.Transparent());

  TPngImage Opaque;
  Opaque.LoadFromMemory(SmallRgb(3));
  Opaque.SetTransparent(true);
  // Copy held an image with alpha before this. Afterwards it must read transparent through the
  // copied setting alone, with the old alpha state gone.
  Copy.Assign(&Opaque);
  EXPECT_EQ(Copy.Width(), 3);
  EXPECT_TRUE(Copy.Transparent());
  EXPECT_FALSE(Copy.HasAlpha());
}

TEST(PngImageTest, PictureLoadsPngBySignatureAndKeepsItsGraphicOnDamage) {
  TPicture Picture;
  Picture.LoadFromMemory(SmallRgb(70));
  ASSERT_NE(dynamic_cast<TPngImage*>(Picture.Graphic()), nullptr);
  // Kept to show by address that the failed load leaves the same graphic object in place, not an
  // equal replacement.
  TGraphic* Held = Picture.Graphic();

  Bytes Broken = SmallRgb(1);
  // Half the file still contains the signature, so the data is recognised as PNG and fails later,
  // in decoding.
  Broken.resize(Broken.size() / 2);
  EXPECT_THROW(Picture.LoadFromMemory(Broken), EInvalidGraphic);
  EXPECT_EQ(Picture.Graphic(), Held);
  EXPECT_EQ(Picture.Width(), 3);
  // Shade 70 is 0x46, in all three channels and opaque.
  EXPECT_EQ(Held->Image().At(0, 0), 0xFF464646u);
}

}  // namespace
