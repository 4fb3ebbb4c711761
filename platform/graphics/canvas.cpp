/*
 * Drawing operations are turned into calls of the draw functions on a context fetched on demand,
 * with the canvas's own font, brush and pen giving the attributes. The context is resolved through
 * Handle before anything is painted, so a canvas that cannot draw raises instead of painting
 * nothing, and each finished operation ends in Changed. Draw and StretchDraw leave earlier for a
 * null or empty graphic, which neither raises nor notifies.
 */
#include "platform/graphics/canvas.h"

#include <algorithm>

#include "platform/graphics/pictures.h"

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FBrush(std::make_unique<TBrush>()), FPen(std::make_unique<TPen>()) {}

TCanvas::~TCanvas() = default;

HDC TCanvas::Handle() {
  // CreateHandle returns nothing: an override delivers its context through SetHandle, so FHandle
  // is tested again afterwards.
  if (!FHandle) CreateHandle();
  if (!FHandle) throw EInvalidOperation(u"Canvas does not allow drawing");
  return FHandle;
}

void TCanvas::SetHandle(HDC Value) { FHandle = Value; }

void TCanvas::CreateHandle() {}

void TCanvas::Changed() { FOnChange(this); }

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  Handle();
  Graphic->Draw(Handle(), Bounds(X, Y, Graphic->Width(), Graphic->Height()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  Handle();
  Graphic->Draw(Handle(), Rect);
  Changed();
}

TSize TCanvas::TextExtent(const String& Text) {
  // Measuring needs no context of its own, but a canvas that cannot draw
  // must not pretend it can measure either.
  Handle();
  return draw::TextExtent(FFont->Data(), Text);
}

void TCanvas::TextOut(int X, int Y, const String& Text) {
  draw::TextOut(Handle(), X, Y, FFont->Data(), Text, FBrush->Style() == bsClear ? clNone : FBrush->Color());
  Changed();
}

void TCanvas::TextRect(TRect& Rect, String& Text, TTextFormat Format) {
  unsigned Flags = DT_LEFT;
  // DrawTextRect centres vertically only for a single line, so tfVerticalCenter without
  // tfSingleLine leaves the text at the top.
  if (Format.Contains(tfCenter)) Flags |= DT_CENTER;
  if (Format.Contains(tfSingleLine)) Flags |= DT_SINGLELINE;
  if (Format.Contains(tfVerticalCenter)) Flags |= DT_VCENTER;
  if (Format.Contains(tfNoPrefix)) Flags |= DT_NOPREFIX;
  if (Format.Contains(tfNoClip)) Flags |= DT_NOCLIP;
  draw::DrawTextRect(Handle(), Rect, FFont->Data(), Text, Flags, FBrush->Style() == bsClear ? clNone : FBrush->Color());
  Changed();
}

void TCanvas::FillRect(const TRect& Rect) {
  HDC DC = Handle();
  if (FBrush->Style() != bsClear) draw::FillRect(DC, Rect, FBrush->Color());
  Changed();
}

void TCanvas::FrameRect(const TRect& Rect) {
  HDC DC = Handle();
  if (FBrush->Style() != bsClear) draw::FrameRect(DC, Rect, FBrush->Color());
  Changed();
}

void TCanvas::Rectangle(const TRect& Rect) {
  // A psClear pen passes width 0, while a psSolid pen set to 0 or below passes 1.
  HDC DC = Handle();
  // A pen thinner than one pixel still draws one, as a cosmetic pen does.
  const int PenWidth = FPen->Style() == psClear ? 0 : std::max(FPen->Width(), 1);
  draw::Rectangle(DC, Rect, FPen->Color(), PenWidth, FBrush->Style() != bsClear, FBrush->Color());
  Changed();
}
