#include "platform/png/pngimage.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

// Undoes the premultiplication of one channel so that loading multiplies
// back to the same value: the nearest straight value is within half a step,
// which the loader's rounding maps back exactly.
std::uint8_t Straight(std::uint32_t Premultiplied, std::uint32_t Alpha) {
  if (Alpha == 0) return 0;
  const std::uint32_t Value = (Premultiplied * 255 + Alpha / 2) / Alpha;
  return static_cast<std::uint8_t>(Value > 255 ? 255 : Value);
}

constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Frees libpng's state on every way out of the decoder.
struct TImageGuard {
  png_image& Image;
  ~TImageGuard() { png_image_free(&Image); }
};

std::uint32_t ReadU32(std::span<const std::uint8_t> Data, size_t At) {
  return (static_cast<std::uint32_t>(Data[At]) << 24) | (static_cast<std::uint32_t>(Data[At + 1]) << 16) |
         (static_cast<std::uint32_t>(Data[At + 2]) << 8) | Data[At + 3];
}

// The bytes of compressed image data (IDAT chunks) the file holds, counting a
// chunk cut short by the end of the data as far as it goes.
std::uint64_t CompressedImageBytes(std::span<const std::uint8_t> Data) {
  std::uint64_t Total = 0;
  size_t At = sizeof Signature;
  while (Data.size() - At >= 8) {
    const std::uint32_t Length = ReadU32(Data, At);
    const bool Idat = std::equal(Data.begin() + At + 4, Data.begin() + At + 8, "IDAT");
    const bool Iend = std::equal(Data.begin() + At + 4, Data.begin() + At + 8, "IEND");
    At += 8;
    const size_t Present = std::min<size_t>(Length, Data.size() - At);
    if (Idat) Total += Present;
    if (Iend || Present < Length || Data.size() - At - Present < 4) break;
    At += Present + 4;
  }
  return Total;
}

// Deflate makes at most 1032 bytes of one byte (a 258-byte match in two
// one-bit codes), so compressed data too short to hold every row is refused
// before the image's memory is taken, however large its header says it is. The first 24 bytes (signature, IHDR) are known to be there:
// libpng has read them.
bool ImageDataCanFill(std::span<const std::uint8_t> Data, const png_image& Image) {
  static constexpr std::uint64_t MaxDeflateRatio = 1032;
  const std::uint64_t BitDepth = Data[24];
  std::uint64_t Channels = 1;
  switch (Data[25]) {
    case 2: Channels = 3; break;
    case 4: Channels = 2; break;
    case 6: Channels = 4; break;
    default: break;
  }
  // Without filter bytes and row padding: less than the rows really take.
  const std::uint64_t RawBits = std::uint64_t{Image.width} * Image.height * BitDepth * Channels;
  return CompressedImageBytes(Data) * MaxDeflateRatio + MaxDeflateRatio >= RawBits / 8;
}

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
  CheckPictureSize(u"PNG", Image.width, Image.height);
  if (!ImageDataCanFill(Data, Image))
    throw EInvalidGraphic(u"PNG image is not valid: too little image data for " + IntToStr(Image.width) + u" x " +
                          IntToStr(Image.height) + u" pixels");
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
  AssignDenseDrawing(*Other);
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
  DropDenseDrawing();
  Changed();
}

std::unique_ptr<TGraphic> TPngImage::NewGraphic() const { return std::make_unique<TPngImage>(); }

void TPngImage::Draw(HDC DC, const TRect& Rect) { DrawPixels(DC, Rect, PixelsFor(DC, FImage)); }

std::vector<std::uint8_t> TPngImage::SaveToMemory() const {
  const TPixelBuffer& Image = FImage;
  const bool Alpha = FHasAlpha;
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

void RegisterPngFormat() {
  for (const TFileFormat& Format : TPicture::FileFormats())
    if (Format.Extension == u"png") return;
  TPicture::RegisterFileFormat(u"png", u"Portable Network Graphics",
                               [] { return std::unique_ptr<TGraphic>(std::make_unique<TPngImage>()); });
}
