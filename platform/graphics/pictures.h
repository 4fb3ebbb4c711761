// Images in memory and the picture that holds one of them. A picture picks
// the graphic class for loaded data from a registry of formats (bitmap and
// PNG are built in) and reports every change of what it shows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/colors.h"
#include "platform/base/components.h"
#include "platform/drawing/drawing.h"
#include "platform/base/events.h"
#include "platform/base/strings.h"
#include "platform/base/types.h"

// Raised for data a graphic class cannot decode; the message names the fault.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

// The longest side of a picture any format decodes: the drawing layer draws
// nothing larger, so nothing larger is worth decoding.
constexpr int MaxPictureSide = 32767;
// The most pixels a picture may have, 64 Mi (256 MiB decoded): far beyond any
// picture a window shows, and small enough that a few bytes of header cannot
// make a decoder take gigabytes before it finds the data missing.
constexpr long long MaxPicturePixels = 64LL << 20;

// Raises EInvalidGraphic, naming Format, unless a picture of Width x Height
// may be made: both sides 1 to MaxPictureSide and the area within
// MaxPicturePixels. Every decoder asks before it allocates.
void CheckPictureSize(const String& Format, long long Width, long long Height);

// An image that a canvas can draw, at its natural size or scaled.
class TGraphic : public TPersistent {
 public:
  TGraphic() = default;
  // Graphics are copied with NewGraphic and Assign, which know the class.
  TGraphic(const TGraphic&) = delete;
  TGraphic& operator=(const TGraphic&) = delete;

  virtual int Width() const { return Image().Width; }
  virtual int Height() const { return Image().Height; }
  virtual bool Empty() const { return Width() <= 0 || Height() <= 0; }
  // Whether parts of the image let what lies beneath show through. Writing a
  // value different from what Transparent reads reports a change.
  virtual bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);

  // Replaces the image with one decoded from Data. Bad data raises
  // EInvalidGraphic and leaves the graphic as it was.
  virtual void LoadFromMemory(std::span<const std::uint8_t> Data) = 0;
  // Whether Data starts the way this class's format does.
  virtual bool MatchesSignature(std::span<const std::uint8_t> Data) const = 0;
  // The decoded pixels, premultiplied.
  virtual const TPixelBuffer& Image() const = 0;
  // A new, empty graphic of the same class; copies are made with it and Assign.
  virtual std::unique_ptr<TGraphic> NewGraphic() const = 0;
  // The image encoded as a file of this class's own format, which
  // LoadFromMemory reads back. A class that cannot encode raises EInvalidGraphic.
  virtual std::vector<std::uint8_t> SaveToMemory() const;

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }

  // A denser drawing of the same picture: Data, an encoded file of any
  // registered format, holds it at Scale times the resolution (1.5: half as
  // many pixels again across and down, each side rounded half up). A graphic
  // holds one drawing for each scale above 1; another drawing for a scale it
  // has replaces that one. On a surface of S device pixels to a unit the
  // graphic shows the least dense drawing of a scale S or more (its own image
  // where S is 1 or less), shrunk to the device pixels of the rectangle it
  // would fill anyway, so that sizes and layout stay as they are and only the
  // detail grows; above its densest drawing, the densest. Nothing is stretched
  // up from a drawing made for a lower scale while a denser one exists. Each
  // drawing is decoded the first time a surface needs it; data of no
  // registered format raises EInvalidGraphic here. Copies of the graphic share
  // the drawings; a new image drops them.
  void SetDenseDrawing(double Scale, std::span<const std::uint8_t> Data);
  bool HasDenseDrawing() const { return !FDense.empty(); }
  bool HasDenseDrawing(double Scale) const;

 protected:
  friend class TCanvas;
  // Paints the image scaled into Rect; TCanvas::Draw and StretchDraw call it
  // with the canvas's drawing context.
  virtual void Draw(HDC DC, const TRect& Rect) = 0;
  // Fires OnChange with this graphic as sender.
  virtual void Changed();
  // The Transparent setting as last written, whatever the content says.
  bool TransparentSetting() const { return FTransparent; }
  void StoreTransparent(bool Value) { FTransparent = Value; }
  // Draws Source (this graphic's pixels as they are to be shown) into Rect,
  // keeping the scaled copy for the next draw at the same size on a surface
  // of the same density: a stretched bar is then scaled once, not on every
  // paint.
  void DrawPixels(HDC DC, const TRect& Rect, const TPixelBuffer& Source);
  // The pixels to show on DC: those of the drawing SetDenseDrawing says DC
  // shows, else (none is dense enough, or none decodes) Image.
  const TPixelBuffer& PixelsFor(HDC DC, const TPixelBuffer& Image);
  // For Assign: share Source's dense drawings. For a new image: drop them.
  void AssignDenseDrawing(const TGraphic& Source) { FDense = Source.FDense; }
  void DropDenseDrawing() { FDense.clear(); }

 private:
  struct TDenseDrawing;
  bool FTransparent = false;
  TNotifyEvent FOnChange;
  TPixelBuffer FScaled;
  const TPixelBuffer* FScaledFrom = nullptr;
  // By scale, least dense first.
  std::vector<std::shared_ptr<TDenseDrawing>> FDense;
};

