// PNG decoding and encoding over zlib alone. The file's chunks are read here
// (lengths, CRCs, the header, palette and transparency, the image data, the
// end), the image data is inflated a row at a time and unfiltered, and every
// colour type and bit depth, interlaced or not, becomes premultiplied pixels.
// The Windows program decodes its pictures with it: nothing beyond the
// program itself is loaded for them, no COM class and no imaging library, on
// the way to the window's first frame.
#include "platform/pngcodec/pngcodec.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/drawing/pixels.h"
#include "platform/graphics/pictures.h"

namespace pngcodec {

namespace {

[[noreturn]] void Invalid(const std::string& Reason) {
  throw EInvalidGraphic(u"PNG image is not valid: " + FromUtf8(Reason));
}

constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

enum ColorType : std::uint8_t { Grey = 0, Rgb = 2, Indexed = 3, GreyAlpha = 4, Rgba = 6 };

std::uint32_t BigEndian(const std::uint8_t* P) {
  return (std::uint32_t{P[0]} << 24) | (std::uint32_t{P[1]} << 16) | (std::uint32_t{P[2]} << 8) | P[3];
}

void PutBigEndian(std::vector<std::uint8_t>& Out, std::uint32_t V) {
  for (int Shift = 24; Shift >= 0; Shift -= 8) Out.push_back(static_cast<std::uint8_t>(V >> Shift));
}

std::uint32_t Crc(const std::uint8_t* Data, size_t Size) {
  return static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), Data, static_cast<uInt>(Size)));
}

int Channels(std::uint8_t Type) {
  switch (Type) {
    case Rgb: return 3;
    case GreyAlpha: return 2;
    case Rgba: return 4;
    default: return 1;
  }
}

// The bit depths the format allows for each colour type.
bool ValidDepth(std::uint8_t Type, std::uint8_t Depth) {
  switch (Type) {
    case Grey: return Depth == 1 || Depth == 2 || Depth == 4 || Depth == 8 || Depth == 16;
    case Indexed: return Depth == 1 || Depth == 2 || Depth == 4 || Depth == 8;
    case Rgb:
    case GreyAlpha:
    case Rgba: return Depth == 8 || Depth == 16;
    default: return false;
  }
}

struct THeader {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  std::uint8_t Depth = 0;
  std::uint8_t Type = 0;
  bool Interlaced = false;
};

// What decoding takes from the file; the spans point into the file's data.
struct TChunks {
  THeader Header;
  std::span<const std::uint8_t> Palette;
  std::span<const std::uint8_t> Transparency;
  std::vector<std::span<const std::uint8_t>> ImageData;
};

THeader ReadHeader(const std::uint8_t* Body) {
  THeader H;
  H.Width = BigEndian(Body);
  H.Height = BigEndian(Body + 4);
  H.Depth = Body[8];
  H.Type = Body[9];
  CheckPictureSize(u"PNG", H.Width, H.Height);
  if (!ValidDepth(H.Type, H.Depth)) Invalid("bad colour type or bit depth");
  if (Body[10] != 0 || Body[11] != 0 || Body[12] > 1) Invalid("unknown compression, filter or interlace method");
  H.Interlaced = Body[12] == 1;
  return H;
}

