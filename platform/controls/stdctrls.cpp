/*
 * Draws a text label and wraps a native single-line edit. The label measures its displayed text to
 * size itself, and does so again when its caption or font changes. The edit keeps its state in
 * fields until CreateWnd makes the native edit and hands it over; from then on text and selection
 * are read from FNative, and DestroyWnd copies them back, so a handle can be remade without losing
 * them. Text changes arrive as CM_TEXTCHANGED and end in Change, with FSettingText muting the echo
 * while the code itself fills the native edit.
 */
#include "platform/controls/stdctrls.h"

#include <algorithm>

// TLabel

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle.Include(csOpaque);
  SetBounds(0, 0, 65, 17);
  SetAutoSize(true);
}

void TLabel::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  Invalidate();
}

void TLabel::SetShowAccelChar(bool Value) {
  if (FShowAccelChar == Value) return;
  FShowAccelChar = Value;
  AdjustSize();
  Invalidate();
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustSize();
}

// The text as drawn: with mnemonics, "&&" is one ampersand and a single one
// only marks the next character.
String TLabel::DisplayText() const {
  String Text = Caption();
  if (!FShowAccelChar) return Text;
  String Out;
  for (size_t I = 0; I < Text.size(); ++I) {
    // Skips the marker and copies what follows: "&File" gives "File" and "A && B" gives "A & B". A
    // lone ampersand at the very end has nothing to mark and is kept.
    if (Text[I] == u'&' && I + 1 < Text.size()) ++I;
    Out += Text[I];
  }
  return Out;
}

bool TLabel::CanAutoSize(int& NewWidth, int& NewHeight) {
  // Measures the text without its markers; the raw caption would make the label too wide.
  TSize Extent = draw::TextExtent(Font()->Data(), DisplayText());
  NewWidth = Extent.cx;
  NewHeight = Extent.cy;
  return true;
}

void TLabel::WndProc(TMessage& Message) {
  TGraphicControl::WndProc(Message);
  if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_FONTCHANGED) {
    AdjustSize();
    Invalidate();
  }
}

void TLabel::Paint() {
  TCanvas* C = Canvas();
  TRect R = ClientRect();
  if (!FTransparent) {
    C->Brush()->SetColor(Color());
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(R);
  }
  // Takes the raw caption, as the drawing itself handles the markers; DT_NOPREFIX makes it draw
  // ampersands literally.
  draw::DrawTextRect(C->Handle(), R, Font()->Data(), Caption(),
                     DT_LEFT | DT_SINGLELINE | (FShowAccelChar ? 0u : DT_NOPREFIX));
}

// TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  // Replaces the whole set, so styles put in by the base constructor do not carry over unless
  // listed here.
  FControlStyle = {csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight, csPannable};
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

// Called here because a virtual call from the base destructor would no longer reach this class's
// DestroyWnd, which needs FNative and FText alive.
TCustomEdit::~TCustomEdit() { DestroyWnd(); }

String TCustomEdit::GetWindowText() const { return FNative ? FNative->GetText() : FText; }

std::optional<String> TCustomEdit::AccessibleValue() const {
  if (FPasswordChar) return std::nullopt;
  return GetWindowText();
}

