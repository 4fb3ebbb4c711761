/*
 * Encoded pictures are decoded into 32-bit pixel buffers and drawn at the size asked for, with a
 * denser drawing taking over on surfaces of more than one device pixel to a unit. TPicture finds
 * the format by signature in a registry, lets the new graphic load the data, then holds it and
 * passes its changes on. TBitmap::Draw chooses the pixels for the surface, applies the transparent
 * colour and leaves scaling to DrawPixels. The keyed and scaled copies are kept between paints, so
 * whatever alters the pixels must call Changed, which drops them.
 */
#include "platform/graphics/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/drawing/pixels.h"

namespace {

constexpr std::uint32_t OpaqueBlack = 0xFF000000u;

// Beyond this many pixels a scaled copy costs more memory than it saves time.
constexpr long long MaxScaledCopy = 4 << 20;

// The colour of a premultiplied pixel with its alpha taken out.
TColor PixelColor(std::uint32_t Pixel) {
  const std::uint32_t Straight = draw::Unpremultiply(Pixel);
  return RGB((Straight >> 16) & 0xFF, (Straight >> 8) & 0xFF, Straight & 0xFF);
}

// Assembled byte by byte, so neither alignment nor the machine's byte order matters. The caller
// must have checked that four bytes exist from At on.
std::uint32_t ReadU32(std::span<const std::uint8_t> D, size_t At) {
  return static_cast<std::uint32_t>(D[At]) | (static_cast<std::uint32_t>(D[At + 1]) << 8) |
         (static_cast<std::uint32_t>(D[At + 2]) << 16) | (static_cast<std::uint32_t>(D[At + 3]) << 24);
}

std::uint16_t ReadU16(std::span<const std::uint8_t> D, size_t At) {
  return static_cast<std::uint16_t>(D[At] | (D[At + 1] << 8));
}

constexpr size_t FileHeaderSize = 14;
constexpr size_t InfoHeaderSize = 40;
constexpr std::uint32_t BI_RGB = 0;

TPixelBuffer DecodeBmp(std::span<const std::uint8_t> Data) {
  // These 54 bytes cover all the fixed header reads below and keep the subtraction in the header
  // size check from wrapping.
  if (Data.size() < FileHeaderSize + InfoHeaderSize || Data[0] != 'B' || Data[1] != 'M')
    throw EInvalidGraphic(u"Bitmap image is not valid: the data is too short or not a bitmap");
  const std::uint32_t PixelOffset = ReadU32(Data, 10);
  const std::uint32_t HeaderSize = ReadU32(Data, 14);
  if (HeaderSize < InfoHeaderSize || HeaderSize > Data.size() - FileHeaderSize)
    throw EInvalidGraphic(u"Bitmap image is not valid: unsupported header");
  const auto Width = static_cast<std::int32_t>(ReadU32(Data, 18));
  const auto RawHeight = static_cast<std::int32_t>(ReadU32(Data, 22));
  const std::uint16_t Planes = ReadU16(Data, 26);
  const std::uint16_t BitCount = ReadU16(Data, 28);
  const std::uint32_t Compression = ReadU32(Data, 30);
  if (Planes != 1 || (BitCount != 24 && BitCount != 32) || Compression != BI_RGB)
    throw EInvalidGraphic(u"Bitmap image is not valid: only uncompressed 24- and 32-bit bitmaps are supported");
  const bool TopDown = RawHeight < 0;
  // Negated in 64 bits, because the lowest 32-bit value has no positive counterpart in 32 bits.
  const std::int64_t Height = TopDown ? -static_cast<std::int64_t>(RawHeight) : RawHeight;
  // Must come before the size arithmetic: Height - 1 and the casts to size_t need positive values.
  CheckPictureSize(u"Bitmap", Width, Height);
  const size_t BytesPerPixel = BitCount / 8;
  // Rows are padded to a multiple of four bytes: 5 pixels of 3 bytes are 15, so the stride is 16.
  const size_t Stride = (static_cast<size_t>(Width) * BytesPerPixel + 3) / 4 * 4;
  // The last row may come without its padding: 5 x 2 pixels at 24 bits need 16 + 15 = 31 bytes,
  // not 32.
  const size_t Needed = Stride * static_cast<size_t>(Height - 1) + static_cast<size_t>(Width) * BytesPerPixel;
  // The offset is compared with the size before it is subtracted from it, so the unsigned
  // difference cannot wrap.
  if (PixelOffset < FileHeaderSize + HeaderSize || PixelOffset > Data.size() || Data.size() - PixelOffset < Needed)
    throw EInvalidGraphic(u"Bitmap image is not valid: the pixel data is truncated");

  TPixelBuffer Image;
  Image.Width = Width;
  Image.Height = static_cast<int>(Height);
  Image.Pixels.resize(static_cast<size_t>(Width) * Image.Height);
  for (int Y = 0; Y < Image.Height; ++Y) {
    // Bottom-up files store the lowest row first: with three rows, row 0 of the image is read from
    // stored row 2.
    const size_t Row = TopDown ? Y : Image.Height - 1 - Y;
    const std::uint8_t* Src = Data.data() + PixelOffset + Row * Stride;
    std::uint32_t* Dst = Image.Pixels.data() + static_cast<size_t>(Y) * Width;
    // Bytes come as blue, green, red. The fourth byte of a 32-bit pixel is skipped, not read as
    // alpha, so the decoded pixels are all opaque.
    for (int X = 0; X < Width; ++X, Src += BytesPerPixel)
      Dst[X] =
          OpaqueBlack | (static_cast<std::uint32_t>(Src[2]) << 16) | (static_cast<std::uint32_t>(Src[1]) << 8) | Src[0];
  }
  return Image;
}

// Built on first use, so formats can be registered even while other static objects are still being
// initialised.
std::vector<TFileFormat>& Registry() {
  static std::vector<TFileFormat> Formats = {
      {u"bmp", u"Bitmaps", [] { return std::unique_ptr<TGraphic>(std::make_unique<TBitmap>()); }},
  };
  return Formats;
}

void PutLE(std::vector<std::uint8_t>& B, size_t At, std::uint32_t Value, int Size) {
  for (int K = 0; K < Size; ++K) B[At + K] = static_cast<std::uint8_t>(Value >> (8 * K));
}

}  // namespace

