// PNG pictures, decoded once at load into premultiplied pixels and drawn with
// their alpha blended over what lies beneath.
#pragma once

#include "platform/graphics/pictures.h"

// Every colour type, bit depth and interlacing of PNG loads, through the
// platform's codec (platform/pngcodec/pngcodec.h). An image with an alpha channel
// or a tRNS chunk always reads as Transparent; any other follows what was
// last written to Transparent.
class TPngImage : public TGraphic {
 public:
  void Assign(TPersistent* Source) override;

  bool Transparent() const override;
  // Whether the image itself has transparency (alpha channel or tRNS).
  bool HasAlpha() const { return FHasAlpha; }

  void LoadFromMemory(std::span<const std::uint8_t> Data) override;
  bool MatchesSignature(std::span<const std::uint8_t> Data) const override;
  const TPixelBuffer& Image() const override { return FImage; }
  std::unique_ptr<TGraphic> NewGraphic() const override;
  // A PNG file, with an alpha channel when the image has transparency.
  std::vector<std::uint8_t> SaveToMemory() const override;

 protected:
  void Draw(HDC DC, const TRect& Rect) override;

 private:
  TPixelBuffer FImage;
  bool FHasAlpha = false;
};

// Adds PNG to the picture formats that TPicture::LoadFromMemory recognises.
// Every backend calls it once at start-up; calling again is harmless.
void RegisterPngFormat();
