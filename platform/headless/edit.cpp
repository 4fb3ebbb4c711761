/*
 * Edits one line of text held in memory and reports each change of it through inbound under the
 * edit's Handle. A key press goes to the handlers first and reaches Act only where they did not
 * consume it; Act then moves the caret, deletes, or calls Insert. Pasted and composed text comes
 * in through InsertOther instead. User edits by either way end in Replace, which changes Text,
 * drops the selection and reports. Anchor and Caret are offsets into Text, and the selection is
 * what lies between them.
 */
#include "platform/headless/edit.h"

#include "platform/base/messages.h"
#include "platform/headless/input.h"
#include "platform/headless/window.h"
#include "platform/inbound/inbound.h"

namespace headless {

namespace {

bool IsDigit(char16_t C) { return C >= u'0' && C <= u'9'; }

}  // namespace

THeadlessEdit::THeadlessEdit(THeadlessNatives& Owner, THeadlessWindow& Parent, HWND Handle)
    : THeadlessChild(Owner, Parent, Handle) {}

THeadlessEdit::~THeadlessEdit() { THeadlessNatives::Forget(FOwner.FEdits, this); }

// As the native edit does, text set by the program leaves the caret at the
// start with nothing selected.
void THeadlessEdit::SetText(const String& Value) {
  Text = Value;
  Anchor = Caret = 0;
  inbound::TextChanged(Handle);
}

// Anchor 5 and Caret 2 give start 2 and length 3, so the result does not tell which end the caret
// is on.
backend::TSelection THeadlessEdit::GetSelection() const {
  return backend::TSelection{std::min(Anchor, Caret), std::abs(Caret - Anchor)};
}

void THeadlessEdit::SetSelection(backend::TSelection Selection) {
  int Length = static_cast<int>(Text.size());
  // Each end is clamped by itself: in a text of 5, start 3 with length 10 gives Anchor 3 and Caret
  // 5.
  Anchor = std::clamp(Selection.Start, 0, Length);
  Caret = std::clamp(Selection.Start + Selection.Length, 0, Length);
}

HDC THeadlessEdit::GetWindowDC() {
  // The pixels are cleared only when the size changes; otherwise a new paint goes over the last
  // one.
  if (FrameSurface.Width != Bounds.Width() || FrameSurface.Height != Bounds.Height()) {
    FrameSurface.Width = Bounds.Width();
    FrameSurface.Height = Bounds.Height();
    FrameSurface.Pixels.assign(static_cast<size_t>(FrameSurface.Width) * FrameSurface.Height, 0);
  }
  ++OpenWindowDCs;
  return draw::CreateBufferContext(FrameSurface);
}

void THeadlessEdit::ReleaseDC(HDC DC) {
  --OpenWindowDCs;
  draw::FreeContext(DC);
}

const TPixelBuffer& THeadlessEdit::PaintFrame() {
  HDC DC = GetWindowDC();
  inbound::Expose(Handle, DC, Rect(0, 0, Bounds.Width(), Bounds.Height()));
  ReleaseDC(DC);
  return FrameSurface;
}

void THeadlessEdit::UserFocus() { Focus(); }

void THeadlessEdit::PressKey(Word Key, char16_t Char, TShiftState Shift) {
  const std::u16string Chars = Char ? std::u16string(1, Char) : std::u16string();
  const inbound::KeystrokeResult Result = inbound::KeyPressed(Handle, Key, Chars, Shift);
  // Key and character are judged apart, so a consumed key still lets its character in, and the
  // other way round.
  if (!Result.KeyConsumed) Act(Key, 0, Shift);
  if (Char && !Result.CharsConsumed) Act(0, Char, Shift);
  inbound::KeyReleased(Handle, Key, Shift);
}

void THeadlessEdit::Type(const String& Value) {
  for (char16_t C : Value) {
    const TTypedKey Typed = TypedKey(C);
    PressKey(Typed.Key, C, Typed.Shift);
  }
}

void THeadlessEdit::Act(Word Key, char16_t Char, TShiftState Shift) {
  int Length = static_cast<int>(Text.size());
  backend::TSelection S = GetSelection();
  bool Extend = Shift.Contains(ssShift);
  auto MoveTo = [&](int Position) {
    Caret = std::clamp(Position, 0, Length);
    // Without Shift the anchor follows, so a move also drops the selection.
    if (!Extend) Anchor = Caret;
  };
  if (Char) {
    if (Char == 8) {
      if (ReadOnly) return;
      if (S.Length > 0)
        Replace(S.Start, S.Length, String());
      else if (Caret > 0)
        Replace(Caret - 1, 1, String());
      return;
    }
    // Ctrl combinations type nothing here; Ctrl+A and Ctrl+V work through their keys below.
    if (Char < 32 || Shift.Contains(ssCtrl) || ReadOnly) return;
    if (NumberOnly && !IsDigit(Char)) return;
    Insert(String(1, Char));
    return;
  }
  switch (Key) {
    // With 2 to 5 selected and no Shift, Left goes to 2 and Right to 5, wherever the caret stood.
    case VK_LEFT: MoveTo(S.Length > 0 && !Extend ? S.Start : Caret - 1); break;
    case VK_RIGHT: MoveTo(S.Length > 0 && !Extend ? S.Start + S.Length : Caret + 1); break;
    case VK_HOME: MoveTo(0); break;
    case VK_END: MoveTo(Length); break;
    case VK_DELETE:
      if (ReadOnly) return;
      if (S.Length > 0)
        Replace(S.Start, S.Length, String());
      else if (Caret < Length)
        Replace(Caret, 1, String());
      break;
    case 'A':
      if (Shift.Contains(ssCtrl)) {
        Anchor = 0;
        Caret = Length;
      }
      break;
    case 'V':
      if (Shift.Contains(ssCtrl)) InsertOther(FOwner.Clipboard);
      break;
    case VK_INSERT:
      if (Shift.Contains(ssShift)) InsertOther(FOwner.Clipboard);
      break;
    default: break;
  }
}

void THeadlessEdit::Paste(const String& Value) { InsertOther(Value); }

void THeadlessEdit::Compose(const String& Value) {
  // Only the step from an empty Preedit to a filled one sends the key; later updates just replace
  // Preedit. Commit empties it, so the next Compose starts anew.
  const bool Starting = Preedit.empty() && !Value.empty();
  Preedit = Value;
  if (Starting) inbound::KeyPressed(Handle, VK_PROCESSKEY, String(), TShiftState());
}

void THeadlessEdit::Commit(const String& Value) {
  Preedit.clear();
  InsertOther(Value);
}

void THeadlessEdit::InsertOther(const String& Value) {
  // The handlers hear of the paste even when the edit is read-only, and before Insert reads the
  // selection, so what they change counts.
  inbound::Paste(Handle);
  if (ReadOnly) return;
  Insert(Value);
}

void THeadlessEdit::Insert(const String& Value) {
  backend::TSelection S = GetSelection();
  String Accepted = Value;
  if (MaxLength > 0) {
    // Selected text gives its room back: MaxLength 10 with 8 characters, 3 of them selected,
    // leaves room for 5. A MaxLength of 0 means no limit.
    int Room = MaxLength - (static_cast<int>(Text.size()) - S.Length);
    if (Room <= 0) return;
    if (static_cast<int>(Accepted.size()) > Room) {
      // A cut between the two halves of a surrogate pair would keep half a
      // character.
      if (Accepted[Room - 1] >= 0xD800 && Accepted[Room - 1] <= 0xDBFF) --Room;
      Accepted.resize(Room);
    }
  }
  Replace(S.Start, S.Length, Accepted);
}

void THeadlessEdit::Replace(int Start, int Length, const String& Value) {
  Text.replace(Start, Length, Value);
  // The caret is placed before the report, so a handler that asks for the selection finds it after
  // the new text.
  Anchor = Caret = Start + static_cast<int>(Value.size());
  inbound::TextChanged(Handle);
}

void THeadlessEdit::MouseEnter() { SendMouse(Handle, inbound::MouseAction::Enter, TPoint{}); }

void THeadlessEdit::MouseLeave() { SendMouse(Handle, inbound::MouseAction::Leave, TPoint{}); }

void THeadlessEdit::MouseDown(int X, int Y, TMouseButton Button) {
  // A native edit takes the focus and places the caret before the handlers
  // hear of the press.
  if (Button == mbLeft) {
    Focus();
    // Each character counts as 6 wide, so X 20 gives offset 3.
    Anchor = Caret = std::clamp(X / 6, 0, static_cast<int>(Text.size()));
  }
  SendMouse(Handle, inbound::MouseAction::Down, Point(X, Y), Button, HeldButton(Button));
}

void THeadlessEdit::MouseUp(int X, int Y, TMouseButton Button) {
  SendMouse(Handle, inbound::MouseAction::Up, Point(X, Y), Button);
}

}  // namespace headless