enum TTransparentMode { tmAuto, tmFixed };

// An image in memory, opaque unless its pixels say otherwise. Drawn
// transparent, the pixels of exactly TransparentColor are left out.
//
// TransparentColor: in tmAuto (the start) it reads the colour of the
// bottom-left pixel, or clNone while the bitmap is empty; writing a colour
// fixes it (tmFixed), and writing clDefault goes back to tmAuto.
//
// Loads uncompressed Windows bitmaps (BI_RGB, 24 or 32 bits a pixel, bottom-up
// or top-down); the fourth byte of a 32-bit pixel is unused, as in BI_RGB.
class TBitmap : public TGraphic {
 public:
  void Assign(TPersistent* Source) override;

  // Resizes, keeping the pixels both sizes share; new pixels are opaque black.
  // A size CheckPictureSize refuses raises EInvalidGraphic.
  void SetSize(int AWidth, int AHeight);

  TColor TransparentColor() const;
  void SetTransparentColor(TColor Value);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode Value);

  // Pixel access for tools and tests. Pixel reads the colour without alpha
  // (clNone outside the bitmap); SetPixel writes an opaque colour.
  TColor Pixel(int X, int Y) const;
  void SetPixel(int X, int Y, TColor Color);
  // Replaces every pixel at once (premultiplied ARGB; short rows are not
  // accepted and raise EInvalidGraphic).
  void SetImage(TPixelBuffer Value);

  void LoadFromMemory(std::span<const std::uint8_t> Data) override;
  bool MatchesSignature(std::span<const std::uint8_t> Data) const override;
  const TPixelBuffer& Image() const override { return FImage; }
  std::unique_ptr<TGraphic> NewGraphic() const override;
  // An uncompressed 24-bit bitmap file.
  std::vector<std::uint8_t> SaveToMemory() const override;

 protected:
  void Draw(HDC DC, const TRect& Rect) override;
  void Changed() override;

 private:
  TPixelBuffer FImage;
  TColor FTransparentColor = clNone;
  TTransparentMode FTransparentMode = tmAuto;
  // The pixels shown (FKeyedFrom: the image or its dense drawing) keyed for
  // FKeyedColor, made on the first transparent draw and dropped whenever the
  // bitmap changes, so a repaint does not key again.
  TPixelBuffer FKeyed;
  TColor FKeyedColor = clNone;
  const TPixelBuffer* FKeyedFrom = nullptr;
};

using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

// A registered picture format.
struct TFileFormat {
  String Extension;  // without the dot
  String Description;
  TGraphicFactory Factory;
};

// Holds at most one graphic, a copy the picture owns.
class TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  TGraphic* Graphic() const { return FGraphic.get(); }
  // Holds a copy of Value (a new graphic of its class, assigned from it);
  // null clears the picture.
  void SetGraphic(TGraphic* Value);
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // From a picture or a graphic (copied), or null (cleared); other sources
  // raise EConvertError unless they can assign themselves to a picture.
  void Assign(TPersistent* Source) override;

  // Decodes Data with the registered format whose signature it carries. On
  // failure raises EInvalidGraphic and leaves the picture as it was.
  void LoadFromMemory(std::span<const std::uint8_t> Data);
  // Gives the held graphic a denser drawing of itself (TGraphic::SetDenseDrawing);
  // raises EInvalidGraphic when the picture is empty.
  void LoadDenseFromMemory(double Scale, std::span<const std::uint8_t> Data);

  // Fired when the graphic is replaced, loaded or cleared, and whenever the
  // held graphic reports a change of its own.
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }

  // Adds a format; a later registration is tried before earlier ones.
  static void RegisterFileFormat(const String& Extension, const String& Description, TGraphicFactory Factory);
  static const std::vector<TFileFormat>& FileFormats();

 protected:
  // Copies the held graphic into a graphic that can take it.
  void AssignTo(TPersistent* Dest) override;
  virtual void Changed();

 private:
  void GraphicChanged(TObject* Sender);
  void Hold(std::unique_ptr<TGraphic> Value);

  std::unique_ptr<TGraphic> FGraphic;
  TNotifyEvent FOnChange;
};
