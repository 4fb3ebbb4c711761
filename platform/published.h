// The published properties of the platform's own classes, and the shared
// definitions (control properties, names of colours, cursors and charsets)
// that the classes above the platform publish again in their own order.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/streamregistry.h"

// Fills a registry with the platform's classes; PublishedClasses() does it on
// first use.
void RegisterPlatformClasses(TClassRegistry& Registry);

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
