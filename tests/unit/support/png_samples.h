// PNG files made in memory for tests, with libpng's simplified writer.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Samples hold four bytes a pixel (red, green, blue, alpha), or three when
// Alpha is false.
inline Bytes EncodePng(int Width, int Height, const Bytes& Samples, bool Alpha = true) {
  png_image Image;
  std::memset(&Image, 0, sizeof Image);
  Image.version = PNG_IMAGE_VERSION;
  Image.width = static_cast<png_uint_32>(Width);
  Image.height = static_cast<png_uint_32>(Height);
  Image.format = Alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t Size = 0;
  if (!png_image_write_to_memory(&Image, nullptr, &Size, 0, Samples.data(), 0, nullptr))
    throw std::runtime_error("cannot size the test PNG");
  Bytes Out(Size);
  if (!png_image_write_to_memory(&Image, Out.data(), &Size, 0, Samples.data(), 0, nullptr))
    throw std::runtime_error("cannot write the test PNG");
  Out.resize(Size);
  return Out;
}