void CheckPictureSize(const String& Format, long long Width, long long Height) {
  // Sides are checked before the area, so the product below is taken only of positive, bounded
  // values. The limits themselves are allowed.
  if (Width <= 0 || Height <= 0 || Width > MaxPictureSide || Height > MaxPictureSide)
    throw EInvalidGraphic(Format + u" image is not valid: bad dimensions (" + IntToStr(Width) + u" x " +
                          IntToStr(Height) + u")");
  if (Width * Height > MaxPicturePixels)
    throw EInvalidGraphic(Format + u" image is not valid: " + IntToStr(Width) + u" x " + IntToStr(Height) +
                          u" pixels is more than a picture may have (" + IntToStr(MaxPicturePixels) + u")");
}

// TGraphic

// Kept encoded until a surface first needs it: a window on an ordinary
// screen never pays for decoding it, one at 150 % only for its own.
struct TGraphic::TDenseDrawing {
  double Scale = 2;
  std::vector<std::uint8_t> Data;
  // Set by the first attempt, whether or not it succeeds. After that attempt, Pixels without a
  // size mean that the drawing did not decode.
  bool Tried = false;
  TPixelBuffer Pixels;

  // The drawing's pixels, decoded on the first call; null when they do not
  // decode.
  const TPixelBuffer* Decoded();
};

namespace {

std::unique_ptr<TGraphic> GraphicFor(std::span<const std::uint8_t> Data) {
  // Searched from the newest registration back, so a later format can take over a signature that
  // an earlier one also accepts. The graphic returned has only looked at the signature and still
  // has to load the data; null means no format matched.
  const std::vector<TFileFormat>& Formats = Registry();
  for (auto It = Formats.rbegin(); It != Formats.rend(); ++It) {
    std::unique_ptr<TGraphic> Graphic = It->Factory();
    if (Graphic && Graphic->MatchesSignature(Data)) return Graphic;
  }
  return nullptr;
}

// Scales are DPI / 96 or written as decimals; two that close are one.
bool SameScale(double A, double B) { return std::abs(A - B) < 1e-6; }

}  // namespace

