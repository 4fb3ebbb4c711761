// PNG decoding and encoding with the Windows Imaging Component, which every
// Windows has. The file's chunks are checked here first (lengths, CRCs, the
// header, the end), so damaged data is refused the same way on every version
// of Windows and under Wine, and whether the image has transparency of its
// own is read from the file, not from the pixel format the decoder picks.
#include "platform/drawing/pixels.h"
#include "platform/graphics/pictures.h"
#include "platform/pngcodec/pngcodec.h"

#include "platform/gdi/windows_headers.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gdi/comref.h"

namespace pngcodec {

namespace {

[[noreturn]] void Invalid(const std::string& Reason) {
  throw EInvalidGraphic(u"PNG image is not valid: " + FromUtf8(Reason));
}

[[noreturn]] void Failed(const char* Step, HRESULT Result) {
  char Text[96];
  std::snprintf(Text, sizeof Text, "%s (0x%08lX)", Step, static_cast<unsigned long>(Result));
  Invalid(Text);
}

std::uint32_t BigEndian(const std::uint8_t* P) {
  return (std::uint32_t{P[0]} << 24) | (std::uint32_t{P[1]} << 16) | (std::uint32_t{P[2]} << 8) | P[3];
}

std::uint32_t Crc32(const std::uint8_t* Data, size_t Size) {
  static const std::array<std::uint32_t, 256> Table = [] {
    std::array<std::uint32_t, 256> T{};
    for (std::uint32_t N = 0; N < 256; ++N) {
      std::uint32_t C = N;
      for (int K = 0; K < 8; ++K) C = (C & 1) ? 0xEDB88320u ^ (C >> 1) : C >> 1;
      T[N] = C;
    }
    return T;
  }();
  std::uint32_t C = 0xFFFFFFFFu;
  for (size_t I = 0; I < Size; ++I) C = Table[(C ^ Data[I]) & 0xFF] ^ (C >> 8);
  return C ^ 0xFFFFFFFFu;
}

constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct THeader {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  bool HasAlpha = false;
};

// Walks the chunks from the signature to IEND and refuses what libpng would
// refuse before decoding: a short file, a chunk running past the end, a bad
// CRC, a missing or malformed header, no image data.
THeader CheckChunks(std::span<const std::uint8_t> Data) {
  if (Data.size() < sizeof Signature || std::memcmp(Data.data(), Signature, sizeof Signature) != 0)
    Invalid("not a PNG signature");
  THeader Header;
  bool SawHeader = false;
  bool SawData = false;
  for (size_t At = sizeof Signature;;) {
    if (Data.size() - At < 12) Invalid("truncated file");
    const std::uint32_t Length = BigEndian(&Data[At]);
    if (Length > Data.size() - At - 12) Invalid("truncated file");
    const std::uint8_t* Type = &Data[At + 4];
    const std::uint8_t* Body = &Data[At + 8];
    if (BigEndian(Body + Length) != Crc32(Type, Length + 4))
      Invalid("bad CRC in chunk " + std::string(reinterpret_cast<const char*>(Type), 4));
    const std::string Name(reinterpret_cast<const char*>(Type), 4);
    if (!SawHeader && Name != "IHDR") Invalid("missing IHDR");
    if (Name == "IHDR") {
      if (SawHeader || Length != 13) Invalid("malformed IHDR");
      SawHeader = true;
      Header.Width = BigEndian(Body);
      Header.Height = BigEndian(Body + 4);
      Header.HasAlpha = (Body[9] & 4) != 0;
    } else if (Name == "tRNS") {
      Header.HasAlpha = true;
    } else if (Name == "IDAT") {
      SawData = true;
    } else if (Name == "IEND") {
      if (!SawData) Invalid("no image data");
      return Header;
    }
    At += 12 + Length;
  }
}

// COM stays initialised on a thread that decoded once; the backend has
// initialised it already on the main thread.
IWICImagingFactory& Factory() {
  thread_local TComRef<IWICImagingFactory> Instance = [] {
    const HRESULT Init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(Init) && Init != RPC_E_CHANGED_MODE) Failed("COM unavailable", Init);
    TComRef<IWICImagingFactory> F;
    const HRESULT Made = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_IWICImagingFactory, reinterpret_cast<void**>(F.Receive()));
    if (FAILED(Made)) Failed("no imaging component", Made);
    return F;
  }();
  return *Instance.Get();
}

void Check(HRESULT Result, const char* Step) {
  if (FAILED(Result)) Failed(Step, Result);
}

}  // namespace

