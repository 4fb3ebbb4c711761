// PNG files made in memory for tests, and their chunks read back, so the
// tests need no PNG library of their own: EncodePng writes one IDAT chunk of
// zlib-compressed scanlines (filter type 0); PutChunk writes any chunk for a
// test that builds a file chunk by chunk; ReadPngChunks walks a file's chunks.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

namespace png_samples {

inline constexpr std::uint8_t Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

inline void PutU32(Bytes& Out, std::uint32_t V) {
  for (int Shift = 24; Shift >= 0; Shift -= 8) Out.push_back(static_cast<std::uint8_t>(V >> Shift));
}

// The big-endian number at At.
inline std::uint32_t GetU32(std::span<const std::uint8_t> Data, std::size_t At) {
  return std::uint32_t{Data[At]} << 24 | std::uint32_t{Data[At + 1]} << 16 | std::uint32_t{Data[At + 2]} << 8 |
         std::uint32_t{Data[At + 3]};
}

// The CRC-32 a chunk carries, over its type and data.
inline std::uint32_t ChunkCrc(std::span<const std::uint8_t> TypeAndData) {
  return static_cast<std::uint32_t>(crc32(0, TypeAndData.data(), static_cast<uInt>(TypeAndData.size())));
}

inline void PutChunk(Bytes& Out, const char* Type, const Bytes& Data) {
  PutU32(Out, static_cast<std::uint32_t>(Data.size()));
  Bytes Body(Type, Type + 4);
  Body.insert(Body.end(), Data.begin(), Data.end());
  Out.insert(Out.end(), Body.begin(), Body.end());
  PutU32(Out, ChunkCrc(Body));
}

// One chunk as it lies in a file.
struct TPngChunk {
  std::string Type;
  std::size_t At = 0;  // where its length field starts; its data starts 8 bytes on
  std::span<const std::uint8_t> TypeAndData;
  std::span<const std::uint8_t> Data;
  std::uint32_t Crc = 0;  // the checksum the file gives
  bool CrcHolds() const { return ChunkCrc(TypeAndData) == Crc; }
};

// A file's chunks in order, up to and including IEND. Complete says the walk
// reached IEND with every chunk whole; otherwise it stopped at End, where a
// chunk runs past the end of the data. After IEND, End is where it ends.
struct TPngChunks {
  bool Signed = false;
  std::vector<TPngChunk> Chunks;
  bool Complete = false;
  std::size_t End = 0;
};

inline TPngChunks ReadPngChunks(std::span<const std::uint8_t> File) {
  TPngChunks Result;
  Result.Signed =
      File.size() >= sizeof Signature && std::equal(std::begin(Signature), std::end(Signature), File.begin());
  std::size_t At = sizeof Signature;
  while (Result.Signed && At + 12 <= File.size()) {
    const std::size_t Length = GetU32(File, At);
    if (At + 12 + Length > File.size()) break;
    TPngChunk Chunk;
    Chunk.Type.assign(reinterpret_cast<const char*>(&File[At + 4]), 4);
    Chunk.At = At;
    Chunk.TypeAndData = File.subspan(At + 4, 4 + Length);
    Chunk.Data = File.subspan(At + 8, Length);
    Chunk.Crc = GetU32(File, At + 8 + Length);
    Result.Chunks.push_back(Chunk);
    At += 12 + Length;
    if (Result.Chunks.back().Type == "IEND") {
      Result.Complete = true;
      break;
    }
  }
  Result.End = At;
  return Result;
}

// Gives the chunk whose data starts at DataAt the checksum of what it now
// holds, so that only what a test broke in it is wrong.
inline void SealChunk(Bytes& File, std::size_t DataAt) {
  const std::size_t Length = GetU32(File, DataAt - 8);
  const std::uint32_t Crc = ChunkCrc(std::span<const std::uint8_t>(File).subspan(DataAt - 4, 4 + Length));
  for (int K = 0; K < 4; ++K) File[DataAt + Length + K] = static_cast<std::uint8_t>(Crc >> (24 - 8 * K));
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

  Bytes Out(std::begin(Signature), std::end(Signature));
  Bytes Header;
  PutU32(Header, static_cast<std::uint32_t>(Width));
  PutU32(Header, static_cast<std::uint32_t>(Height));
  Header.insert(Header.end(), {8, static_cast<std::uint8_t>(Alpha ? 6 : 2), 0, 0, 0});
  PutChunk(Out, "IHDR", Header);
  PutChunk(Out, "IDAT", Compressed);
  PutChunk(Out, "IEND", {});
  return Out;
}
