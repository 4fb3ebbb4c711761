/*
 * Fonts, brushes and pens store their attributes and call Changed only when a new value differs
 * from the held one. Assign compares all the attributes before copying them, so a listener hears
 * once and sees the finished object. A font's point size is not stored but worked out from its
 * height.
 */
#include "platform/graphics/graphics.h"

namespace {

// Value * Numerator / Denominator, rounded half away from zero.
int MulDiv(int Value, int Numerator, int Denominator) {
  // The product is widened to 64 bits so that it cannot overflow. Division truncates toward zero,
  // so the half must carry the product's sign: -13 * 72 / 96 is (-936 - 48) / 96 = -10, for -9.75.
  const long long Product = static_cast<long long>(Value) * Numerator;
  const long long Half = Denominator / 2;
  return static_cast<int>(Product >= 0 ? (Product + Half) / Denominator : (Product - Half) / Denominator);
}

constexpr int PixelsPerInch = 96;

// Stores Value in Field; true when that changed it.
template <typename T>
bool Update(T& Field, const T& Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

}  // namespace

void TGraphicsObject::Changed() { FOnChange(this); }

void TFont::Assign(TPersistent* Source) {
  if (auto* Font = dynamic_cast<TFont*>(Source)) {
    if (Font->FData == FData) return;
    FData = Font->FData;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TFont::SetName(const String& Value) {
  if (Update(FData.Name, Value)) Changed();
}
void TFont::SetHeight(int Value) {
  if (Update(FData.Height, Value)) Changed();
}
// Height -13 reads as size 10. A cell height gives a negative size: 16 reads as -12.
int TFont::Size() const { return -MulDiv(FData.Height, 72, PixelsPerInch); }
// Size 10 gives (960 + 36) / 72 = 13, so Height becomes -13.
void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, PixelsPerInch, 72)); }
void TFont::SetCharset(TFontCharset Value) {
  if (Update(FData.Charset, Value)) Changed();
}
void TFont::SetColor(TColor Value) {
  if (Update(FData.Color, Value)) Changed();
}
void TFont::SetStyle(TFontStyles Value) {
  if (Update(FData.Style, Value)) Changed();
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* Brush = dynamic_cast<TBrush*>(Source)) {
    if (Brush->FColor == FColor && Brush->FStyle == FStyle) return;
    FColor = Brush->FColor;
    FStyle = Brush->FStyle;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TBrush::SetColor(TColor Value) {
  if (Update(FColor, Value)) Changed();
}
void TBrush::SetStyle(TBrushStyle Value) {
  if (Update(FStyle, Value)) Changed();
}

void TPen::Assign(TPersistent* Source) {
  if (auto* Pen = dynamic_cast<TPen*>(Source)) {
    if (Pen->FColor == FColor && Pen->FWidth == FWidth && Pen->FStyle == FStyle) return;
    FColor = Pen->FColor;
    FWidth = Pen->FWidth;
    FStyle = Pen->FStyle;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TPen::SetColor(TColor Value) {
  if (Update(FColor, Value)) Changed();
}
void TPen::SetWidth(int Value) {
  if (Update(FWidth, Value)) Changed();
}
void TPen::SetStyle(TPenStyle Value) {
  if (Update(FStyle, Value)) Changed();
}