TPixelBuffer Decode(std::span<const std::uint8_t> Data, bool& HasAlpha) {
  const THeader Header = CheckChunks(Data);
  if (Header.Width == 0 || Header.Height == 0 || Header.Width > static_cast<std::uint32_t>(MaxPictureSide) ||
      Header.Height > static_cast<std::uint32_t>(MaxPictureSide))
    Invalid("bad dimensions");

  IWICImagingFactory& F = Factory();
  TComRef<IWICStream> Stream;
  Check(F.CreateStream(Stream.Receive()), "no stream");
  Check(Stream->InitializeFromMemory(const_cast<BYTE*>(Data.data()), static_cast<DWORD>(Data.size())),
        "unreadable data");
  // The PNG decoder by its class: asking the factory for one of the container
  // format walks every decoder registered on the system first.
  TComRef<IWICBitmapDecoder> Decoder;
  if (FAILED(CoCreateInstance(CLSID_WICPngDecoder, nullptr, CLSCTX_INPROC_SERVER, IID_IWICBitmapDecoder,
                              reinterpret_cast<void**>(Decoder.Receive()))))
    Check(F.CreateDecoder(GUID_ContainerFormatPng, nullptr, Decoder.Receive()), "no PNG decoder");
  Check(Decoder->Initialize(Stream.Get(), WICDecodeMetadataCacheOnDemand), "unreadable header");
  TComRef<IWICBitmapFrameDecode> Frame;
  Check(Decoder->GetFrame(0, Frame.Receive()), "no image");
  UINT Width = 0, Height = 0;
  Check(Frame->GetSize(&Width, &Height), "no size");
  if (Width != Header.Width || Height != Header.Height) Invalid("inconsistent size");
  // Straight BGRA from every source format, converted only where the
  // decoder gives another; the premultiplication below rounds as the rest of
  // the picture code does.
  WICPixelFormatGUID Format{};
  Check(Frame->GetPixelFormat(&Format), "no pixel format");
  IWICBitmapSource* Source = Frame.Get();
  TComRef<IWICFormatConverter> Converter;
  if (Format != GUID_WICPixelFormat32bppBGRA) {
    Check(F.CreateFormatConverter(Converter.Receive()), "no converter");
    Check(Converter->Initialize(Frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                WICBitmapPaletteTypeCustom),
          "unsupported pixel format");
    Source = Converter.Get();
  }
  TPixelBuffer Out;
  Out.Width = static_cast<int>(Width);
  Out.Height = static_cast<int>(Height);
  Out.Pixels.resize(static_cast<size_t>(Width) * Height);
  Check(Source->CopyPixels(nullptr, Width * 4, static_cast<UINT>(Out.Pixels.size() * 4),
                           reinterpret_cast<BYTE*>(Out.Pixels.data())),
        "undecodable image data");

  HasAlpha = Header.HasAlpha;
  if (HasAlpha) {
    for (std::uint32_t& P : Out.Pixels) P = draw::Premultiply(P);
  } else {
    for (std::uint32_t& P : Out.Pixels) P |= 0xFF000000u;
  }
  return Out;
}

std::vector<std::uint8_t> Encode(const TPixelBuffer& Image, bool Alpha) {
  auto Fail = [](HRESULT Result) {
    char Text[64];
    std::snprintf(Text, sizeof Text, "PNG image cannot be encoded (0x%08lX)", static_cast<unsigned long>(Result));
    throw EInvalidGraphic(FromUtf8(Text));
  };
  auto Try = [&](HRESULT Result) {
    if (FAILED(Result)) Fail(Result);
  };
  const int Channels = Alpha ? 4 : 3;
  const UINT Stride = static_cast<UINT>((Image.Width * Channels + 3) & ~3);
  std::vector<std::uint8_t> Samples(static_cast<size_t>(Stride) * Image.Height);
  for (int Y = 0; Y < Image.Height; ++Y) {
    std::uint8_t* Row = Samples.data() + static_cast<size_t>(Y) * Stride;
    for (int X = 0; X < Image.Width; ++X) {
      // Straight samples load back to the very same premultiplied pixels.
      const std::uint32_t P = Alpha ? draw::Unpremultiply(Image.At(X, Y)) : Image.At(X, Y);
      std::uint8_t* Out = Row + static_cast<size_t>(X) * Channels;
      Out[0] = static_cast<std::uint8_t>(P);
      Out[1] = static_cast<std::uint8_t>(P >> 8);
      Out[2] = static_cast<std::uint8_t>(P >> 16);
      if (Alpha) Out[3] = static_cast<std::uint8_t>(P >> 24);
    }
  }

  IWICImagingFactory& F = Factory();
  TComRef<IStream> Memory;
  Try(CreateStreamOnHGlobal(nullptr, TRUE, Memory.Receive()));
  TComRef<IWICBitmapEncoder> Encoder;
  Try(F.CreateEncoder(GUID_ContainerFormatPng, nullptr, Encoder.Receive()));
  Try(Encoder->Initialize(Memory.Get(), WICBitmapEncoderNoCache));
  TComRef<IWICBitmapFrameEncode> Frame;
  TComRef<IPropertyBag2> Options;
  Try(Encoder->CreateNewFrame(Frame.Receive(), Options.Receive()));
  Try(Frame->Initialize(Options.Get()));
  Try(Frame->SetSize(static_cast<UINT>(Image.Width), static_cast<UINT>(Image.Height)));
  WICPixelFormatGUID Format = Alpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
  Try(Frame->SetPixelFormat(&Format));
  if (Format != (Alpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR)) Fail(E_UNEXPECTED);
  Try(Frame->WritePixels(static_cast<UINT>(Image.Height), Stride, static_cast<UINT>(Samples.size()), Samples.data()));
  Try(Frame->Commit());
  Try(Encoder->Commit());

  STATSTG Info{};
  Try(Memory->Stat(&Info, STATFLAG_NONAME));
  std::vector<std::uint8_t> Out(static_cast<size_t>(Info.cbSize.QuadPart));
  LARGE_INTEGER Start{};
  Try(Memory->Seek(Start, STREAM_SEEK_SET, nullptr));
  ULONG Read = 0;
  Try(Memory->Read(Out.data(), static_cast<ULONG>(Out.size()), &Read));
  Out.resize(Read);
  return Out;
}

}  // namespace pngcodec
