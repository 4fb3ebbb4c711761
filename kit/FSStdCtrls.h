// The kit's button: TFsCustomButton lays out a picture and a caption in one
// of six layouts, follows the mouse, and can stay down with radio behaviour
// among its siblings; TFsImageButton shows one of four state pictures.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/FSControls.h"
#include "kit/FSGraphics.h"
#include "kit/FSVclBase.h"

enum TFsImageButtonLayout : std::uint8_t {
  blPictureLeft,
  blPictureRight,
  blPictureTop,
  blPictureBottom,
  blTextInPicture,         // caption over the picture, picture at its own size, centred
  blTextInStretchPicture,  // caption over the picture, picture stretched over the button
};

// A windowless button without pictures of its own: a subclass says which
// picture shows now (GetPictureSize, DrawPicture). Every change of state,
// caption, font or layout re-runs automatic sizing and repaints.
//
// A button whose current picture is empty (width 0) still shows its caption:
// centred in the content block in the four side layouts (no Space is added,
// as there is nothing to keep it from), over the whole button in the other
// two.
//
// Published, in stream order: Layout (default blTextInStretchPicture), Space
// (default 4), ShowCaption (default true), Align, Anchors, AutoSize, Caption,
// Enabled, Font, ShowHint, Visible, OnClick (the platform has no actions, so
// Action is left out). Align to OnClick are the control's own accessors.
class TFsCustomButton : public TFsGraphicControl {
 public:
  explicit TFsCustomButton(TComponent* AOwner);

  TFsImageButtonLayout Layout() const { return FLayout; }
  void SetLayout(TFsImageButtonLayout Value);
  // Pixels between picture and caption; negative values are ignored.
  int Space() const { return FSpace; }
  void SetSpace(int Value);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool Value);

  void WndProc(TMessage& Message) override;

 protected:
  // Whether the button may stay down when pressed; changes nothing else.
  bool AllowDown() const { return FAllowDown; }
  void SetAllowDown(bool Value);
  // Going down with DownRadio on releases every down sibling button.
  bool DownRadio() const { return FDownRadio; }
  void SetDownRadio(bool Value);
  // Only moves while AllowDown is on.
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  // Stored for the form; nothing reads it.
  int Group() const { return FGroup; }
  void SetGroup(int Value);

  // Whether the picture may be widened (heightened) to the content block.
  virtual bool PictureHorzSafeStretch() const;
  virtual bool PictureVertSafeStretch() const;
  // The size of the picture to show now. The base raises EAbstractError.
  virtual void GetPictureSize(int& AWidth, int& AHeight);
  // Draws the picture to show now, stretched into Rect, on Canvas. The base
  // raises EAbstractError.
  virtual void DrawPicture(const TRect& Rect);

  void GetContentSize(int& AWidth, int& AHeight) override;
  void PaintContent() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  TAccessibleRole DefaultAccessibleRole() const override { return TAccessibleRole::PushButton; }

  TMouseFlag FMouseFlag;

 private:
  // What every painter works from: the button, its content block and its picture.
  struct TPaintMetrics {
    int W, H;    // the button
    int cw, ch;  // the content block
    int pw, ph;  // the picture
    int mx, my;  // margins of the centred content block
    int Gap;     // Space between picture and caption, none without a picture
  };
  TPaintMetrics Metrics();
  // The picture's vertical extent in the left and right layouts.
  void VertExtent(const TPaintMetrics& M, int& Top, int& Height);
  // The picture's horizontal extent in the top and bottom layouts.
  void HorzExtent(const TPaintMetrics& M, int& Left, int& Width);
  void PaintParts(const TPaintMetrics& M, const TRect& PictureRect, const TRect& CaptionRect);
  void PaintPictureLeft();
  void PaintPictureRight();
  void PaintPictureTop();
  void PaintPictureBottom();
  void PaintTextInPicture();
  void PaintTextInStretchPicture();
  void ReleaseSiblingButtons();

  bool FShowCaption = true;
  TFsImageButtonLayout FLayout = blTextInStretchPicture;
  bool FDown = false;
  int FGroup = 0;
  bool FAllowDown = false;
  bool FDownRadio = true;
  int FSpace = 4;
};

// A button with a normal, a disabled, a mouse-over and a mouse-down picture;
// a state whose picture is empty shows the normal one.
//
// Published after those of TFsCustomButton, in stream order: AllowDown,
// DownRadio, Background, Down, Group, Picture, DisablePicture,
// MouseOverPicture, MouseDownPicture. None has a stored default, so all are
// always stored (Background only when set); AllowDown comes before Down so
// that a stored Down can take effect. Writing a picture property copies the
// value into the owned picture (nil clears its graphic); a form sets the
// pictures' own properties on the owned objects.
class TFsImageButton : public TFsCustomButton {
 public:
  explicit TFsImageButton(TComponent* AOwner);
  ~TFsImageButton() override;

  using TFsCustomButton::AllowDown;
  using TFsCustomButton::Background;
  using TFsCustomButton::Down;
  using TFsCustomButton::DownRadio;
  using TFsCustomButton::Group;
  using TFsCustomButton::SetAllowDown;
  using TFsCustomButton::SetBackground;
  using TFsCustomButton::SetDown;
  using TFsCustomButton::SetDownRadio;
  using TFsCustomButton::SetGroup;

  TFsPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TFsPicture* Value) { FPicture->Assign(Value); }
  TFsPicture* DisablePicture() const { return FDisablePicture.get(); }
  void SetDisablePicture(TFsPicture* Value) { FDisablePicture->Assign(Value); }
  TFsPicture* MouseOverPicture() const { return FMouseOverPicture.get(); }
  void SetMouseOverPicture(TFsPicture* Value) { FMouseOverPicture->Assign(Value); }
  TFsPicture* MouseDownPicture() const { return FMouseDownPicture.get(); }
  void SetMouseDownPicture(TFsPicture* Value) { FMouseDownPicture->Assign(Value); }

 protected:
  void GetPictureSize(int& AWidth, int& AHeight) override;
  void DrawPicture(const TRect& Rect) override;

 private:
  TFsPicture* CurrentPicture() const;
  void StatePictureChanged(TObject* Sender);

  std::unique_ptr<TFsPicture> FPicture;
  std::unique_ptr<TFsPicture> FDisablePicture;
  std::unique_ptr<TFsPicture> FMouseOverPicture;
  std::unique_ptr<TFsPicture> FMouseDownPicture;
};
