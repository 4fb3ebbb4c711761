// TWinControl: its life (children before the native side) and its message
// dispatch, and what a change of its bounds or font means for its children.
#include "platform/controls/controls.h"

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// By the time this runs the derived part is gone, so DestroyWnd here is TWinControl's own version.
// A class that overrides it has to call it from its own destructor, as TWebBrowser does.
TWinControl::~TWinControl() {
  Destroying();
  DestroyControls();
  DestroyWnd();
}

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_KEYUP: {
      Word Key = static_cast<Word>(Message.WParam);
      TShiftState Shift = TShiftState::FromBits(static_cast<std::uint32_t>(Message.LParam));
      if (Message.Msg == WM_KEYDOWN)
        KeyDown(Key, Shift);
      else
        KeyUp(Key, Shift);
      // The handler's changed key goes back to the sender. A key set to 0 counts as handled and
      // gives Result 1.
      Message.WParam = Key;
      Message.Result = Key == 0 ? 1 : 0;
      return;
    }
    case WM_CHAR: {
      char16_t Key = static_cast<char16_t>(Message.WParam);
      KeyPress(Key);
      Message.WParam = Key;
      Message.Result = Key == 0 ? 1 : 0;
      return;
    }
    case CM_ENTER: DoEnter(); return;
    case CM_EXIT: DoExit(); return;
    case WM_NCCALCSIZE:
    case WM_NCPAINT: Message.Result = 0; return;
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
    case CM_SHOWHINTCHANGED:
      UpdateNativeChild();
      UpdateNativeChildren();
      break;
    case CM_COLORCHANGED:
      // Children with a colour of their own are passed over.
      for (TControl* Child : FControls)
        if (Child->FParentColor) Child->SetParentColor(true);
      break;
    default: break;
  }
  TControl::WndProc(Message);
}

void TWinControl::BoundsChanged(const TRect& OldBounds) {
  TControl::BoundsChanged(OldBounds);
  UpdateNativeChild();
  // A mere move skips this: children are placed relative to this control, so their layout depends
  // on its size alone.
  if (OldBounds.Width() != Width() || OldBounds.Height() != Height()) Realign();
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (TControl* Child : FControls) Child->ParentFontChanged();
}
