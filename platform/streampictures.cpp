/*
 * Turns a picture's graphic into the bytes of a complete PNG or BMP file in memory. The graphic's
 * dynamic type picks the encoder, which unpacks the pixels into byte samples and returns a buffer
 * the caller owns. A missing or empty graphic gives an empty result, and a failure to encode
 * raises EWriteError.
 */
#include "platform/streampictures.h"

#include <png.h>

#include <cstring>

#include "platform/pngimage.h"
#include "platform/streaming.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Undoes the premultiplication of one channel so that loading multiplies
// back to the same value: the nearest straight value is within half a step,
// which the loader's rounding maps back exactly.
std::uint8_t Straight(std::uint32_t Premultiplied, std::uint32_t Alpha) {
  // A fully transparent pixel keeps no colour, and the division below needs a nonzero Alpha.
  if (Alpha == 0) return 0;
  // Adding Alpha / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. A channel
  // larger than its alpha would pass 255, hence the clamp.
  const std::uint32_t Value = (Premultiplied * 255 + Alpha / 2) / Alpha;
  return static_cast<std::uint8_t>(Value > 255 ? 255 : Value);
}

Bytes EncodePng(const TPngImage& Png) {
  const TPixelBuffer& Image = Png.Image();
  const bool Alpha = Png.HasAlpha();
  const int Channels = Alpha ? 4 : 3;
  Bytes Samples(static_cast<size_t>(Image.Width) * Image.Height * Channels);
  size_t At = 0;
  for (std::uint32_t P : Image.Pixels) {
    const std::uint32_t A = P >> 24;
    const std::uint32_t R = (P >> 16) & 0xFF, G = (P >> 8) & 0xFF, B = P & 0xFF;
    if (Alpha) {
      Samples[At++] = Straight(R, A);
      Samples[At++] = Straight(G, A);
      Samples[At++] = Straight(B, A);
      Samples[At++] = static_cast<std::uint8_t>(A);
    } else {
      Samples[At++] = static_cast<std::uint8_t>(R);
      Samples[At++] = static_cast<std::uint8_t>(G);
      Samples[At++] = static_cast<std::uint8_t>(B);
    }
  }
  png_image Info;
  std::memset(&Info, 0, sizeof Info);
  Info.version = PNG_IMAGE_VERSION;
  Info.width = static_cast<png_uint_32>(Image.Width);
  Info.height = static_cast<png_uint_32>(Image.Height);
  Info.format = Alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t Size = 0;
  // With a null buffer libpng writes nothing and reports the size needed; the second call fills
  // Out. Row stride 0 means tightly packed rows, as Samples holds them.
  if (!png_image_write_to_memory(&Info, nullptr, &Size, 0, Samples.data(), 0, nullptr))
    throw EWriteError(u"PNG image cannot be encoded: " + FromUtf8(Info.message));
  Bytes Out(Size);
  if (!png_image_write_to_memory(&Info, Out.data(), &Size, 0, Samples.data(), 0, nullptr))
    throw EWriteError(u"PNG image cannot be encoded: " + FromUtf8(Info.message));
  Out.resize(Size);
  return Out;
}

void PutLE(Bytes& B, size_t At, std::uint32_t Value, int Size) {
  for (int K = 0; K < Size; ++K) B[At + K] = static_cast<std::uint8_t>(Value >> (8 * K));
}

// BI_RGB, 24 bits a pixel, top-down.
Bytes EncodeBmp(const TBitmap& Bitmap) {
  const int Width = Bitmap.Width();
  const int Height = Bitmap.Height();
  // Rows are padded to a multiple of four bytes: width 5 needs 15, so Stride is 16.
  const size_t Stride = (static_cast<size_t>(Width) * 3 + 3) / 4 * 4;
  // The zero fill covers row padding and the header fields not set below, among them compression,
  // where 0 is BI_RGB.
  Bytes B(54 + Stride * Height, 0);
  B[0] = 'B';
  B[1] = 'M';
  PutLE(B, 2, static_cast<std::uint32_t>(B.size()), 4);
  PutLE(B, 10, 54, 4);
  PutLE(B, 14, 40, 4);
  PutLE(B, 18, static_cast<std::uint32_t>(Width), 4);
  // A negative height marks the rows as top-down, so row Y is stored at Stride * Y without
  // flipping.
  PutLE(B, 22, static_cast<std::uint32_t>(-Height), 4);
  PutLE(B, 26, 1, 2);
  PutLE(B, 28, 24, 2);
  PutLE(B, 34, static_cast<std::uint32_t>(Stride * Height), 4);
  for (int Y = 0; Y < Height; ++Y) {
    for (int X = 0; X < Width; ++X) {
      const TColor C = Bitmap.Pixel(X, Y);
      std::uint8_t* P = &B[54 + Stride * Y + static_cast<size_t>(X) * 3];
      P[0] = static_cast<std::uint8_t>(GetBValue(C));
      P[1] = static_cast<std::uint8_t>(GetGValue(C));
      P[2] = static_cast<std::uint8_t>(GetRValue(C));
    }
  }
  return B;
}

}  // namespace

std::vector<std::uint8_t> EncodePictureData(const TPicture& Picture) {
  const TGraphic* Graphic = Picture.Graphic();
  if (!Graphic || Graphic->Empty()) return {};
  if (auto* Png = dynamic_cast<const TPngImage*>(Graphic)) return EncodePng(*Png);
  if (auto* Bitmap = dynamic_cast<const TBitmap*>(Graphic)) return EncodeBmp(*Bitmap);
  throw EWriteError(u"A " + Graphic->ClassName() + u" cannot be stored in a form definition");
}