const TPixelBuffer* TGraphic::TDenseDrawing::Decoded() {
  if (!Tried) {
    Tried = true;
    // The signature matched when the data came in; a body that does not
    // decode leaves the picture to its other drawings, as on a plain screen.
    try {
      std::unique_ptr<TGraphic> Graphic = GraphicFor(Data);
      Graphic->LoadFromMemory(Data);
      Pixels = Graphic->Image();
    } catch (const EInvalidGraphic&) {
      Pixels = TPixelBuffer{};
    }
    // The encoded bytes are of no more use, whichever way decoding went. clear alone would keep
    // their capacity.
    Data.clear();
    Data.shrink_to_fit();
  }
  return Pixels.Width > 0 && Pixels.Height > 0 ? &Pixels : nullptr;
}

void TGraphic::SetDenseDrawing(double Scale, std::span<const std::uint8_t> Data) {
  // Written as a negation so that NaN, which fails every comparison, is refused too.
  if (!(Scale > 1) || SameScale(Scale, 1)) throw EInvalidGraphic(u"A denser drawing needs a scale above 1");
  // Only the signature is tested here. A damaged body shows up at the first draw that wants it,
  // and PixelsFor then moves on to another drawing.
  if (!GraphicFor(Data)) throw EInvalidGraphic(u"The denser drawing is not a picture of a known format");
  auto Dense = std::make_shared<TDenseDrawing>();
  Dense->Scale = Scale;
  Dense->Data.assign(Data.begin(), Data.end());
  // One drawing is kept per scale, and the insertion keeps them in ascending order, which the
  // search in PixelsFor relies on: 2 added to 1.5 and 3 goes before 3.
  std::erase_if(FDense, [&](const auto& D) { return SameScale(D->Scale, Scale); });
  FDense.insert(std::find_if(FDense.begin(), FDense.end(), [&](const auto& D) { return D->Scale > Scale; }),
                std::move(Dense));
  Changed();
}

bool TGraphic::HasDenseDrawing(double Scale) const {
  return std::any_of(FDense.begin(), FDense.end(), [&](const auto& D) { return SameScale(D->Scale, Scale); });
}

// With drawings at 1.5, 2 and 3, a surface at 1.75 tries 2, 3, then 1.5, and last the plain Image.
// The reference returned is to a buffer held by this graphic's drawings or to Image itself, not to
// a temporary.
const TPixelBuffer& TGraphic::PixelsFor(HDC DC, const TPixelBuffer& Image) {
  const double Scale = draw::DeviceScale(DC);
  if (FDense.empty() || Scale <= 1 || SameScale(Scale, 1)) return Image;
  // The least dense drawing that is dense enough, then the denser ones;
  // where none is dense enough or none of those decodes, the less dense
  // ones from the densest down, which is better than nothing.
  const auto Enough = std::find_if(FDense.begin(), FDense.end(),
                                   [&](const auto& D) { return D->Scale > Scale || SameScale(D->Scale, Scale); });
  for (auto It = Enough; It != FDense.end(); ++It)
    if (const TPixelBuffer* Pixels = (*It)->Decoded()) return *Pixels;
  // The reversed iterator starts at the element just before Enough, so the two loops together
  // visit each drawing once. If Enough is the end, this starts at the densest.
  for (auto It = std::make_reverse_iterator(Enough); It != FDense.rend(); ++It)
    if (const TPixelBuffer* Pixels = (*It)->Decoded()) return *Pixels;
  return Image;
}

void TGraphic::SetTransparent(bool Value) {
  // The setting is stored even if Transparent() already gives this answer; only the event depends
  // on a difference.
  const bool Different = Value != Transparent();
  FTransparent = Value;
  if (Different) Changed();
}

