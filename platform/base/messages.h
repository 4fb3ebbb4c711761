// Numbered messages and the constants that travel with them. The values are
// the classic Windows ones, so that code written against them reads the same.
#pragma once

#include <cstdint>

#include "platform/base/types.h"

// LParam is signed and WParam is not, both wide enough for a pointer. Result starts at 0, so a hit
// test that nobody answers reads as HTNOWHERE.
struct TMessage {
  Cardinal Msg = 0;
  std::uintptr_t WParam = 0;
  std::intptr_t LParam = 0;
  std::intptr_t Result = 0;
};

// Packs two signed 16-bit coordinates the way mouse and hit-test messages carry them.
inline std::intptr_t MakeLParam(int Low, int High) {
  // The 16-bit casts come first so that a negative Low cannot spill sign bits into the upper half:
  // (-1, 2) packs to 0x0002FFFF. Coordinates outside -32768 to 32767 wrap, so 40000 reads back as
  // -25536.
  return static_cast<std::intptr_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(Low)) |
                                    (static_cast<std::uint32_t>(static_cast<std::uint16_t>(High)) << 16));
}
// The int16_t cast restores the sign, so 0xFFFF gives -1 rather than 65535.
inline int LParamX(std::intptr_t LParam) { return static_cast<std::int16_t>(LParam & 0xFFFF); }
// The mask after the shift drops whatever lay above bit 31 of a 64-bit value.
inline int LParamY(std::intptr_t LParam) { return static_cast<std::int16_t>((LParam >> 16) & 0xFFFF); }

// Window messages.
constexpr Cardinal WM_SIZE = 0x0005;
constexpr Cardinal WM_SETFOCUS = 0x0007;
constexpr Cardinal WM_KILLFOCUS = 0x0008;
constexpr Cardinal WM_PAINT = 0x000F;
constexpr Cardinal WM_CLOSE = 0x0010;
constexpr Cardinal WM_ERASEBKGND = 0x0014;
constexpr Cardinal WM_SETCURSOR = 0x0020;
constexpr Cardinal WM_NCCALCSIZE = 0x0083;
constexpr Cardinal WM_NCHITTEST = 0x0084;
constexpr Cardinal WM_NCPAINT = 0x0085;
constexpr Cardinal WM_KEYDOWN = 0x0100;
constexpr Cardinal WM_KEYUP = 0x0101;
constexpr Cardinal WM_CHAR = 0x0102;
constexpr Cardinal WM_SYSCOMMAND = 0x0112;
constexpr Cardinal WM_PASTE = 0x0302;
constexpr Cardinal WM_TIMER = 0x0113;
constexpr Cardinal WM_MOUSEMOVE = 0x0200;
// Each button has down, up and double-click in consecutive values, in the order left, right,
// middle. Counting from WM_LBUTTONDOWN, WM_MBUTTONUP is 7: 7 / 3 = 2 is the middle button and 7 %
// 3 = 1 is up.
constexpr Cardinal WM_LBUTTONDOWN = 0x0201;
constexpr Cardinal WM_LBUTTONUP = 0x0202;
constexpr Cardinal WM_LBUTTONDBLCLK = 0x0203;
constexpr Cardinal WM_RBUTTONDOWN = 0x0204;
constexpr Cardinal WM_RBUTTONUP = 0x0205;
constexpr Cardinal WM_RBUTTONDBLCLK = 0x0206;
constexpr Cardinal WM_MBUTTONDOWN = 0x0207;
constexpr Cardinal WM_MBUTTONUP = 0x0208;
constexpr Cardinal WM_MBUTTONDBLCLK = 0x0209;

// Control messages of the class layer.
constexpr Cardinal CM_BASE = 0xB000;
// The offsets have gaps, so a new message must take a free number rather than the next line's;
// CM_HITTEST is 0xB000 + 42 = 0xB02A.
constexpr Cardinal CM_ACTIVATE = CM_BASE + 0;
constexpr Cardinal CM_DEACTIVATE = CM_BASE + 1;
constexpr Cardinal CM_ENABLEDCHANGED = CM_BASE + 11;
constexpr Cardinal CM_COLORCHANGED = CM_BASE + 12;
constexpr Cardinal CM_FONTCHANGED = CM_BASE + 14;
constexpr Cardinal CM_CURSORCHANGED = CM_BASE + 15;
constexpr Cardinal CM_PARENTFONTCHANGED = CM_BASE + 16;
constexpr Cardinal CM_TEXTCHANGED = CM_BASE + 18;
constexpr Cardinal CM_MOUSEENTER = CM_BASE + 19;
constexpr Cardinal CM_MOUSELEAVE = CM_BASE + 20;
constexpr Cardinal CM_VISIBLECHANGED = CM_BASE + 22;
constexpr Cardinal CM_ENTER = CM_BASE + 27;
constexpr Cardinal CM_EXIT = CM_BASE + 28;
constexpr Cardinal CM_HITTEST = CM_BASE + 42;
constexpr Cardinal CM_SHOWHINTCHANGED = CM_BASE + 46;
constexpr Cardinal CM_PARENTSHOWHINTCHANGED = CM_BASE + 47;