// Walks the chunks from the signature to IEND: a chunk running past the end,
// a bad CRC, a missing or malformed header, image data split by other chunks
// or missing altogether, an indexed image without its palette, or a critical
// chunk of a kind the format does not define refuse the file. Transparency
// of a size that does not fit the image is left out, as viewers leave it.
TChunks ReadChunks(std::span<const std::uint8_t> Data) {
  if (Data.size() < sizeof Signature || std::memcmp(Data.data(), Signature, sizeof Signature) != 0)
    Invalid("not a PNG signature");
  TChunks Chunks;
  bool SawHeader = false;
  bool DataEnded = false;
  for (size_t At = sizeof Signature;;) {
    if (Data.size() - At < 12) Invalid("truncated file");
    const std::uint32_t Length = BigEndian(&Data[At]);
    if (Length > Data.size() - At - 12) Invalid("truncated file");
    const std::uint8_t* Type = &Data[At + 4];
    const std::uint8_t* Body = &Data[At + 8];
    const std::string Name(reinterpret_cast<const char*>(Type), 4);
    // A fuzzing build takes any CRC, so that the fuzzer reaches what the
    // checksum guards.
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    if (BigEndian(Body + Length) != Crc(Type, Length + 4)) Invalid("bad CRC in chunk " + Name);
#endif
    const std::span<const std::uint8_t> Content(Body, Length);
    At += 12 + Length;
    if (!SawHeader && Name != "IHDR") Invalid("missing IHDR");
    if (!Chunks.ImageData.empty() && Name != "IDAT") DataEnded = true;
    if (Name == "IHDR") {
      if (SawHeader || Length != 13) Invalid("malformed IHDR");
      SawHeader = true;
      Chunks.Header = ReadHeader(Body);
    } else if (Name == "PLTE") {
      if (!Chunks.Palette.empty() || Length == 0 || Length % 3 != 0 || Length > 3 * 256) Invalid("malformed PLTE");
      if (!Chunks.ImageData.empty()) Invalid("PLTE after the image data");
      Chunks.Palette = Content;
    } else if (Name == "tRNS") {
      const std::uint8_t T = Chunks.Header.Type;
      const bool Fits = (T == Grey && Length == 2) || (T == Rgb && Length == 6) ||
                        (T == Indexed && Length >= 1 && Length <= Chunks.Palette.size() / 3);
      if (Fits && Chunks.ImageData.empty()) Chunks.Transparency = Content;
    } else if (Name == "IDAT") {
      if (DataEnded) Invalid("image data split by other chunks");
      if (Chunks.Header.Type == Indexed && Chunks.Palette.empty()) Invalid("missing PLTE");
      Chunks.ImageData.push_back(Content);
    } else if (Name == "IEND") {
      if (Chunks.ImageData.empty()) Invalid("no image data");
      return Chunks;
    } else if ((Type[0] & 0x20) == 0) {
      Invalid("unknown critical chunk " + Name);
    }
  }
}

// The image data's zlib stream over its chunks, read a given number of bytes
// at a time.
class TImageStream {
 public:
  explicit TImageStream(const std::vector<std::span<const std::uint8_t>>& Chunks) : FChunks(Chunks) {
    if (inflateInit(&FStream) != Z_OK) Invalid("out of memory");
  }
  ~TImageStream() { inflateEnd(&FStream); }
  TImageStream(const TImageStream&) = delete;
  TImageStream& operator=(const TImageStream&) = delete;

  void Read(std::uint8_t* Out, size_t Size) {
    FStream.next_out = Out;
    FStream.avail_out = static_cast<uInt>(Size);
    while (FStream.avail_out > 0) {
      if (FStream.avail_in == 0 && FNext < FChunks.size()) {
        FStream.next_in = const_cast<Bytef*>(FChunks[FNext].data());
        FStream.avail_in = static_cast<uInt>(FChunks[FNext].size());
        ++FNext;
      }
      const int Result = inflate(&FStream, Z_NO_FLUSH);
      if (Result == Z_STREAM_END || (Result == Z_BUF_ERROR && FStream.avail_in == 0 && FNext == FChunks.size())) {
        if (FStream.avail_out > 0) Invalid("too little image data");
      } else if (Result != Z_OK && Result != Z_BUF_ERROR) {
        Invalid(std::string("undecodable image data") + (FStream.msg ? std::string(" (") + FStream.msg + ")" : ""));
      }
    }
  }

 private:
  const std::vector<std::span<const std::uint8_t>>& FChunks;
  size_t FNext = 0;
  z_stream FStream{};
};

std::uint8_t Paeth(std::uint8_t A, std::uint8_t B, std::uint8_t C) {
  const int P = A + B - C;
  const int PA = std::abs(P - A), PB = std::abs(P - B), PC = std::abs(P - C);
  if (PA <= PB && PA <= PC) return A;
  return PB <= PC ? B : C;
}

// Undoes a row's filter in place; Previous is the row above as it was
// unfiltered (zeros for the first row of a pass), Step the bytes of a whole
// pixel, at least one.
void Unfilter(std::uint8_t Filter, std::uint8_t* Row, const std::uint8_t* Previous, size_t Size, size_t Step) {
  switch (Filter) {
    case 0: return;
    case 1:
      for (size_t I = Step; I < Size; ++I) Row[I] = static_cast<std::uint8_t>(Row[I] + Row[I - Step]);
      return;
    case 2:
      for (size_t I = 0; I < Size; ++I) Row[I] = static_cast<std::uint8_t>(Row[I] + Previous[I]);
      return;
    case 3:
      for (size_t I = 0; I < Size; ++I) {
        const unsigned Left = I >= Step ? Row[I - Step] : 0;
        Row[I] = static_cast<std::uint8_t>(Row[I] + ((Left + Previous[I]) >> 1));
      }
      return;
    case 4:
      for (size_t I = 0; I < Size; ++I) {
        const std::uint8_t Left = I >= Step ? Row[I - Step] : 0;
        const std::uint8_t UpLeft = I >= Step ? Previous[I - Step] : 0;
        Row[I] = static_cast<std::uint8_t>(Row[I] + Paeth(Left, Previous[I], UpLeft));
      }
      return;
    default: Invalid("unknown row filter " + std::to_string(Filter));
  }
}

