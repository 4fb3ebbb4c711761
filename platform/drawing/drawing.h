// Drawing primitives over an opaque drawing context (HDC). The canvas, the
// pictures and the Win32-style calls draw through these; each platform build
// implements them (platform/cairo, platform/gdi), and a backend creates the
// contexts.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/colors.h"
#include "platform/base/strings.h"
#include "platform/base/types.h"

struct TDrawContext;
using HDC = TDrawContext*;

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
constexpr auto fsBold = TFontStyle::fsBold;
constexpr auto fsItalic = TFontStyle::fsItalic;
constexpr auto fsUnderline = TFontStyle::fsUnderline;
constexpr auto fsStrikeOut = TFontStyle::fsStrikeOut;

using TFontCharset = std::uint8_t;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset GB2312_CHARSET = 134;

// The largest character or cell height, in pixels, that text is measured
// and drawn at; a font asking for more gets this.
constexpr int MaxFontHeight = 4096;

// The attributes of a font, as plain data. Height below zero is a character
// height in pixels; above zero a cell height.
struct TFontData {
  String Name = u"Tahoma";
  int Height = -11;
  TFontCharset Charset = DEFAULT_CHARSET;
  TColor Color = clWindowText;
  TFontStyles Style;
  friend bool operator==(const TFontData&, const TFontData&) = default;
};

// An image in memory: premultiplied ARGB, 32 bits a pixel, rows top to bottom.
struct TPixelBuffer {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
  std::uint32_t At(int X, int Y) const { return Pixels[static_cast<size_t>(Y) * Width + X]; }
};

// Text layout flags for DrawTextRect.
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_VCENTER = 0x0004;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_NOCLIP = 0x0100;
constexpr unsigned DT_NOPREFIX = 0x0800;

namespace draw {

// A context that only measures; drawing on it is discarded. The caller frees it.
HDC CreateMeasureContext();
// A context drawing straight into Target's pixels, so that tests and the
// in-memory backend can read back what was drawn. Target must keep its size
// and storage until FreeContext, which flushes. With a Scale other than 1
// the buffer is that many pixels to a unit (1.5, 2, ...), as a window's
// surface is on a scaled screen: coordinates stay in units (Target.Width /
// Scale across), and edges land on the pixels platform/drawing/scale.h maps
// them to.
HDC CreateBufferContext(TPixelBuffer& Target, double Scale = 1);
void FreeContext(HDC DC);

// Owns a context: whoever makes one holds it in this, so that it is freed
// on every way out.
struct TContextRelease {
  void operator()(HDC DC) const { FreeContext(DC); }
};
using TContextHolder = std::unique_ptr<TDrawContext, TContextRelease>;
// Device pixels to a unit of the context's coordinates: 1 on an ordinary
// surface, 1.5 on a window's surface at 144 DPI, 2 on a screen scaled by two.
double DeviceScale(HDC DC);
// The device pixels that R (current coordinates) covers on DC, its edges
// mapped as platform/drawing/scale.h says; what a fill of R paints.
TRect DeviceBounds(HDC DC, const TRect& R);

// Narrows drawing to Clip (in the current coordinates) and moves the origin to
// Origin, until the matching PopClip. Used to paint a child into its bounds.
void PushClip(HDC DC, const TRect& Clip, TPoint Origin);
void PopClip(HDC DC);

void FillRect(HDC DC, const TRect& R, TColor Color);
// A frame one pixel wide along the inside of R.
void FrameRect(HDC DC, const TRect& R, TColor Color);
// An outline of the given pen width inside R, and a fill when Fill is true.
void Rectangle(HDC DC, const TRect& R, TColor PenColor, int PenWidth, bool Fill, TColor FillColor);

// Draws Image scaled into Dest. Alpha is blended over what lies beneath; when
// KeyColor is not clNone, pixels of exactly that colour are left out.
void DrawImage(HDC DC, const TRect& Dest, const TPixelBuffer& Image, TColor KeyColor = clNone);
// Image scaled to Width x Height exactly as DrawImage would scale it, so that
// a picture drawn at one size again and again is scaled only once.
TPixelBuffer ScaleImage(const TPixelBuffer& Image, int Width, int Height);

// Width and height of one line of text; every character counts, ampersands
// included. Empty text is 0 wide and one line high.
TSize TextExtent(const TFontData& Font, const String& Text);
// One line of text with its top-left corner at (X, Y). A Background other than
// clNone fills the text's cell first, as an opaque background mode does.
void TextOut(HDC DC, int X, int Y, const TFontData& Font, const String& Text, TColor Background = clNone);
// Text laid out in R by the DT_* flags; clipped to R unless DT_NOCLIP. Without
// DT_NOPREFIX an ampersand underlines the next character, and "&&" shows one.
void DrawTextRect(HDC DC, const TRect& R, const TFontData& Font, const String& Text, unsigned Flags,
                  TColor Background = clNone);

}  // namespace draw