void TGraphic::Changed() {
  // The scaled copy goes before the event fires, since a listener may redraw at once.
  FScaled = TPixelBuffer{};
  FScaledFrom = nullptr;
  FOnChange(this);
}

std::vector<std::uint8_t> TGraphic::SaveToMemory() const {
  throw EInvalidGraphic(u"A " + ClassName() + u" cannot be saved");
}

void TGraphic::DrawPixels(HDC DC, const TRect& Rect, const TPixelBuffer& Source) {
  // The copy is scaled to the device pixels Rect covers, so that it is drawn
  // one to one on a scaled surface too.
  const TRect Device = draw::DeviceBounds(DC, Rect);
  const int Width = Device.Width();
  const int Height = Device.Height();
  const long long Area = static_cast<long long>(Width) * Height;
  // A match in units or in device pixels counts. At scale 1.5, a 16 x 16 source in a 16 x 16 Rect
  // is natural by the first test, and a 24 x 24 drawing for the same Rect by the second.
  const bool Natural = (Rect.Width() == Source.Width && Rect.Height() == Source.Height) ||
                       (Width == Source.Width && Height == Source.Height);
  // The limit is 4,194,304 device pixels: 2048 x 2048 still gets a copy, 2049 x 2048 is handed to
  // DrawImage to scale on each paint.
  if (Natural || Rect.Width() <= 0 || Rect.Height() <= 0 || Area > MaxScaledCopy) {
    draw::DrawImage(DC, Rect, Source);
    return;
  }
  // One copy is kept per graphic, so drawing it at two sizes in turn scales it anew each time.
  if (FScaledFrom != &Source || FScaled.Width != Width || FScaled.Height != Height) {
    FScaled = draw::ScaleImage(Source, Width, Height);
    FScaledFrom = &Source;
  }
  draw::DrawImage(DC, Rect, FScaled);
}

// TBitmap

void TBitmap::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TBitmap*>(Source);
  if (!Other) {
    TGraphic::Assign(Source);
    return;
  }
  // Assigning a bitmap to itself changes nothing and fires no event.
  if (Other == this) return;
  // The fields are set directly because SetImage and SetTransparentColor can each fire Changed
  // while the copy is still half done.
  FImage = Other->FImage;
  FTransparentColor = Other->FTransparentColor;
  FTransparentMode = Other->FTransparentMode;
  StoreTransparent(Other->TransparentSetting());
  AssignDenseDrawing(*Other);
  Changed();
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (AWidth == FImage.Width && AHeight == FImage.Height) return;
  // An empty size is legal here but would be refused by CheckPictureSize, so it skips the check.
  if (AWidth > 0 && AHeight > 0) CheckPictureSize(u"Bitmap", AWidth, AHeight);
  TPixelBuffer Resized;
  Resized.Width = AWidth;
  Resized.Height = AHeight;
  // The overlap at the top left is kept and new area is opaque black: going from 4 x 4 to 6 x 3
  // keeps four columns of three rows and blackens the two columns on the right.
  Resized.Pixels.assign(static_cast<size_t>(AWidth) * AHeight, OpaqueBlack);
  const int W = std::min(AWidth, FImage.Width);
  for (int Y = 0; Y < std::min(AHeight, FImage.Height); ++Y)
    std::copy_n(FImage.Pixels.begin() + static_cast<size_t>(Y) * FImage.Width, W,
                Resized.Pixels.begin() + static_cast<size_t>(Y) * AWidth);
  FImage = std::move(Resized);
  // The denser drawings still show the picture at its old size, so they cannot stand for the new
  // one.
  DropDenseDrawing();
  Changed();
}

TColor TBitmap::TransparentColor() const {
  if (FTransparentMode == tmFixed) return FTransparentColor;
  if (FImage.Width <= 0 || FImage.Height <= 0) return clNone;
  // In automatic mode the colour is that of the bottom-left pixel, read afresh on each call, so it
  // follows changes to the image.
  return PixelColor(FImage.At(0, FImage.Height - 1));
}