// Turns the unfiltered rows of the file's colour type into straight ARGB.
class TPixelReader {
 public:
  explicit TPixelReader(const TChunks& Chunks) : FHeader(Chunks.Header), FChannels(Channels(Chunks.Header.Type)) {
    std::fill(std::begin(FPalette), std::end(FPalette), 0xFF000000u);
    for (size_t I = 0; I * 3 + 2 < Chunks.Palette.size(); ++I) {
      const std::uint8_t* E = &Chunks.Palette[I * 3];
      FPalette[I] = 0xFF000000u | (std::uint32_t{E[0]} << 16) | (std::uint32_t{E[1]} << 8) | E[2];
    }
    const std::span<const std::uint8_t> T = Chunks.Transparency;
    if (FHeader.Type == Indexed) {
      for (size_t I = 0; I < T.size(); ++I) FPalette[I] = (FPalette[I] & 0x00FFFFFFu) | (std::uint32_t{T[I]} << 24);
    } else if (!T.empty()) {
      FKeyed = true;
      for (size_t C = 0; C * 2 + 1 < T.size(); ++C) FKey[C] = (unsigned{T[C * 2]} << 8) | T[C * 2 + 1];
    }
  }

  size_t RowBytes(std::uint32_t Width) const { return (size_t{Width} * FHeader.Depth * FChannels + 7) / 8; }
  size_t PixelBytes() const { return std::max<size_t>(1, size_t{FHeader.Depth} * FChannels / 8); }

  std::uint32_t Pixel(const std::uint8_t* Row, std::uint32_t X) const {
    unsigned S[4] = {0, 0, 0, 0};
    for (int C = 0; C < FChannels; ++C) S[C] = Sample(Row, size_t{X} * FChannels + C);
    if (FHeader.Type == Indexed) return FPalette[S[0]];
    const bool Key = FKeyed && S[0] == FKey[0] && (FChannels == 1 || (S[1] == FKey[1] && S[2] == FKey[2]));
    switch (FHeader.Type) {
      case Grey: return Argb(Key ? 0 : 255, Eight(S[0]), Eight(S[0]), Eight(S[0]));
      case GreyAlpha: return Argb(Eight(S[1]), Eight(S[0]), Eight(S[0]), Eight(S[0]));
      case Rgb: return Argb(Key ? 0 : 255, Eight(S[0]), Eight(S[1]), Eight(S[2]));
      default: return Argb(Eight(S[3]), Eight(S[0]), Eight(S[1]), Eight(S[2]));
    }
  }

 private:
  static std::uint32_t Argb(unsigned A, unsigned R, unsigned G, unsigned B) {
    return (A << 24) | (R << 16) | (G << 8) | B;
  }

  // The Index-th sample of a row at the file's depth.
  unsigned Sample(const std::uint8_t* Row, size_t Index) const {
    switch (FHeader.Depth) {
      case 16: return (unsigned{Row[Index * 2]} << 8) | Row[Index * 2 + 1];
      case 8: return Row[Index];
      default: {
        const size_t Bit = Index * FHeader.Depth;
        const unsigned Shift = 8 - FHeader.Depth - static_cast<unsigned>(Bit % 8);
        return (Row[Bit / 8] >> Shift) & ((1u << FHeader.Depth) - 1);
      }
    }
  }

  // A sample at the file's depth as eight bits, rounded to nearest.
  unsigned Eight(unsigned V) const {
    switch (FHeader.Depth) {
      case 16: return (V * 255 + 32767) / 65535;
      case 8: return V;
      default: return V * 255 / ((1u << FHeader.Depth) - 1);
    }
  }

  THeader FHeader;
  int FChannels;
  // An index beyond the palette is opaque black.
  std::uint32_t FPalette[256];
  bool FKeyed = false;
  unsigned FKey[3] = {0, 0, 0};
};

// One pass of the image: every XStep-th pixel from X0 of every YStep-th row
// from Y0; a whole image that is not interlaced is one pass from 0, 0 in
// steps of 1.
struct TPass {
  std::uint32_t X0, Y0, XStep, YStep;
};

