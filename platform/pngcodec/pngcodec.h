// The PNG codec beneath TPngImage, declared here and implemented per platform
// build at link time: platform/libpng with libpng, platform/zlib over zlib
// alone.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/drawing/drawing.h"

namespace pngcodec {

// Decodes a PNG file into premultiplied pixels. HasAlpha tells whether the
// image has transparency of its own (an alpha channel or a tRNS chunk). Data
// it cannot decode, or an image of a size CheckPictureSize refuses, raises
// EInvalidGraphic with a message that starts "PNG image is not valid: ".
TPixelBuffer Decode(std::span<const std::uint8_t> Data, bool& HasAlpha);

// Encodes Image (premultiplied) as a PNG file: 8-bit RGBA when Alpha, else
// 8-bit RGB. Raises EInvalidGraphic when encoding fails.
std::vector<std::uint8_t> Encode(const TPixelBuffer& Image, bool Alpha);

}  // namespace pngcodec
