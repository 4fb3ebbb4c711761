// PNG files made in memory for tests: one IDAT chunk of zlib-compressed
// scanlines (filter type 0), so the tests need no PNG library of their own.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

namespace png_samples {

inline void PutU32(Bytes& Out, std::uint32_t V) {
  for (int Shift = 24; Shift >= 0; Shift -= 8) Out.push_back(static_cast<std::uint8_t>(V >> Shift));
}

inline void PutChunk(Bytes& Out, const char* Type, const Bytes& Data) {
  PutU32(Out, static_cast<std::uint32_t>(Data.size()));
  Bytes Body(Type, Type + 4);
  Body.insert(Body.end(), Data.begin(), Data.end());
  Out.insert(Out.end(), Body.begin(), Body.end());
  PutU32(Out, static_cast<std::uint32_t>(crc32(0, Body.data(), static_cast<uInt>(Body.size()))));
}

}  // namespace png_samples

// Samples hold four bytes a pixel (red, green, blue, alpha), or three when
// Alpha is false.
inline Bytes EncodePng(int Width, int Height, const Bytes& Samples, bool Alpha = true) {
  using namespace png_samples;
  const size_t Row = static_cast<size_t>(Width) * (Alpha ? 4 : 3);
  if (Samples.size() < Row * static_cast<size_t>(Height)) throw std::runtime_error("too few samples for the test PNG");
  // Each row is its filter type byte (0, none) and its samples.
  Bytes Raw((Row + 1) * static_cast<size_t>(Height), 0);
  for (size_t Y = 0; Y < static_cast<size_t>(Height); ++Y)
    std::copy_n(Samples.begin() + static_cast<std::ptrdiff_t>(Row * Y), Row,
                Raw.begin() + static_cast<std::ptrdiff_t>((Row + 1) * Y + 1));
  uLongf Size = compressBound(static_cast<uLong>(Raw.size()));
  Bytes Compressed(Size);
  if (compress(Compressed.data(), &Size, Raw.data(), static_cast<uLong>(Raw.size())) != Z_OK)
    throw std::runtime_error("cannot compress the test PNG");
  Compressed.resize(Size);

  Bytes Out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes Header;
  PutU32(Header, static_cast<std::uint32_t>(Width));
  PutU32(Header, static_cast<std::uint32_t>(Height));
  Header.insert(Header.end(), {8, static_cast<std::uint8_t>(Alpha ? 6 : 2), 0, 0, 0});
  PutChunk(Out, "IHDR", Header);
  PutChunk(Out, "IDAT", Compressed);
  PutChunk(Out, "IEND", {});
  return Out;
}
