#include "platform/png/pngimage.h"

#include <algorithm>
#include <utility>

#include "platform/pngcodec/pngcodec.h"

namespace {

constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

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

// What the header (IHDR, the first chunk) claims is checked before any codec
// takes memory for the image: the picture size bound, and compressed data
// long enough to hold every row. Deflate makes at most 1032 bytes of one byte
// (a 258-byte match in two one-bit codes), so a 69-byte file that claims
// 32767 x 32767 pixels is refused here, whatever decodes it. A file without
// a readable header is left to the codec, which refuses it with its reason.
void CheckHeaderClaims(std::span<const std::uint8_t> Data) {
  constexpr size_t HeaderEnd = sizeof Signature + 8 + 13;
  if (Data.size() < HeaderEnd || !std::equal(Data.begin() + 12, Data.begin() + 16, "IHDR")) return;
  const std::uint32_t Width = ReadU32(Data, 16), Height = ReadU32(Data, 20);
  if (Width == 0 || Height == 0) return;
  CheckPictureSize(u"PNG", Width, Height);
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
  const std::uint64_t RawBits = std::uint64_t{Width} * Height * BitDepth * Channels;
  if (CompressedImageBytes(Data) * MaxDeflateRatio + MaxDeflateRatio < RawBits / 8)
    throw EInvalidGraphic(u"PNG image is not valid: too little image data for " + IntToStr(Width) + u" x " +
                          IntToStr(Height) + u" pixels");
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
  return Data.size() >= sizeof Signature && std::equal(std::begin(Signature), std::end(Signature), Data.begin());
}

void TPngImage::LoadFromMemory(std::span<const std::uint8_t> Data) {
  CheckHeaderClaims(Data);
  bool HasAlpha = false;
  TPixelBuffer Decoded = pngcodec::Decode(Data, HasAlpha);
  FImage = std::move(Decoded);
  FHasAlpha = HasAlpha;
  DropDenseDrawing();
  Changed();
}

std::unique_ptr<TGraphic> TPngImage::NewGraphic() const { return std::make_unique<TPngImage>(); }

void TPngImage::Draw(HDC DC, const TRect& Rect) { DrawPixels(DC, Rect, PixelsFor(DC, FImage)); }

std::vector<std::uint8_t> TPngImage::SaveToMemory() const { return pngcodec::Encode(FImage, FHasAlpha); }

void RegisterPngFormat() {
  for (const TFileFormat& Format : TPicture::FileFormats())
    if (Format.Extension == u"png") return;
  TPicture::RegisterFileFormat(u"png", u"Portable Network Graphics",
                               [] { return std::unique_ptr<TGraphic>(std::make_unique<TPngImage>()); });
}
