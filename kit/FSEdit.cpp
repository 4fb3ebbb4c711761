#include "kit/FSEdit.h"

#include "platform/winapi/winapi.h"

TFsCustomEdit::TFsCustomEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  SetParentCtl3D(false);
  SetCtl3D(true);
  FBorderWidth = 1;
  FBorderColorHover = RGB(123, 228, 255);
  FBorderColor = RGB(78, 160, 209);
  FBorderColorUsing = FBorderColor;
  FTipFont = std::make_unique<TFont>();
  FTipFont->SetColor(clGrayText);
  FTipFont->SetOnChange(TNotifyEvent(this, &TFsCustomEdit::TipFontChanged));
  FTextFont = std::make_unique<TFont>();
  FTextFont->SetOnChange(TNotifyEvent(this, &TFsCustomEdit::TextFontChanged));
  TControl::Font()->Assign(FTextFont.get());
  // Giving the control a font of its own takes it off its parent's font,
  // also when the attributes happen to match already; otherwise the parent's
  // font would replace the text font as soon as the field is placed.
  SetParentFont(false);
}

TFsCustomEdit::~TFsCustomEdit() {
  FTipFont.reset();
  FTextFont.reset();
}

// The flag changes before the window text, so whatever the text change sets
// off (OnChange) already sees the new state.
void TFsCustomEdit::SetShowingTip(bool Value) {
  if (Value == FShowingTip) return;
  if (Value) {
    if (!FShowTip) return;
    FShowingTip = true;
    FOriginPasswordChar = PasswordChar();
    SetPasswordChar(0);
    SetWindowText(FTip);
    TControl::Font()->Assign(FTipFont.get());
  } else {
    FShowingTip = false;
    SetPasswordChar(FOriginPasswordChar);
    SetWindowText(String());
    TControl::Font()->Assign(FTextFont.get());
  }
}

String TFsCustomEdit::Text() const { return FShowingTip ? String() : GetWindowText(); }

std::optional<String> TFsCustomEdit::AccessibleValue() const {
  if (FShowingTip) return String();
  return TCustomEdit::AccessibleValue();
}

void TFsCustomEdit::SetText(const String& Value) {
  SetShowingTip(FShowTip && Value.empty());
  if (!FShowingTip) SetWindowText(Value);
}

void TFsCustomEdit::SetShowTip(bool Value) {
  if (Value == FShowTip) return;
  FShowTip = Value;
  // While a form is read, Loaded settles the tip once everything is set.
  if (ComponentState().Contains(csLoading)) return;
  if (!Value)
    SetShowingTip(false);
  else if (GetWindowText().empty())
    SetShowingTip(true);
}

void TFsCustomEdit::SetTip(const String& Value) {
  FTip = Value;
  if (FShowingTip) SetWindowText(FTip);
}

void TFsCustomEdit::TextFontChanged(TObject*) {
  if (!FShowingTip) TControl::Font()->Assign(FTextFont.get());
}

void TFsCustomEdit::TipFontChanged(TObject*) {
  if (FShowingTip) TControl::Font()->Assign(FTipFont.get());
}

void TFsCustomEdit::SetBorderColor(TColor Value) {
  if (Value == FBorderColor) return;
  FBorderColor = Value;
  Invalidate();
}

void TFsCustomEdit::SetBorderColorHover(TColor Value) {
  if (Value == FBorderColorHover) return;
  FBorderColorHover = Value;
  Invalidate();
}

void TFsCustomEdit::SetNumberOnly(bool Value) {
  FNumberOnly = Value;
  if (!HandleAllocated()) return;
  Cardinal Style = GetWindowLongW(Handle(), GWL_STYLE);
  if (FNumberOnly)
    Style |= ES_NUMBER;
  else
    Style &= ~ES_NUMBER;
  SetWindowLongW(Handle(), GWL_STYLE, Style);
}

void TFsCustomEdit::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  if (FNumberOnly)
    Params.Style |= ES_NUMBER;
  else
    Params.Style &= ~ES_NUMBER;
}

void TFsCustomEdit::Loaded() {
  TCustomEdit::Loaded();
  FOriginPasswordChar = PasswordChar();
  SetShowingTip(GetWindowText().empty());
}

// The emptiness tests look at the window text, which holds the tip while it
// shows: leaving a field that shows its tip changes nothing.
void TFsCustomEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      FMouseIn = true;
      SetShowingTip(false);
      TCustomEdit::WndProc(Message);
      UpdateBorderColor(FMouseIn, Focused());
      return;
    case CM_MOUSELEAVE:
      FMouseIn = false;
      if (GetWindowText().empty()) SetShowingTip(true);
      TCustomEdit::WndProc(Message);
      UpdateBorderColor(FMouseIn, Focused());
      return;
    case WM_PASTE:
      // Text that comes other than by a typed key (pasted, dropped, from an
      // input method) takes the place of a showing tip, never joins it.
      SetShowingTip(false);
      TCustomEdit::WndProc(Message);
      return;
    case WM_NCCALCSIZE: WMNCCalcSize(Message); return;
    case WM_NCPAINT: WMNCPaint(Message); return;
    default: TCustomEdit::WndProc(Message);
  }
}

void TFsCustomEdit::DoEnter() {
  TCustomEdit::DoEnter();
  SetShowingTip(false);
  UpdateBorderColor(FMouseIn, true);
}

void TFsCustomEdit::DoExit() {
  TCustomEdit::DoExit();
  if (GetWindowText().empty()) SetShowingTip(true);
  UpdateBorderColor(FMouseIn, false);
}

void TFsCustomEdit::UpdateBorderColor(bool AMouseOver, bool AFocused) {
  const TColor Color = AMouseOver || AFocused ? FBorderColorHover : FBorderColor;
  if (Color == FBorderColorUsing) return;
  FBorderColorUsing = Color;
  // Without a window there is no frame to repaint yet; asking for Handle
  // here would create one.
  if (!HandleAllocated()) return;
  const TRect R = ClientRect();
  RedrawWindow(Handle(), &R, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// The platform's border and 3-D edge take no room: the client area is the
// window less the frame on every side.
void TFsCustomEdit::WMNCCalcSize(TMessage& Message) {
  if (auto* R = reinterpret_cast<TRect*>(Message.LParam)) {
    R->Left += FBorderWidth;
    R->Top += FBorderWidth;
    R->Right -= FBorderWidth;
    R->Bottom -= FBorderWidth;
  }
  Message.Result = 0;
}

void TFsCustomEdit::WMNCPaint(TMessage& Message) {
  HWND Window = Handle();
  // The context goes back to the window however painting ends.
  struct TWindowDC {
    HWND Window;
    HDC DC;
    ~TWindowDC() { ReleaseDC(Window, DC); }
  } Context{Window, GetWindowDC(Window)};
  {
    struct TSolidBrush {
      HBRUSH Brush;
      ~TSolidBrush() { DeleteObject(Brush); }
    } Brush{CreateSolidBrush(ColorToRGB(FBorderColorUsing))};
    const TRect R = Rect(0, 0, Width(), Height());
    FrameRect(Context.DC, &R, Brush.Brush);
  }
  Message.Result = 0;
}
