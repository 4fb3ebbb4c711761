// Controls: TControl (bounds, alignment, anchors, automatic sizing, caption,
// font, colour, cursor, hints, mouse handling and message dispatch) and
// TWinControl (a control with a native widget, children, focus and keys).
// Windowless controls are painted by their parent through WM_PAINT.
// The two call on each other throughout, so they are declared together; they
// are defined beside this header, one source per concern (layout.cpp,
// paint.cpp, focus.cpp, ...).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/backend/accessibility.h"
#include "platform/backend/backend.h"
#include "platform/base/components.h"
#include "platform/base/messages.h"
#include "platform/controls/margins.h"
#include "platform/graphics/graphics.h"

class TControl;
class TWinControl;
class TTopLevelWindow;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

enum class TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
constexpr auto akLeft = TAnchorKind::akLeft;
constexpr auto akTop = TAnchorKind::akTop;
constexpr auto akRight = TAnchorKind::akRight;
constexpr auto akBottom = TAnchorKind::akBottom;

enum class TControlStyleItem {
  csAcceptsControls,
  csCaptureMouse,
  csClickEvents,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csReplicatable,
  csPannable,
  csGestures,
  csParentBackground,
};
using TControlStyle = TSet<TControlStyleItem>;
constexpr auto csAcceptsControls = TControlStyleItem::csAcceptsControls;
constexpr auto csCaptureMouse = TControlStyleItem::csCaptureMouse;
constexpr auto csClickEvents = TControlStyleItem::csClickEvents;
constexpr auto csSetCaption = TControlStyleItem::csSetCaption;
constexpr auto csOpaque = TControlStyleItem::csOpaque;
constexpr auto csDoubleClicks = TControlStyleItem::csDoubleClicks;
constexpr auto csFixedWidth = TControlStyleItem::csFixedWidth;
constexpr auto csFixedHeight = TControlStyleItem::csFixedHeight;
constexpr auto csReplicatable = TControlStyleItem::csReplicatable;
constexpr auto csPannable = TControlStyleItem::csPannable;
constexpr auto csGestures = TControlStyleItem::csGestures;
constexpr auto csParentBackground = TControlStyleItem::csParentBackground;

enum class TControlStateItem { csClicked, csFocusing, csAligning };
using TControlState = TSet<TControlStateItem>;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  // Moves and resizes in one step. While AutoSize is on (and the control is
  // not loading) CanAutoSize may change the proposed size first.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
  virtual TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  virtual void SetClientSize(int AWidth, int AHeight);
  void SetClientWidth(int Value) { SetClientSize(Value, ClientHeight()); }
  void SetClientHeight(int Value) { SetClientSize(ClientWidth(), Value); }

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  bool AlignWithMargins() const { return FAlignWithMargins; }
  void SetAlignWithMargins(bool Value);
  TMargins* Margins() const { return FMargins.get(); }
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);

  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool Value);
  // Lets the control change a proposed size when AutoSize is on; true to apply.
  virtual bool CanAutoSize(int& NewWidth, int& NewHeight);

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  virtual bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  // Visible here and in every parent.
  bool Showing() const;

  String Caption() const { return GetWindowText(); }
  void SetCaption(const String& Value) { SetWindowText(Value); }
  virtual String GetWindowText() const { return FText; }
  virtual void SetWindowText(const String& Value);

  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value);
  bool ShowHint() const;
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);

  // How assistive technology (a screen reader) presents the control: a role,
  // None for decoration, and a name. Unless set, both come from the class
  // (DefaultAccessibleRole, DefaultAccessibleName). A windowless control is
  // presented by its window (controls/accessibility.h); a windowed one's
  // native widget carries the name.
  TAccessibleRole AccessibleRole() const;
  void SetAccessibleRole(TAccessibleRole Value) { FAccessibleRole = Value; }
  String AccessibleName() const;
  void SetAccessibleName(const String& Value);

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
  TControlState ControlState() const { return FControlState; }

  // Schedules a repaint of the whole control.
  virtual void Invalidate();
  void BringToFront();

  // Hands a message to the control's own handlers and returns the result.
  std::intptr_t Perform(Cardinal Msg, std::uintptr_t WParam, std::intptr_t LParam);
  virtual void WndProc(TMessage& Message);

  TPoint ClientOrigin() const;
  TPoint ScreenToClient(TPoint P) const;
  TPoint ClientToScreen(TPoint P) const;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  void Loaded() override;
  // Re-applies automatic sizing through SetBounds.
  virtual void AdjustSize();
  // The top-level window this control lives in (itself when it is one), or
  // null while it has none.
  TTopLevelWindow* TopLevelParent() const;

 protected:
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void VisibleChanging() {}
  virtual TAccessibleRole DefaultAccessibleRole() const { return TAccessibleRole::None; }
  virtual String DefaultAccessibleName() const { return Caption(); }
  // The bounds changed: tell the native side and the parent.
  virtual void BoundsChanged(const TRect& OldBounds);
  virtual void FontChanged();
  virtual void ParentFontChanged();
  void RequestAlign();
  void UpdateAnchorRules();
  // Places the control by its anchors in a parent client area of this size.
  void AnchorToParent(TSize NewParentSize);
  TControlStyle FControlStyle;
  TControlState FControlState;

 private:
  friend class TWinControl;
  void FontObjectChanged(TObject* Sender);
  void MarginsChanged(TObject* Sender);
  void HandleMouseButton(TMessage& Message, TMouseButton Button, bool Down, bool Double);
  void HandleMouseMove(TMessage& Message);
  void DefaultMouseEnterLeave(TMessage& Message);

  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TAlign FAlign = alNone;
  bool FAlignWithMargins = false;
  std::unique_ptr<TMargins> FMargins;
  TAnchors FAnchors{akLeft, akTop};
  // The bounds and the parent's client size when the anchors last took hold.
  TRect FAnchorBounds;
  TSize FAnchorParentSize;
  bool FAnchoring = false;
  bool FAutoSize = false;
  bool FVisible = true;
  bool FEnabled = true;
  String FText;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  bool FTakingParentFont = false;
  TColor FColor = clWindow;
  bool FParentColor = false;
  TCursor FCursor = crDefault;
  String FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  std::optional<TAccessibleRole> FAccessibleRole;
  String FAccessibleName;
};

