// A layout in units on a screen with more than one device pixel to a unit
// (Windows at 120, 144 or 192 DPI, a GTK window scaled by two). Forms are
// laid out in units whatever the screen; a backend and the drawing code map
// them to device pixels by these rules, so that every platform rounds alike.
//
// A scale is device pixels to a unit (on Windows DPI / 96). An edge at L
// units stands at the device pixel edge nearest to L times the scale, a half
// going up; a rectangle maps its edges, not its size, so that rectangles
// that meet in units meet in pixels, and a length L from the origin is
// ToDevice(L) pixels long (381 units at 1.5: 572 pixels).
#pragma once

#include "platform/base/types.h"
#include "platform/drawing/drawing.h"

namespace draw {

// The pixels to a unit of a screen of Dpi dots per inch; 96 is one to one.
constexpr double ScaleOfDpi(int Dpi) { return Dpi / 96.0; }

// The pixel edge nearest to a position in device pixels, a half going up.
int NearestEdge(double Device);

int ToDevice(int Units, double Scale);
TPoint ToDevice(TPoint Units, double Scale);
TRect ToDevice(const TRect& Units, double Scale);
// The unit a device pixel lies in: the last unit whose edge maps to Device or
// before it. It undoes ToDevice wherever a scale of one or more maps every
// unit to a pixel of its own.
int ToUnits(int Device, double Scale);
TPoint ToUnits(TPoint Device, double Scale);
// The units that cover Device: the smallest rectangle in units whose mapped
// edges hold it.
TRect UnitsCovering(const TRect& Device, double Scale);
// A font height (TFontData::Height, a character height below zero and a
// cell height above) at Scale, rounded as a length is; never zero where
// Height was not.
int ScaledFontHeight(int Height, double Scale);
// Font at its height in device pixels at Scale (the default height where it
// has none, no more than MaxFontHeight), for text drawn by the system in
// device pixels; Font itself at a scale of one.
TFontData ScaledFont(const TFontData& Font, double Scale);

}  // namespace draw