constexpr TPass WholeImage{0, 0, 1, 1};
constexpr TPass Adam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

}  // namespace

TPixelBuffer Decode(std::span<const std::uint8_t> Data, bool& HasAlpha) {
  const TChunks Chunks = ReadChunks(Data);
  const THeader& H = Chunks.Header;
  const TPixelReader Reader(Chunks);
  TImageStream Stream(Chunks.ImageData);

  TPixelBuffer Out;
  Out.Width = static_cast<int>(H.Width);
  Out.Height = static_cast<int>(H.Height);
  Out.Pixels.resize(size_t{H.Width} * H.Height);
  const std::span<const TPass> Passes = H.Interlaced ? std::span<const TPass>(Adam7) : std::span(&WholeImage, 1);
  std::vector<std::uint8_t> Row, Previous;
  for (const TPass& P : Passes) {
    if (P.X0 >= H.Width || P.Y0 >= H.Height) continue;
    const std::uint32_t Width = (H.Width - P.X0 + P.XStep - 1) / P.XStep;
    const size_t Bytes = Reader.RowBytes(Width);
    Row.assign(Bytes + 1, 0);
    Previous.assign(Bytes, 0);
    for (std::uint32_t Y = P.Y0; Y < H.Height; Y += P.YStep) {
      Stream.Read(Row.data(), Row.size());
      std::uint8_t* Samples = Row.data() + 1;
      Unfilter(Row[0], Samples, Previous.data(), Bytes, Reader.PixelBytes());
      std::uint32_t* Line = Out.Pixels.data() + size_t{Y} * H.Width;
      for (std::uint32_t I = 0; I < Width; ++I) Line[P.X0 + I * P.XStep] = Reader.Pixel(Samples, I);
      std::copy(Samples, Samples + Bytes, Previous.begin());
    }
  }

  HasAlpha = H.Type == GreyAlpha || H.Type == Rgba || !Chunks.Transparency.empty();
  if (HasAlpha)
    for (std::uint32_t& P : Out.Pixels) P = draw::Premultiply(P);
  return Out;
}

std::vector<std::uint8_t> Encode(const TPixelBuffer& Image, bool Alpha) {
  const size_t Channels = Alpha ? 4 : 3;
  const size_t RowBytes = size_t(Image.Width) * Channels;
  std::vector<std::uint8_t> Raw;
  Raw.reserve((RowBytes + 1) * size_t(Image.Height));
  for (int Y = 0; Y < Image.Height; ++Y) {
    Raw.push_back(0);
    for (int X = 0; X < Image.Width; ++X) {
      // Straight samples load back to the very same premultiplied pixels.
      const std::uint32_t P = Alpha ? draw::Unpremultiply(Image.At(X, Y)) : Image.At(X, Y);
      Raw.insert(Raw.end(),
                 {static_cast<std::uint8_t>(P >> 16), static_cast<std::uint8_t>(P >> 8), static_cast<std::uint8_t>(P)});
      if (Alpha) Raw.push_back(static_cast<std::uint8_t>(P >> 24));
    }
  }
  uLongf Packed = compressBound(static_cast<uLong>(Raw.size()));
  std::vector<std::uint8_t> Deflated(Packed);
  if (compress(Deflated.data(), &Packed, Raw.data(), static_cast<uLong>(Raw.size())) != Z_OK)
    throw EInvalidGraphic(u"PNG image cannot be encoded: out of memory");
  Deflated.resize(Packed);

  std::vector<std::uint8_t> Out(std::begin(Signature), std::end(Signature));
  auto Chunk = [&Out](const char* Type, std::span<const std::uint8_t> Body) {
    PutBigEndian(Out, static_cast<std::uint32_t>(Body.size()));
    const size_t Start = Out.size();
    Out.insert(Out.end(), Type, Type + 4);
    Out.insert(Out.end(), Body.begin(), Body.end());
    PutBigEndian(Out, Crc(&Out[Start], Out.size() - Start));
  };
  std::vector<std::uint8_t> Header;
  PutBigEndian(Header, static_cast<std::uint32_t>(Image.Width));
  PutBigEndian(Header, static_cast<std::uint32_t>(Image.Height));
  Header.insert(Header.end(), {8, static_cast<std::uint8_t>(Alpha ? Rgba : Rgb), 0, 0, 0});
  Chunk("IHDR", Header);
  Chunk("IDAT", Deflated);
  Chunk("IEND", {});
  return Out;
}

}  // namespace pngcodec
