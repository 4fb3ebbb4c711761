// Standard controls: the label and the single-line edit.
#pragma once

#include <memory>
#include <optional>

#include "platform/controls/graphiccontrol.h"

// A transparent-capable text label that sizes itself to its caption.
class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* AOwner);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  void Loaded() override;
  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;
  TAccessibleRole DefaultAccessibleRole() const override { return TAccessibleRole::Label; }

 private:
  String DisplayText() const;
  bool FTransparent = false;
  bool FShowAccelChar = true;
};

enum TBorderStyle { bsNoBorder, bsSingleBorder };

// A single-line edit over a native one. The window text lives in the native
// edit once it exists; selection counts UTF-16 code units.
class TCustomEdit : public TWinControl {
 public:
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;

  // The window text: what the native edit holds and draws.
  String GetWindowText() const override;
  void SetWindowText(const String& Value) override;
  String Text() const { return GetWindowText(); }
  void SetText(const String& Value) { SetWindowText(Value); }

  char16_t PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char16_t Value);
  int SelStart() const;
  void SetSelStart(int Value);
  int SelLength() const;
  void SetSelLength(int Value);
  String SelText() const;
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value) { FAutoSelect = Value; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value) { FBorderStyle = Value; }
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value) { FCtl3D = Value; }
  bool ParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool Value) { FParentCtl3D = Value; }

  TRect ClientRect() const override;
  TNotifyEvent OnChange;

  // What assistive technology reads as the field's value: what the user
  // typed; none for a password field, whose text is never read out.
  virtual std::optional<String> AccessibleValue() const;

  void WndProc(TMessage& Message) override;
  void StyleChanged(Cardinal OldStyle, Cardinal NewStyle) override;
  void RedrawNative(const TRect* Area, Cardinal Flags) override;
  HDC GetNativeWindowDC() override;
  void ReleaseNativeWindowDC(HDC DC) override;

 protected:
  virtual void Change();
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  backend::NativeChild* NativeChildWidget() const override { return FNative.get(); }
  void NativeFocus() override;
  void BoundsChanged(const TRect& OldBounds) override;
  void FontChanged() override;
  // An edit's caption is its text; what it is for is in its hint.
  String DefaultAccessibleName() const override { return Hint(); }

 private:
  void UpdateFrameInsets();
  backend::TSelection Selection() const;
  void SetSelection(backend::TSelection Value);

  std::unique_ptr<backend::NativeEdit> FNative;
  String FText;
  backend::TSelection FSelection;
  TRect FInsets;
  char16_t FPasswordChar = 0;
  int FMaxLength = 0;
  bool FReadOnly = false;
  bool FAutoSelect = true;
  TBorderStyle FBorderStyle = bsSingleBorder;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  bool FSettingText = false;
};

class TEdit : public TCustomEdit {
 public:
  using TCustomEdit::TCustomEdit;
};
