// What a top-level window (a form) does for the controls inside it. Controls
// reach it through TControl::TopLevelParent without knowing forms, which sit
// above them.
#pragma once

#include "platform/backend/backend.h"
#include "platform/controls/controls.h"

// A windowed control at the top of a tree of controls, with a native window
// of its own that the windowed controls inside it live in.
class TTopLevelWindow : public TWinControl {
 public:
  using TWinControl::TWinControl;

  // The native window, or null while the handle has not been made.
  virtual backend::NativeWindow* NativeWindowObject() const = 0;
  // The window has the keyboard focus of the desktop.
  virtual bool Active() const = 0;
  // The control inside that has (or gets, once the window is active) the
  // keyboard focus, or null.
  virtual TWinControl* ActiveControl() const = 0;
  // Focus bookkeeping: the old control gets CM_EXIT, the new one CM_ENTER.
  virtual void SetFocusedControl(TWinControl* Control) = 0;

 protected:
  friend class TWinControl;
  // A control left the window: it can no longer be the active one.
  virtual void ControlRemoved(TControl* Control) = 0;
};
