#include "platform/png/pngimage.h"

#include <algorithm>
#include <utility>

#include "platform/png/pngcodec.h"

namespace {

constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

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
  TPixelBuffer Decoded = pngcodec::Decode(Data, HasAlpha);
  FImage = std::move(Decoded);
  FHasAlpha = HasAlpha;
  Changed();
}

std::unique_ptr<TGraphic> TPngImage::NewGraphic() const { return std::make_unique<TPngImage>(); }

void TPngImage::Draw(HDC DC, const TRect& Rect) { DrawPixels(DC, Rect, FImage); }

std::vector<std::uint8_t> TPngImage::SaveToMemory() const { return pngcodec::Encode(FImage, FHasAlpha); }

void RegisterPngFormat() {
  for (const TFileFormat& Format : TPicture::FileFormats())
    if (Format.Extension == u"png") return;
  TPicture::RegisterFileFormat(u"png", u"Portable Network Graphics",
                               [] { return std::unique_ptr<TGraphic>(std::make_unique<TPngImage>()); });
}