void TBitmap::SetTransparentColor(TColor Value) {
  // The colour in effect is compared, not the mode: fixing the colour that automatic mode already
  // reads fires nothing.
  const TColor Old = TransparentColor();
  if (Value == clDefault) {
    FTransparentMode = tmAuto;
  } else {
    FTransparentMode = tmFixed;
    FTransparentColor = Value;
  }
  if (TransparentColor() != Old) Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (Value == FTransparentMode) return;
  if (Value == tmFixed) {
    // Fixing keeps the colour it reads now.
    FTransparentColor = TransparentColor();
    // The mode changes only after the colour is read, since under tmFixed TransparentColor would
    // return the old stored value. The colour in effect stays the same, so no event is due.
    FTransparentMode = tmFixed;
    return;
  }
  SetTransparentColor(clDefault);
}

TColor TBitmap::Pixel(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= FImage.Width || Y >= FImage.Height) return clNone;
  return PixelColor(FImage.At(X, Y));
}

void TBitmap::SetPixel(int X, int Y, TColor Color) {
  // Writes outside the image are ignored. Each one inside drops the cached copies and denser
  // drawings and fires an event, so SetImage suits bulk changes better.
  if (X < 0 || Y < 0 || X >= FImage.Width || Y >= FImage.Height) return;
  FImage.Pixels[static_cast<size_t>(Y) * FImage.Width + X] = draw::OpaquePixel(Color);
  DropDenseDrawing();
  Changed();
}

void TBitmap::SetImage(TPixelBuffer Value) {
  // Negative sides are ruled out before the casts, which would turn them into huge unsigned
  // numbers.
  if (Value.Width < 0 || Value.Height < 0 || Value.Pixels.size() != static_cast<size_t>(Value.Width) * Value.Height)
    throw EInvalidGraphic(u"Bitmap image is not valid: the pixels do not match the size");
  FImage = std::move(Value);
  DropDenseDrawing();
  Changed();
}

bool TBitmap::MatchesSignature(std::span<const std::uint8_t> Data) const {
  return Data.size() >= 2 && Data[0] == 'B' && Data[1] == 'M';
}

void TBitmap::LoadFromMemory(std::span<const std::uint8_t> Data) {
  // DecodeBmp throws before the assignment, so data that does not decode leaves the bitmap as it
  // was.
  FImage = DecodeBmp(Data);
  DropDenseDrawing();
  Changed();
}

std::unique_ptr<TGraphic> TBitmap::NewGraphic() const { return std::make_unique<TBitmap>(); }

void TBitmap::Changed() {
  // The keyed copy is cleared first because TGraphic::Changed fires the event, and a listener may
  // draw from inside it.
  FKeyed = TPixelBuffer{};
  FKeyedColor = clNone;
  FKeyedFrom = nullptr;
  TGraphic::Changed();
}

void TBitmap::Draw(HDC DC, const TRect& Rect) {
  const TPixelBuffer& Shown = PixelsFor(DC, FImage);
  // clNone stands for no key at all, so an empty image or a fixed colour of clNone is drawn
  // without keying even when transparent.
  const TColor Key = Transparent() ? TransparentColor() : clNone;
  if (Key == clNone) {
    DrawPixels(DC, Rect, Shown);
    return;
  }
  // PixelsFor may return another buffer for a surface of another scale, so the source is compared
  // as well as the colour.
  if (FKeyedColor != Key || FKeyedFrom != &Shown) {
    FKeyed = draw::KeyedCopy(Shown, Key);
    FKeyedColor = Key;
    FKeyedFrom = &Shown;
  }
  DrawPixels(DC, Rect, FKeyed);
}

// TPicture

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Hold(std::unique_ptr<TGraphic> Value) {
  FGraphic = std::move(Value);
  // The picture takes over the graphic's OnChange, replacing a handler set before. It is attached
  // only here, so loading or copying beforehand stays silent and Hold fires once, for null too.
  if (FGraphic) FGraphic->SetOnChange(TNotifyEvent(this, &TPicture::GraphicChanged));
  Changed();
}

