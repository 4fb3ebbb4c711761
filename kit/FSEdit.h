// The kit's single-line text field: a grey tip text while it is empty, a
// flat one-pixel frame whose colour follows hover and focus, and an optional
// digits-only mode.
#pragma once

#include <memory>

#include "platform/controls/stdctrls.h"

// Two texts. The window text (GetWindowText/SetWindowText) is what the native
// edit holds and draws: the tip while it shows. Text reads empty while the
// tip shows, so a caller never takes the tip for input.
//
// Two fonts. Font/SetFont here are the text font, kept while the tip shows;
// TipFont is the font of the tip. The control's drawing font, the one the
// platform draws with (TControl::Font), takes the attributes of whichever of
// the two applies. Declaring Text and Font here hides the platform edit's
// names of the same spelling for whoever holds a TFsCustomEdit or TFsEdit;
// code that holds the field as a TControl or TCustomEdit reaches the window
// text and the drawing font instead.
class TFsCustomEdit : public TCustomEdit {
 public:
  explicit TFsCustomEdit(TComponent* AOwner);
  ~TFsCustomEdit() override;

  // The tip state: writing true shows the tip (only while ShowTip is on),
  // writing false hides it and leaves the field empty.
  bool ShowingTip() const { return FShowingTip; }
  void SetShowingTip(bool Value);

  String Text() const;
  // Empty while the tip shows: the tip is no input.
  std::optional<String> AccessibleValue() const override;
  // Empty shows the tip when ShowTip is on; anything else hides it first.
  void SetText(const String& Value);
  bool ShowTip() const { return FShowTip; }
  void SetShowTip(bool Value);
  const String& Tip() const { return FTip; }
  void SetTip(const String& Value);
  TFont* Font() const { return FTextFont.get(); }
  void SetFont(TFont* Value) { FTextFont->Assign(Value); }
  TFont* TipFont() const { return FTipFont.get(); }
  void SetTipFont(TFont* Value) { FTipFont->Assign(Value); }
  // The frame's colour otherwise, and while hovered or focused. A new value
  // shows only when hover or focus next switches the frame to it.
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);
  TColor BorderColorHover() const { return FBorderColorHover; }
  void SetBorderColorHover(TColor Value);
  bool NumberOnly() const { return FNumberOnly; }
  void SetNumberOnly(bool Value);

  void Loaded() override;
  void WndProc(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void DoEnter() override;
  void DoExit() override;
  // Picks the frame colour and repaints the frame when it differs from the
  // colour in use.
  virtual void UpdateBorderColor(bool AMouseOver, bool AFocused);

  void TextFontChanged(TObject* Sender);
  void TipFontChanged(TObject* Sender);

  bool FMouseIn = false;
  TColor FBorderColorUsing;

 private:
  void WMNCCalcSize(TMessage& Message);
  void WMNCPaint(TMessage& Message);

  TColor FBorderColorHover;
  TColor FBorderColor;
  int FBorderWidth = 0;
  bool FNumberOnly = false;
  String FTip;
  std::unique_ptr<TFont> FTipFont;
  std::unique_ptr<TFont> FTextFont;
  bool FShowingTip = false;
  bool FShowTip = false;
  char16_t FOriginPasswordChar = 0;
};

// The field as forms use it. Published after TControl's Left, Top, Width,
// Height, Cursor and Hint, in stream order: TipFont, Font (the text font
// above, not the drawing font), ShowTip, Tip, BorderColor, BorderColorHover,
// NumberOnly (no defaults: always stored); then the platform edit's own:
// Align, Anchors, AutoSize, Color, Enabled, MaxLength, ParentColor,
// ParentFont, ParentShowHint, PasswordChar, ReadOnly, ShowHint, TabOrder; then
// Text (the one above, stored only while the tip does not show); then
// TabStop, Visible and the events OnChange, OnClick, OnDblClick, OnEnter,
// OnExit, OnKeyDown, OnKeyPress, OnKeyUp, OnMouseDown, OnMouseEnter,
// OnMouseLeave, OnMouseMove, OnMouseUp. The class library's edit publishes
// more (AutoSelect, BorderStyle, bevels, bidirectional text, character case,
// size constraints, double buffering, drag and dock, input method, OEM
// conversion, selection hiding, the popup menu and their events); the
// platform edit acts on none of these, so they are not published, and a
// definition that sets one fails to read with an error naming it. Ctl3D and
// ParentCtl3D are fixed by the constructor and not published.
class TFsEdit : public TFsCustomEdit {
 public:
  using TFsCustomEdit::TFsCustomEdit;
};
