// The one interface a native backend implements: top-level windows, single-line
// edits, web views, timers, message boxes, opening addresses, screen metrics
// and the event loop. Everything above it talks to natives only through here;
// native input comes back through the entry points in platform/inbound/inbound.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/drawing.h"
#include "platform/base/components.h"
#include "platform/base/strings.h"
#include "platform/base/types.h"

struct TWindowHandle;
using HWND = TWindowHandle*;

enum TWindowState { wsNormal, wsMinimized, wsMaximized };

// What a web view's engine reports of loading the whole page
// (inbound::PageLoad): a load started (a navigation, a reload, a retry), its
// estimated progress, the first paint of the page it loads, the load's end,
// and a load that failed or whose engine process died.
enum TPageLoadEvent { plStarted, plProgress, plPainted, plFinished, plFailed };

// Pointer shapes the class layer asks for.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crHandPoint = -21;

namespace backend {

// The web engine could not be loaded or started, so no web view can be made;
// the message says what failed, naming what could not be loaded.
class EWebEngineUnavailable : public Exception {
 public:
  using Exception::Exception;
};

// What a top-level window is made with: the style words of its handle
// (WS_*, CS_*) as the form's CreateParams gave them, its title and its
// bounds (screen units), which the window has from the start.
struct TWindowParams {
  Cardinal Style = 0;
  Cardinal ClassStyle = 0;
  String Title;
  TRect Bounds;
};

// A top-level window. Coordinates are screen pixels; the window has no
// decorations, so its outer and client sizes are the same.
//
// What the window manager does to the window comes back through inbound.
// Its state (inbound::WindowState) is reported only when it differs from the
// state reported last (StateChanged): the class layer takes every report as
// a change the user made and answers it, so a repeat would undo a change it
// asked for and has not yet seen carried out. Its bounds
// (inbound::Configure) are reported whenever the window manager places the
// window, even where it already was, which is how a request the window
// manager did not carry out is answered; the class layer ignores bounds it
// already has.
class NativeWindow {
 public:
  virtual ~NativeWindow() = default;
  virtual void SetTitle(const String& Title) = 0;
  virtual void SetIcons(const std::vector<TPixelBuffer>& Icons) = 0;
  virtual void SetBounds(const TRect& ScreenBounds) = 0;
  virtual void SetBackgroundColor(TColor Color) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Asks for a state; the window manager's answer comes back through
  // inbound::WindowState.
  virtual void SetState(TWindowState State) = 0;
  // Schedules a repaint of part of the client area (inbound::Expose follows).
  virtual void Invalidate(const TRect& Area) = 0;
  // Hands a move or a resize over to the window manager. Button is the native
  // number of the mouse button held (1 left, 2 middle, 3 right), Time the time
  // stamp of the press that started it.
  virtual void BeginMoveDrag(int Button, TPoint Screen, std::uint32_t Time) = 0;
  virtual void BeginResizeDrag(int HitCode, int Button, TPoint Screen, std::uint32_t Time) = 0;
  virtual void SetCursor(TCursor Cursor) = 0;
  virtual void SetToolTip(const String& Text) = 0;
  virtual void Activate() = 0;
  virtual bool IsActive() const = 0;

 protected:
  // True, remembering State, when State is not the state reported last; a
  // window asks before it reports its state.
  bool StateChanged(TWindowState State);

 private:
  TWindowState FReportedState = wsNormal;
};

// A native child widget placed in a top-level window at client coordinates.
class NativeChild {
 public:
  virtual ~NativeChild() = default;
  virtual void SetBounds(const TRect& ParentBounds) = 0;
  virtual void SetVisible(bool Visible) = 0;
  virtual void SetEnabled(bool Enabled) = 0;
  virtual void SetToolTip(const String& Text) = 0;
  // What assistive technology calls the widget (empty: what the widget says
  // of itself).
  virtual void SetAccessibleName(const String& Name) = 0;
  // Children stack in creation order; this moves one above all the others.
  virtual void BringToFront() = 0;
};

struct TSelection {
  int Start = 0;   // UTF-16 code units
  int Length = 0;  // UTF-16 code units
};

// A single-line edit inside a frame area. The frame is Insets wide on each side
// and painted by the class layer (inbound::Expose on the edit's handle).
class NativeEdit : public NativeChild {
 public:
  virtual void SetFrameInsets(const TRect& Insets) = 0;
  virtual String GetText() const = 0;
  virtual void SetText(const String& Text) = 0;
  virtual TSelection GetSelection() const = 0;
  virtual void SetSelection(TSelection Selection) = 0;
  virtual void SetFont(const TFontData& Font) = 0;
  virtual void SetPasswordChar(char16_t PasswordChar) = 0;
  virtual void SetNumberOnly(bool NumberOnly) = 0;
  virtual void SetReadOnly(bool ReadOnly) = 0;
  virtual void SetMaxLength(int MaxLength) = 0;
  virtual void SetColor(TColor Color) = 0;
  virtual void Focus() = 0;
  virtual bool HasFocus() const = 0;
  // The whole widget, frame included, for painting the frame outside a paint.
  virtual HDC GetWindowDC() = 0;
  virtual void ReleaseDC(HDC DC) = 0;
  // Schedules a repaint of the frame.
  virtual void InvalidateFrame() = 0;
};

class NativeWebView : public NativeChild {
 public:
  virtual void SetBackgroundColor(TColor Color) = 0;
  // Loads the address exactly as given.
  virtual void LoadUri(const String& Uri) = 0;
  // Gives the page the keyboard focus.
  virtual void Focus() = 0;
  // Draws the line that says a page is loading over the view: Line in the
  // view's own coordinates, filled with Color (a plain colour); an empty
  // Line draws none. The line takes no input and is nothing a screen reader
  // reads.
  virtual void SetLoadLine(const TRect& Line, TColor Color) = 0;
};

class NativeTimer {
 public:
  virtual ~NativeTimer() = default;
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual std::unique_ptr<NativeWindow> CreateWindow(HWND Handle, const TWindowParams& Params) = 0;
  // The edit shows its text in Font from the start.
  virtual std::unique_ptr<NativeEdit> CreateEdit(NativeWindow& Parent, HWND Handle, const TFontData& Font) = 0;
  // Throws EWebEngineUnavailable when the web engine cannot be had.
  virtual std::unique_ptr<NativeWebView> CreateWebView(NativeWindow& Parent, HWND Handle) = 0;
  // Loads the web engine and starts its helper processes ahead of the first
  // page, off the critical path; a backend without one does nothing.
  virtual void PrepareWebEngine() {}

  // Calls Tick every Interval milliseconds until the timer is destroyed.
  virtual std::unique_ptr<NativeTimer> CreateTimer(unsigned Interval, std::function<void()> Tick) = 0;

  // Modal: returns when the user has closed the box.
  virtual int ShowMessageBox(NativeWindow* Owner, const String& Text, const String& Caption, unsigned Type) = 0;
  // Hands an address to the system's default handler; false when that failed.
  virtual bool OpenUri(const String& Uri) = 0;

  virtual TSize ScreenSize() const = 0;
  virtual TRect VirtualDesktop() const = 0;
  // The work area (the monitor less the panels and task bars along its
  // edges) of the monitor that holds Window, or of the primary monitor when
  // there is no window; screen pixels.
  virtual TRect WorkArea(NativeWindow* Window) const = 0;

  virtual void Run() = 0;
  virtual void Quit() = 0;
};

// The backend in use. Set once at start-up (or by a test) before any window exists.
void SetBackend(std::unique_ptr<Backend> NewBackend);
Backend& Current();
bool HasBackend();

}  // namespace backend