// Hit-test codes.
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
// The eight sizing borders run without a gap from 10 to 17, so a range test finds them.
// Subtracting 9 gives the direction Windows adds to SC_SIZE: HTBOTTOMRIGHT gives 17 - 9 = 8, hence
// 0xF008.
constexpr int HTLEFT = 10;
constexpr int HTRIGHT = 11;
constexpr int HTTOP = 12;
constexpr int HTTOPLEFT = 13;
constexpr int HTTOPRIGHT = 14;
constexpr int HTBOTTOM = 15;
constexpr int HTBOTTOMLEFT = 16;
constexpr int HTBOTTOMRIGHT = 17;

// System commands.
constexpr Cardinal SC_SIZE = 0xF000;
// Windows uses the low four bits of a system command itself, so mask with 0xFFF0 before comparing:
// 0xF012 becomes SC_MOVE.
constexpr Cardinal SC_MOVE = 0xF010;
constexpr Cardinal SC_MINIMIZE = 0xF020;
constexpr Cardinal SC_MAXIMIZE = 0xF030;
constexpr Cardinal SC_CLOSE = 0xF060;
constexpr Cardinal SC_KEYMENU = 0xF100;
constexpr Cardinal SC_RESTORE = 0xF120;

// WM_SIZE kinds.
constexpr Cardinal SIZE_RESTORED = 0;
constexpr Cardinal SIZE_MINIMIZED = 1;
constexpr Cardinal SIZE_MAXIMIZED = 2;

// Mouse key-state bits carried in WParam.
constexpr Cardinal MK_LBUTTON = 0x0001;
// These bits are not in TShiftState order (MK_LBUTTON is bit 0, ssLeft bit 3) and include none for
// Alt, so they need translating one by one.
constexpr Cardinal MK_RBUTTON = 0x0002;
constexpr Cardinal MK_SHIFT = 0x0004;
constexpr Cardinal MK_CONTROL = 0x0008;
constexpr Cardinal MK_MBUTTON = 0x0010;

// Virtual keys.
constexpr Word VK_BACK = 8;
constexpr Word VK_TAB = 9;
constexpr Word VK_RETURN = 13;
constexpr Word VK_SHIFT = 16;
constexpr Word VK_CONTROL = 17;
constexpr Word VK_MENU = 18;
constexpr Word VK_ESCAPE = 27;
constexpr Word VK_SPACE = 32;
constexpr Word VK_PRIOR = 33;
constexpr Word VK_NEXT = 34;
constexpr Word VK_END = 35;
constexpr Word VK_HOME = 36;
constexpr Word VK_LEFT = 37;
constexpr Word VK_UP = 38;
constexpr Word VK_RIGHT = 39;
constexpr Word VK_DOWN = 40;
constexpr Word VK_INSERT = 45;
constexpr Word VK_DELETE = 46;
constexpr Word VK_LWIN = 91;
constexpr Word VK_RWIN = 92;
constexpr Word VK_NUMPAD0 = 96;
constexpr Word VK_ADD = 107;
constexpr Word VK_SUBTRACT = 109;
constexpr Word VK_F1 = 112;
constexpr Word VK_F5 = 116;
constexpr Word VK_OEM_PLUS = 187;
constexpr Word VK_OEM_MINUS = 189;
// The key-down of a key that an input method takes for its composition.
constexpr Word VK_PROCESSKEY = 229;

// Message box styles and answers, show commands.
constexpr Cardinal MB_OK = 0x0000;
constexpr Cardinal MB_ICONERROR = 0x0010;
constexpr int IDOK = 1;
constexpr int SW_SHOW = 5;

// Window and class style access.
constexpr int GWL_STYLE = -16;
// The class style is shared by every window of the class, while GWL_STYLE belongs to one window.
constexpr int GCL_STYLE = -26;
// Control styles use the low 16 bits and WS_ styles the high 16, so both fit in one value.
constexpr Cardinal ES_NUMBER = 0x2000;
constexpr Cardinal ES_PASSWORD = 0x0020;
constexpr Cardinal WS_POPUP = 0x80000000;
constexpr Cardinal WS_CHILD = 0x40000000;
constexpr Cardinal WS_VISIBLE = 0x10000000;
constexpr Cardinal WS_CLIPSIBLINGS = 0x04000000;
constexpr Cardinal WS_CLIPCHILDREN = 0x02000000;
constexpr Cardinal WS_TABSTOP = 0x00010000;
constexpr Cardinal CS_VREDRAW = 0x0001;
constexpr Cardinal CS_HREDRAW = 0x0002;
constexpr Cardinal CS_DBLCLKS = 0x0008;

// RedrawWindow flags.
constexpr Cardinal RDW_INVALIDATE = 0x0001;
// On Windows this and RDW_FRAME take effect only together with RDW_INVALIDATE.
constexpr Cardinal RDW_ERASE = 0x0004;
constexpr Cardinal RDW_FRAME = 0x0400;