void TCustomEdit::SetWindowText(const String& Value) {
  // Setting the same text again keeps the selection and raises no OnChange.
  if (GetWindowText() == Value) return;
  FText = Value;
  // As a native edit does, new text leaves the caret at the start.
  FSelection = backend::TSelection{};
  if (FNative) {
    // The native edit reports its own change; this one is announced below.
    FSettingText = true;
    try {
      FNative->SetText(Value);
    } catch (...) {
      FSettingText = false;
      throw;
    }
    FSettingText = false;
  }
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TCustomEdit::SetPasswordChar(char16_t Value) {
  if (FPasswordChar == Value) return;
  FPasswordChar = Value;
  // Keeps the style bit in step with the character on a live handle; CreateParams sets it for a
  // handle made later.
  if (FHandle) {
    if (Value)
      FHandle->Style |= ES_PASSWORD;
    else
      FHandle->Style &= ~ES_PASSWORD;
  }
  if (FNative) FNative->SetPasswordChar(Value);
}

backend::TSelection TCustomEdit::Selection() const {
  if (FNative) return FNative->GetSelection();
  return FSelection;
}

void TCustomEdit::SetSelection(backend::TSelection Value) {
  int Length = static_cast<int>(GetWindowText().size());
  Value.Start = std::clamp(Value.Start, 0, Length);
  // A negative length selects backwards from Start and is turned round below: in ten characters,
  // start 5 with length -3 becomes start 2, length 3. Start 8 with length 5 is cut to length 2.
  Value.Length = std::clamp(Value.Length, -Value.Start, Length - Value.Start);
  if (Value.Length < 0) {
    Value.Start += Value.Length;
    Value.Length = -Value.Length;
  }
  FSelection = Value;
  if (FNative) FNative->SetSelection(Value);
}

int TCustomEdit::SelStart() const { return Selection().Start; }
// Setting the start drops the selected length, so callers set SelStart first and SelLength after
// it.
void TCustomEdit::SetSelStart(int Value) { SetSelection(backend::TSelection{Value, 0}); }
int TCustomEdit::SelLength() const { return Selection().Length; }
void TCustomEdit::SetSelLength(int Value) { SetSelection(backend::TSelection{SelStart(), Value}); }

String TCustomEdit::SelText() const {
  backend::TSelection S = Selection();
  String Text = GetWindowText();
  // substr throws when the start lies beyond the text, hence the check; a length running past the
  // end is merely cut.
  if (S.Start >= static_cast<int>(Text.size())) return String();
  return Text.substr(S.Start, S.Length);
}

void TCustomEdit::SetMaxLength(int Value) {
  FMaxLength = Value;
  if (FNative) FNative->SetMaxLength(Value);
}

void TCustomEdit::SetReadOnly(bool Value) {
  FReadOnly = Value;
  if (FNative) FNative->SetReadOnly(Value);
}

TRect TCustomEdit::ClientRect() const {
  return Rect(0, 0, Width() - FInsets.Left - FInsets.Right, Height() - FInsets.Top - FInsets.Bottom);
}

void TCustomEdit::WndProc(TMessage& Message) {
  if (Message.Msg == CM_TEXTCHANGED) {
    if (!FSettingText) Change();
    // The message stops here and does not reach TWinControl.
    return;
  }
  if (Message.Msg == CM_COLORCHANGED && FNative) FNative->SetColor(ColorToRGB(Color()));
  TWinControl::WndProc(Message);
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  if (FPasswordChar) Params.Style |= ES_PASSWORD;
}

void TCustomEdit::CreateWnd() {
  backend::NativeWindow* Window = NativeWindowForChildren();
  // CreateHandle catches this, discards the new handle record and throws on.
  if (!Window) throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  FNative = backend::Current().CreateEdit(*Window, FHandle, Font()->Data());
  FNative->SetColor(ColorToRGB(Color()));
  FNative->SetPasswordChar(FPasswordChar);
  // Number-only has no field of its own; the handle's style is where it is read from.
  FNative->SetNumberOnly((FHandle->Style & ES_NUMBER) != 0);
  FNative->SetReadOnly(FReadOnly);
  FNative->SetMaxLength(FMaxLength);
  FSettingText = true;
  FNative->SetText(FText);
  FSettingText = false;
  // Must follow SetText, since new text puts the caret at the start and the range needs its
  // characters in place.
  FNative->SetSelection(FSelection);
  UpdateFrameInsets();
}

void TCustomEdit::DestroyWnd() {
  if (FNative) {
    // Text and selection are saved before the native edit goes, ready for the next CreateWnd.
    FText = FNative->GetText();
    FSelection = FNative->GetSelection();
    FNative.reset();
  }
  TWinControl::DestroyWnd();
}

void TCustomEdit::NativeFocus() {
  if (FNative) FNative->Focus();
}

// The frame around the native edit is as wide as the non-client area that
// WM_NCCALCSIZE leaves.
void TCustomEdit::UpdateFrameInsets() {
  TRect Window = Rect(0, 0, Width(), Height());
  TRect Client = Window;
  // The handler shrinks Client in place through the pointer; left untouched, it gives insets of
  // zero. In a 121 by 21 window, a client of (2, 2, 119, 19) gives 2 on each side.
  Perform(WM_NCCALCSIZE, 0, reinterpret_cast<std::intptr_t>(&Client));
  FInsets = Rect(Client.Left - Window.Left, Client.Top - Window.Top, Window.Right - Client.Right,
                 Window.Bottom - Client.Bottom);
  if (FNative) FNative->SetFrameInsets(FInsets);
}

void TCustomEdit::BoundsChanged(const TRect& OldBounds) {
  TWinControl::BoundsChanged(OldBounds);
  // A mere move leaves the insets as they are, so only a new size asks for them again.
  if (FHandle && (OldBounds.Width() != Width() || OldBounds.Height() != Height())) UpdateFrameInsets();
}

void TCustomEdit::FontChanged() {
  TWinControl::FontChanged();
  if (FNative) FNative->SetFont(Font()->Data());
}

void TCustomEdit::StyleChanged(Cardinal OldStyle, Cardinal NewStyle) {
  // The XOR keeps the bits that differ, so the native edit is told only when ES_NUMBER really
  // changed.
  if (((OldStyle ^ NewStyle) & ES_NUMBER) && FNative) FNative->SetNumberOnly((NewStyle & ES_NUMBER) != 0);
}

void TCustomEdit::RedrawNative(const TRect* Area, Cardinal Flags) {
  // Only a request with both flags repaints, and then just the frame; the area is ignored.
  if ((Flags & RDW_FRAME) && (Flags & RDW_INVALIDATE) && FNative) FNative->InvalidateFrame();
  (void)Area;
}

// Null until the native edit exists, so callers must check the result.
HDC TCustomEdit::GetNativeWindowDC() { return FNative ? FNative->GetWindowDC() : nullptr; }

void TCustomEdit::ReleaseNativeWindowDC(HDC DC) {
  if (FNative) FNative->ReleaseDC(DC);
}