void TPicture::SetGraphic(TGraphic* Value) {
  if (!Value) {
    Hold(nullptr);
    return;
  }
  // Copied before the old graphic goes, so a picture can take its own graphic.
  std::unique_ptr<TGraphic> Copy = Value->NewGraphic();
  Copy->Assign(Value);
  Hold(std::move(Copy));
}

void TPicture::Assign(TPersistent* Source) {
  if (!Source) {
    SetGraphic(nullptr);
  } else if (auto* Picture = dynamic_cast<TPicture*>(Source)) {
    SetGraphic(Picture->Graphic());
  } else if (auto* Graphic = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(Graphic);
  } else {
    TPersistent::Assign(Source);
  }
}

void TPicture::AssignTo(TPersistent* Dest) {
  if (FGraphic && dynamic_cast<TGraphic*>(Dest)) {
    Dest->Assign(FGraphic.get());
    return;
  }
  TPersistent::AssignTo(Dest);
}

void TPicture::LoadFromMemory(std::span<const std::uint8_t> Data) {
  // The new graphic is held only once it has loaded, so an unknown format or a failed decode
  // leaves the current picture in place.
  std::unique_ptr<TGraphic> Graphic = GraphicFor(Data);
  if (!Graphic) throw EInvalidGraphic(u"The data is not a picture of a known format");
  Graphic->LoadFromMemory(Data);
  Hold(std::move(Graphic));
}

void TPicture::LoadDenseFromMemory(double Scale, std::span<const std::uint8_t> Data) {
  // Denser drawings belong to the graphic, so they must be loaded after it, and again whenever
  // LoadFromMemory has put a new graphic in its place.
  if (!FGraphic) throw EInvalidGraphic(u"A denser drawing needs the picture itself first");
  FGraphic->SetDenseDrawing(Scale, Data);
}

void TPicture::GraphicChanged(TObject*) { Changed(); }

void TPicture::Changed() { FOnChange(this); }

void TPicture::RegisterFileFormat(const String& Extension, const String& Description, TGraphicFactory Factory) {
  Registry().push_back(TFileFormat{Extension, Description, std::move(Factory)});
}

// This is the live registry, not a copy; a later RegisterFileFormat may move its entries, so
// references to them should not be kept.
const std::vector<TFileFormat>& TPicture::FileFormats() { return Registry(); }

// BI_RGB, 24 bits a pixel, top-down.
std::vector<std::uint8_t> TBitmap::SaveToMemory() const {
  const int Width = this->Width();
  const int Height = this->Height();
  const size_t Stride = (static_cast<size_t>(Width) * 3 + 3) / 4 * 4;
  // 54 is the 14-byte file header plus the 40-byte info header. Zero filling also supplies the row
  // padding and the fields not written below, the compression among them, where 0 is BI_RGB.
  std::vector<std::uint8_t> B(54 + Stride * Height, 0);
  B[0] = 'B';
  B[1] = 'M';
  PutLE(B, 2, static_cast<std::uint32_t>(B.size()), 4);
  PutLE(B, 10, 54, 4);
  PutLE(B, 14, 40, 4);
  PutLE(B, 18, static_cast<std::uint32_t>(Width), 4);
  // The negative height marks the rows as top-down: for 2 rows 0xFFFFFFFE is written, which
  // DecodeBmp reads back as -2.
  PutLE(B, 22, static_cast<std::uint32_t>(-Height), 4);
  PutLE(B, 26, 1, 2);
  PutLE(B, 28, 24, 2);
  PutLE(B, 34, static_cast<std::uint32_t>(Stride * Height), 4);
  for (int Y = 0; Y < Height; ++Y) {
    for (int X = 0; X < Width; ++X) {
      // Pixel takes the alpha out of the colour, so transparency is not saved: half-transparent
      // red is written as full red.
      const TColor C = Pixel(X, Y);
      std::uint8_t* P = &B[54 + Stride * Y + static_cast<size_t>(X) * 3];
      P[0] = static_cast<std::uint8_t>(GetBValue(C));
      P[1] = static_cast<std::uint8_t>(GetGValue(C));
      P[2] = static_cast<std::uint8_t>(GetRValue(C));
    }
  }
  return B;
}
