/*
 * Converts between the class layer's text, colour and font values and what GTK takes. The two
 * offset functions walk UTF-8 one sequence at a time and are each other's inverse at character
 * boundaries. The CSS functions build on one another: CssFontFamilies feeds CssFontFace, to which
 * CssFont adds the colour.
 */
#include "platform/gtk/text.h"

#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace gtk {

namespace {

// Length in bytes of the UTF-8 sequence that starts with Lead.
int SequenceLength(unsigned char Lead) {
  // The tests rely on valid UTF-8 and on Lead being a first byte; a continuation byte would be
  // taken for a two-byte sequence.
  if (Lead < 0x80) return 1;
  if (Lead < 0xE0) return 2;
  if (Lead < 0xF0) return 3;
  return 4;
}

std::string CssString(std::string_view Text) {
  std::string Out = "\"";
  for (char C : Text) {
    // Quotes and backslashes are escaped so that a face name cannot end the CSS string early. Line
    // breaks are left out because a CSS string cannot hold them raw.
    if (C == '"' || C == '\\') Out += '\\';
    if (C == '\n' || C == '\r') continue;
    Out += C;
  }
  return Out + "\"";
}

bool IsSongFace(const String& Name) {
  return Name == u"宋体" || Name == u"新宋体" || Name == u"SimSun" || Name == u"NSimSun";
}

}  // namespace

int Utf16Offset(const std::string& Utf8, int Chars) {
  int Units = 0;
  size_t Pos = 0;
  for (int I = 0; I < Chars && Pos < Utf8.size(); ++I) {
    const int Len = SequenceLength(static_cast<unsigned char>(Utf8[Pos]));
    // A four-byte sequence lies outside the BMP and takes a surrogate pair. For an a followed by
    // an emoji, two characters make 1 + 2 = 3 units.
    Units += Len == 4 ? 2 : 1;
    Pos += Len;
  }
  return Units;
}

int CharOffset(const std::string& Utf8, int Units) {
  int Chars = 0;
  size_t Pos = 0;
  while (Units > 0 && Pos < Utf8.size()) {
    const int Len = SequenceLength(static_cast<unsigned char>(Utf8[Pos]));
    const int Width = Len == 4 ? 2 : 1;
    // With the same text and Units 2, one unit is left at the emoji, which needs two, so the
    // result is 1.
    if (Width > Units) break;
    Units -= Width;
    Pos += Len;
    ++Chars;
  }
  return Chars;
}

GdkRGBA ToRgba(TColor Color) {
  const TColor C = ColorToRGB(Color);
  return GdkRGBA{GetRValue(C) / 255.0, GetGValue(C) / 255.0, GetBValue(C) / 255.0, 1.0};
}

std::string CssColor(TColor Color) {
  const TColor C = ColorToRGB(Color);
  // Room for the hash sign, six digits and the terminating null.
  char Buffer[8];
  std::snprintf(Buffer, sizeof Buffer, "#%02x%02x%02x", GetRValue(C), GetGValue(C), GetBValue(C));
  return Buffer;
}

std::string CssFontFamilies(const TFontData& Font) {
  std::string Families;
  auto Add = [&](std::string_view Family) {
    if (!Families.empty()) Families += ", ";
    Families += CssString(Family);
  };
  const bool Chinese = Font.Charset == GB2312_CHARSET || IsSongFace(Font.Name);
  // A Song face is replaced by its substitute instead of being listed beside it, and it brings in
  // the CJK fallbacks whatever the charset.
  if (IsSongFace(Font.Name))
    Add("AR PL UMing CN");
  else if (!Font.Name.empty())
    Add(ToUtf8(Font.Name));
  if (Chinese) {
    Add("Noto Serif CJK SC");
    Add("Noto Sans CJK SC");
  }
  return Families + ", sans-serif";
}

std::string CssFontFace(const TFontData& Font) {
  // A negative height is the character height in pixels; a positive one the
  // cell height, of which the character takes about seven eighths.
  const int Height = std::clamp(Font.Height, -MaxFontHeight, MaxFontHeight);
  // Adding 4 rounds to the nearest pixel: a height of -16 gives 16, and 16 gives (112 + 4) / 8 =
  // 14.
  const int Pixels = Height < 0 ? -Height : (Height * 7 + 4) / 8;
  std::string Css = "font-family: " + CssFontFamilies(Font) + ";";
  // A height of 0 leaves no size to use, so 12 pixels is the default.
  Css += " font-size: " + std::to_string(Pixels > 0 ? Pixels : 12) + "px;";
  Css += Font.Style.Contains(fsBold) ? " font-weight: bold;" : " font-weight: normal;";
  Css += Font.Style.Contains(fsItalic) ? " font-style: italic;" : " font-style: normal;";
  return Css;
}

std::string CssFont(const TFontData& Font) { return CssFontFace(Font) + " color: " + CssColor(Font.Color) + ";"; }

}  // namespace gtk
