// A single-line edit: the system's EDIT control, Unicode, with its input
// methods, clipboard, selection and undo. Its non-client area is the frame
// the class layer paints (WM_NCCALCSIZE leaves the insets, WM_NCPAINT hands
// the painting over), and keys reach the control's handlers first, which is
// how Windows itself orders them: a consumed key-down never reaches the EDIT,
// the character that follows it still does unless its handler consumes it.
#pragma once

#include "platform/win32/child.h"
#include "platform/win32/input.h"
#include "platform/win32/native.h"

#include <string>

namespace win32 {

class TWin32Window;

class TWin32Edit final : public backend::NativeEdit {
 public:
  TWin32Edit(TWin32Window& Parent, HWND Handle, const TFontData& Font);
  ~TWin32Edit() override;
  TWin32Edit(const TWin32Edit&) = delete;
  TWin32Edit& operator=(const TWin32Edit&) = delete;

  void SetBounds(const TRect& ParentBounds) override;
  void SetVisible(bool Visible) override { FPlace.SetVisible(Visible); }
  void SetEnabled(bool Enabled) override { FPlace.SetEnabled(Enabled); }
  void SetToolTip(const String& Text) override { FPlace.SetToolTip(Text); }
  void SetAccessibleName(const String& Name) override { FPlace.SetAccessibleName(Name); }
  void BringToFront() override { FPlace.BringToFront(); }

  void SetFrameInsets(const TRect& Insets) override;
  String GetText() const override;
  void SetText(const String& Text) override;
  backend::TSelection GetSelection() const override;
  void SetSelection(backend::TSelection Selection) override;
  void SetFont(const TFontData& Font) override;
  void SetPasswordChar(char16_t PasswordChar) override;
  void SetNumberOnly(bool NumberOnly) override;
  void SetReadOnly(bool ReadOnly) override;
  void SetMaxLength(int MaxLength) override;
  void SetColor(TColor Color) override;
  void Focus() override;
  bool HasFocus() const override;
  HDC GetWindowDC() override;
  void ReleaseDC(HDC DC) override;
  void InvalidateFrame() override;

 private:
  // WM_CTLCOLOREDIT reflected by the parent: the colours of the text area.
  HBRUSH ControlColor(WinHDC Dc);
  // EN_CHANGE reflected by the parent.
  void Changed();
  static LRESULT CALLBACK Procedure(WinHWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
  LRESULT Handle(UINT Msg, WPARAM WParam, LPARAM LParam);
  // The height of a line of the font in device pixels.
  int LineHeight() const;
  void CalcClient(RECT& Window) const;
  void RecalculateFrame();
  void PaintFrame();
  void KeyPressed(UINT Msg, WPARAM Key, LPARAM LParam);
  bool PasteAllowed() const;
  void ColourCaret();

  HWND FHandle;
  WinHWND FWnd;
  TChildPlacement FPlace;
  TRect FInsets;
  TFontData FFont;
  TColor FColor = clWindow;
  // The font the EDIT has, at the form's scale.
  HFONT FFontShown = nullptr;
  char16_t FPasswordChar = 0;
  HBRUSH FBrush = nullptr;
  HBITMAP FCaretShape = nullptr;
  bool FNumberOnly = false;
  bool FSettingText = false;
  TPointerTracking FPointer;
  // The key being pressed is one an input method took (VK_PROCESSKEY),
  // reported as such already.
  bool FImeKeyPending = false;
  // An input method's result has been announced as pasted since the last
  // key, so the characters it arrives as are not announced again.
  bool FCommitHeard = false;
  // The frame's surface while the class layer paints it, for GetWindowDC.
  HDC FFrameDC = nullptr;
  backend::TLifetime FLifetime;
};

}  // namespace win32
