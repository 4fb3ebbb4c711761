// The published properties of the platform's own classes, and the shared
// definitions (control properties, names of colours, cursors and charsets)
// that the classes above the platform publish again in their own order.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/graphics/pictures.h"
#include "platform/definitions/registry.h"

// The one registry that definitions are read and written through; the
// platform's own classes are in it from the first call.
TClassRegistry& PublishedClasses();

// The largest position or size a definition may give: native window systems
// keep coordinates in 16 bits (X11 does), so nothing beyond can be shown, and
// nothing within overflows when layout adds positions and sizes up.
// Positions lie within -MaxCoordinate to MaxCoordinate, sizes within 0 to
// MaxCoordinate; a font's height within -MaxFontHeight to MaxFontHeight.
constexpr long long MaxCoordinate = 32767;

// A property of TControl, TWinControl or TCustomEdit as the platform defines
// it (accessors, kind, default), for a class to publish: Align, AlignWithMargins,
// Anchors, AutoSize, Caption, Color, Cursor, Enabled, Font, Height, Hint, Left,
// Margins, ParentColor, ParentFont, ParentShowHint, ShowHint, Top, Visible,
// Width, the mouse events; TabOrder, TabStop and the focus and key events;
// Ctl3D, MaxLength, OnChange, ParentCtl3D, PasswordChar, ReadOnly, Text.
// An unknown name raises EInvalidOperation.
TPropInfo StandardProperty(std::u16string_view Name);
std::vector<TPropInfo> StandardProperties(std::initializer_list<std::u16string_view> Names);

// Colour names (clPurple, clWindowText, ...) for a property of kind Integer.
TIdentTable ColorIdents();

// A colour property of T, written by name where the colour has one.
template <typename T>
TPropInfo ColorProperty(String Name, TColor (T::*Get)() const, void (T::*Set)(TColor)) {
  return IntegerProperty<T>(std::move(Name), Get, Set, ColorIdents());
}

// The data a picture is stored as in a form definition: its graphic encoded
// as a file of the graphic's own format, which loading picks again by its
// signature; empty for an empty picture. A graphic that cannot be encoded
// raises EWriteError.
std::vector<std::uint8_t> EncodePictureData(const TPicture& Picture);
