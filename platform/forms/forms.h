// Forms: the top-level windows, with their border, placement, window state,
// focus and tab order, and what the native window reports back.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/controls/toplevel.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum class TFormStateItem { fsCreating, fsVisible, fsShowing, fsModal, fsActivated };
using TFormState = TSet<TFormStateItem>;
constexpr auto fsCreating = TFormStateItem::fsCreating;
constexpr auto fsVisible = TFormStateItem::fsVisible;
constexpr auto fsShowing = TFormStateItem::fsShowing;
constexpr auto fsModal = TFormStateItem::fsModal;
constexpr auto fsActivated = TFormStateItem::fsActivated;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;

class TCustomForm : public TTopLevelWindow {
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value) { FBorderStyle = Value; }
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  // The state last asked for; the native window follows it.
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState Value);
  TFormState FormState() const { return FFormState; }
  // Marks the form as shown modally (or no longer); whoever runs the modal
  // loop watches ModalResult.
  void SetModalState(bool Modal);
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  // The colour a layered window would leave out; kept for form definitions,
  // without effect, since no form here is layered.
  TColor TransparentColorValue() const { return FTransparentColorValue; }
  void SetTransparentColorValue(TColor Value) { FTransparentColorValue = Value; }
  // A modal form closes with mrCancel; the program's main form ends the
  // program (SetEndProgramOnClose); any other form is hidden.
  void Close();

  TWinControl* ActiveControl() const override { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);
  void SetFocusedControl(TWinControl* Control) override;
  // The first focusable windowed control in tab order takes the focus.
  void SelectFirst();
  // The focusable control after (or before) Current in tab order, wrapping
  // round, takes the focus; as Tab and Shift+Tab do.
  void SelectNext(TWinControl* Current, bool Forward);
  bool Active() const override;
  void SetFocus() override;

  // The window's icons, every size it comes in. The native window keeps
  // what it is given; the form holds them only until it makes its window.
  void SetIcons(std::vector<TPixelBuffer> Icons);
  backend::NativeWindow* NativeWindowObject() const override { return FNativeWindow.get(); }
  // The work area of the monitor that holds the window (the primary
  // monitor's before the window exists).
  TRect WorkAreaRect() const;

  // A left press where the hit test answered HitCode (see hittest.h): over
  // the caption the window manager moves the window, over a sizing edge or
  // corner it resizes it; elsewhere nothing happens.
  void DragByHitCode(int HitCode, TPoint Screen, std::uint32_t Time);
  // Paints the damaged part of the window (its background and windowless
  // controls), then calls Painted.
  void PaintWindow(HDC DC, const TRect& Damage);

  // What the native window reports; see inbound.h.
  void NativeConfigure(const TRect& ScreenBounds);
  void NativeWindowState(TWindowState State);
  void NativeActive(bool Active);

  void WndProc(TMessage& Message) override;

 protected:
  // Called after every change of the window's size, with its new state.
  virtual void Resizing(TWindowState State);
  // Called after each paint of the window, so that a form can tell when its
  // first frame is on the screen.
  virtual void Painted() {}
  void ControlRemoved(TControl* Control) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void BoundsChanged(const TRect& OldBounds) override;

 private:
  void ShowNative();
  bool CentredByPosition() const;
  TRect CentredBounds() const;
  void PlaceByPosition();
  void KeepRestoredInWorkArea();
  void UpdateToolTip(TControl* Hovered);

  TFormBorderStyle FBorderStyle = bsSizeable;
  TPosition FPosition = poDesigned;
  TWindowState FWindowState = wsNormal;
  TWindowState FRestoreState = wsNormal;
  TFormState FFormState;
  TModalResult FModalResult = mrNone;
  TColor FTransparentColorValue = clBlack;
  TWinControl* FActiveControl = nullptr;
  bool FActive = false;
  bool FPlaced = false;
  // Where the window of a centred form was made, centred before the form
  // was placed: its first showing places a form of that size there again
  // without asking the system about its screens twice.
  std::optional<TRect> FMadeAt;
  bool FApplyingNativeBounds = false;
  bool FHandlingNativeState = false;
  // Restored, the window returns to its normal rectangle, which the window
  // manager may report only later; until then, or until the user moves or
  // sizes the window, the rectangle is checked against the work area.
  bool FRestoring = false;
  std::vector<TPixelBuffer> FIcons;
  std::unique_ptr<backend::NativeWindow> FNativeWindow;
};

class TForm : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
};

// Closing the program's main form ends the program instead of hiding it.
// Which form that is, and how the program ends, belong to the application
// object, which sits above the forms and hands this down as it starts:
// Handler gets the form being closed and returns true when it ended the
// program. Without one, closing any form hides it.
using TEndProgramOnClose = std::function<bool(TCustomForm* Form)>;
void SetEndProgramOnClose(TEndProgramOnClose Handler);

// The form Control lives on (Control itself when it is one), or null.
TCustomForm* GetParentForm(const TControl* Control);
