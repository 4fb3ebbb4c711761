// PNG decoding and encoding with libpng's simplified API.
#include "platform/pngcodec/pngcodec.h"

#include <png.h>

#include <bit>
#include <cstring>

#include "platform/drawing/pixels.h"
#include "platform/graphics/pictures.h"

namespace pngcodec {

namespace {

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
  if (!png_image_begin_read_from_memory(&Image, Data.data(), Data.size())) Fail(Image, "unreadable header");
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

  if (HasAlpha)
    for (std::uint32_t& P : Out.Pixels) P = draw::Premultiply(P);
  return Out;
}

std::vector<std::uint8_t> Encode(const TPixelBuffer& Image, bool Alpha) {
  const int Channels = Alpha ? 4 : 3;
  std::vector<std::uint8_t> Samples(static_cast<size_t>(Image.Width) * Image.Height * Channels);
  size_t At = 0;
  for (std::uint32_t Premultiplied : Image.Pixels) {
    // Straight samples load back to the very same premultiplied pixels.
    const std::uint32_t P = Alpha ? draw::Unpremultiply(Premultiplied) : Premultiplied;
    Samples[At++] = static_cast<std::uint8_t>(P >> 16);
    Samples[At++] = static_cast<std::uint8_t>(P >> 8);
    Samples[At++] = static_cast<std::uint8_t>(P);
    if (Alpha) Samples[At++] = static_cast<std::uint8_t>(P >> 24);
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
