#include "platform/base/colors.h"

// The classic light desktop palette; the program is skinned, so only a few of
// these reach the screen (text, grey tip text, the error box).
TColor ColorToRGB(TColor Color) {
  if ((Color & clSystemColor) != clSystemColor) return Color;
  switch (Color & 0xFF) {
    case 0: return RGB(200, 200, 200);   // scroll bar
    case 5: return RGB(255, 255, 255);   // window
    case 8: return RGB(0, 0, 0);         // window text
    case 13: return RGB(0, 120, 215);    // highlight
    case 14: return RGB(255, 255, 255);  // highlight text
    case 15: return RGB(240, 240, 240);  // button face
    case 17: return RGB(109, 109, 109);  // grey text
    case 18: return RGB(0, 0, 0);        // button text
    case 23: return RGB(0, 0, 0);        // info text
    case 24: return RGB(255, 255, 225);  // info background
    default: return RGB(0, 0, 0);
  }
}