// A windowed control: one that has, or can have, a native widget.
bool IsWindowed(const TControl* Control);

struct TCreateParams {
  String Caption;
  Cardinal Style = 0;
  Cardinal ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  Cardinal WindowClassStyle = 0;
};

// The record behind an HWND: the control, its native widget and the style
// words that GetWindowLongW and GetClassLongW read.
struct TWindowHandle {
  TWinControl* Control = nullptr;
  Cardinal Style = 0;
  Cardinal ClassStyle = 0;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const { return FControls.at(Index); }
  // The topmost visible child whose bounds hold Pos (client coordinates) and
  // that accepts it: windowed children first when allowed, then windowless
  // ones from the last created back; disabled ones only when allowed.
  TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = false, bool AllLevels = false) const;

  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();

  int TabOrder() const;
  void SetTabOrder(int Value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }
  // Windowed children in tab order.
  std::vector<TWinControl*> TabList() const;

  bool CanFocus() const;
  virtual void SetFocus();
  virtual bool Focused() const;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;

  void WndProc(TMessage& Message) override;
  void Invalidate() override;
  // Repaints part of the client area (windowless children paint into it).
  void InvalidateRect(const TRect& Area);
  // Lays the aligned and anchored children out again.
  void Realign();
  // Paints the background and the visible windowless children within Damage.
  void PaintControls(HDC DC, const TRect& Damage);

  // What the Win32-style calls on this control's handle (winapi/) do to it.
  // A control with a native widget of its own passes them on to the widget.
  //
  // SetWindowLongW(GWL_STYLE) changed the style word.
  virtual void StyleChanged(Cardinal OldStyle, Cardinal NewStyle) { (void)OldStyle, (void)NewStyle; }
  // RedrawWindow: RDW_INVALIDATE repaints Area of the client area (all of
  // it when Area is null).
  virtual void RedrawNative(const TRect* Area, Cardinal Flags);
  // GetWindowDC and ReleaseDC: a drawing context over the whole native
  // widget, its frame included; null where there is none.
  virtual HDC GetNativeWindowDC() { return nullptr; }
  virtual void ReleaseNativeWindowDC(HDC DC) { (void)DC; }

 protected:
  virtual void CreateParams(TCreateParams& Params);
  // Creates the native side; the base class has none of its own.
  virtual void CreateWnd();
  virtual void DestroyWnd();
  // Called when the parent's native window exists; creates this one.
  virtual void ParentHandleCreated() { HandleNeeded(); }
  // Native widgets of this control, if any, for placement and visibility.
  virtual backend::NativeChild* NativeChildWidget() const { return nullptr; }
  // Gives the native widget the keyboard focus.
  virtual void NativeFocus() {}
  // Whether the native widget should be shown now.
  virtual bool NativeVisible() const { return Showing(); }
  // Places the native widget and gives it visibility, state and tooltip.
  void UpdateNativeChild();
  // The same for every windowed control inside this one, after this one's
  // visibility or state changed.
  void UpdateNativeChildren();

  virtual void AlignControls(TControl* AControl, TRect& Rect);
  virtual void AdjustClientRect(TRect& Rect) { (void)Rect; }
  virtual void DoEnter();
  virtual void DoExit();
  virtual void KeyDown(Word& Key, TShiftState Shift);
  virtual void KeyPress(char16_t& Key);
  virtual void KeyUp(Word& Key, TShiftState Shift);
  void BoundsChanged(const TRect& OldBounds) override;
  void FontChanged() override;
  // The native window this control's children live in (the form's).
  backend::NativeWindow* NativeWindowForChildren();
  // Frees the children; they go before the native window they live in.
  void DestroyControls();

  TWindowHandle* FHandle = nullptr;

 private:
  friend class TControl;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  void CreateHandle();
  std::unique_ptr<TWindowHandle> FHandleRecord;
  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FTabList;
  bool FTabStop = false;
  bool FCreatingHandle = false;
};
