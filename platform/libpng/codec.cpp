// PNG decoding and encoding with libpng's simplified API.
#include "platform/png/pngcodec.h"

#include <png.h>

#include <bit>
#include <cstring>

#include "platform/graphics/pictures.h"

namespace pngcodec {

namespace {

// Undoes the premultiplication of one channel so that loading multiplies
// back to the same value: the nearest straight value is within half a step,
// which the loader's rounding maps back exactly.
std::uint8_t Straight(std::uint32_t Premultiplied, std::uint32_t Alpha) {
  if (Alpha == 0) return 0;
  const std::uint32_t Value = (Premultiplied * 255 + Alpha / 2) / Alpha;
  return static_cast<std::uint8_t>(Value > 255 ? 255 : Value);
}

// Frees libpng's state on every way out of the decoder.
struct TImageGuard {
  png_image& Image;
  ~TImageGuard() { png_image_free(&Image); }
};

[[noreturn]] void Fail(const png_image& Image, const char* Fallback) {
  const char* Reason = Image.message[0] ? Image.message : Fallback;
  throw EInvalidGraphic(u"PNG image is not valid: " + FromUtf8(Reason));
}

}  // namespace

// The simplified API reads through its own error handling, so libpng never
// long-jumps across this function's objects.
TPixelBuffer Decode(std::span<const std::uint8_t> Data, bool& HasAlpha) {
  png_image Image;
  std::memset(&Image, 0, sizeof Image);
  Image.version = PNG_IMAGE_VERSION;
  TImageGuard Guard{Image};
  if (!png_image_begin_read_from_memory(&Image, Data.data(), Data.size()))
    Fail(Image, "unreadable header");
  CheckPictureSize(u"PNG", Image.width, Image.height);
  HasAlpha = (Image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // 16-bit samples without gamma information are taken as sRGB, as viewers
  // show them, not as linear light.
  Image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  // Byte order B, G, R, A is the 32-bit value A R G B on a little-endian
  // machine, which is how the pixel buffer holds it.
  Image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

  TPixelBuffer Out;
  Out.Width = static_cast<int>(Image.width);
  Out.Height = static_cast<int>(Image.height);
  Out.Pixels.resize(static_cast<size_t>(Out.Width) * Out.Height);
  if (!png_image_finish_read(&Image, nullptr, Out.Pixels.data(), Out.Width * 4, nullptr))
    Fail(Image, "undecodable image data");

  if (HasAlpha) {
    for (std::uint32_t& P : Out.Pixels) {
      const std::uint32_t A = P >> 24;
      if (A == 255) continue;
      auto Scale = [A](std::uint32_t C) { return (C * A + 127) / 255; };
      P = (A << 24) | (Scale((P >> 16) & 0xFF) << 16) | (Scale((P >> 8) & 0xFF) << 8) |
          Scale(P & 0xFF);
    }
  }
  return Out;
}

std::vector<std::uint8_t> Encode(const TPixelBuffer& Image, bool Alpha) {
  const int Channels = Alpha ? 4 : 3;
  std::vector<std::uint8_t> Samples(static_cast<size_t>(Image.Width) * Image.Height * Channels);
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
  if (!png_image_write_to_memory(&Info, nullptr, &Size, 0, Samples.data(), 0, nullptr))
    throw EInvalidGraphic(u"PNG image cannot be encoded: " + FromUtf8(Info.message));
  std::vector<std::uint8_t> Out(Size);
  if (!png_image_write_to_memory(&Info, Out.data(), &Size, 0, Samples.data(), 0, nullptr))
    throw EInvalidGraphic(u"PNG image cannot be encoded: " + FromUtf8(Info.message));
  Out.resize(Size);
  return Out;
}

}  // namespace pngcodec
