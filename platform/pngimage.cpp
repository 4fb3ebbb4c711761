#include "platform/pngimage.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/canvas.h"

namespace {

// cairo draws nothing larger, so nothing larger is worth decoding.
constexpr png_uint_32 MaxDimension = 32767;

constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Frees libpng's state on every way out of the decoder.
struct TImageGuard {
  png_image& Image;
  ~TImageGuard() { png_image_free(&Image); }
};

[[noreturn]] void Fail(const png_image& Image, const char* Fallback) {
  const char* Reason = Image.message[0] ? Image.message : Fallback;
  throw EInvalidGraphic(u"PNG image is not valid: " + FromUtf8(Reason));
}

// The simplified API reads through its own error handling, so libpng never
// long-jumps across this function's objects.
TPixelBuffer DecodePng(std::span<const std::uint8_t> Data, bool& HasAlpha) {
  png_image Image;
  std::memset(&Image, 0, sizeof Image);
  Image.version = PNG_IMAGE_VERSION;
  TImageGuard Guard{Image};
  if (!png_image_begin_read_from_memory(&Image, Data.data(), Data.size()))
    Fail(Image, "unreadable header");
  if (Image.width == 0 || Image.height == 0 || Image.width > MaxDimension ||
      Image.height > MaxDimension)
    throw EInvalidGraphic(u"PNG image is not valid: bad dimensions");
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

}  // namespace

void TPngImage::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TPngImage*>(Source);
  if (!Other) {
    TGraphic::Assign(Source);
    return;
  }
  if (Other == this) return;
  FImage = Other->FImage;
  FHasAlpha = Other->FHasAlpha;
  StoreTransparent(Other->TransparentSetting());
  Changed();
}

bool TPngImage::Transparent() const { return FHasAlpha || TransparentSetting(); }

bool TPngImage::MatchesSignature(std::span<const std::uint8_t> Data) const {
  return Data.size() >= sizeof Signature &&
         std::equal(std::begin(Signature), std::end(Signature), Data.begin());
}

void TPngImage::LoadFromMemory(std::span<const std::uint8_t> Data) {
  bool HasAlpha = false;
  TPixelBuffer Decoded = DecodePng(Data, HasAlpha);
  FImage = std::move(Decoded);
  FHasAlpha = HasAlpha;
  Changed();
}

std::unique_ptr<TGraphic> TPngImage::NewGraphic() const { return std::make_unique<TPngImage>(); }

void TPngImage::Draw(TCanvas* ACanvas, const TRect& Rect) { DrawPixels(ACanvas, Rect, FImage); }
