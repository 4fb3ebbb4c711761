// Text and style conversions at the GTK boundary: UTF-16 offsets against
// GTK's character offsets, colours, and the CSS that gives a native widget the
// font and colours of a control.
#pragma once

#include <gdk/gdk.h>

#include <string>

#include "platform/base/colors.h"
#include "platform/drawing/drawing.h"

namespace gtk {

// Over UTF-8 text: the number of UTF-16 code units in its first Chars
// characters, and the number of characters its first Units UTF-16 code units
// cover (a unit inside a surrogate pair rounds down to the pair's start).
// Offsets beyond the text clamp to its end.
int Utf16Offset(const std::string& Utf8, int Chars);
int CharOffset(const std::string& Utf8, int Units);

// An RGBA colour of a TColor; system colours are resolved first.
GdkRGBA ToRgba(TColor Color);
// "#rrggbb" of a TColor, for CSS.
std::string CssColor(TColor Color);
// The CSS font-family list for a face name: the Song faces of Windows map to
// the installed Song-style faces, a Chinese charset adds CJK fallbacks.
std::string CssFontFamilies(const TFontData& Font);
// CSS declarations (without selector or braces) for the font: its family,
// size, weight and style.
std::string CssFontFace(const TFontData& Font);
// The same, and the text colour.
std::string CssFont(const TFontData& Font);

}  // namespace gtk
