// TFsGraphicControl: the base of the kit's windowless controls. It paints an
// optional shared background drawable and then its content on its own
// canvas, and sizes itself to its content while AutoSize is on.
#pragma once

#include <memory>

#include "kit/FSGraphics.h"
#include "platform/controls/controlcanvas.h"

class TFsGraphicControl : public TControl {
 public:
  explicit TFsGraphicControl(TComponent* AOwner);
  ~TFsGraphicControl() override;

  // Re-runs automatic sizing; true when the bounds changed.
  bool CheckAutoSize();
  // Re-runs automatic sizing and makes sure the control is repainted; called
  // whenever something that affects the content's size or look changes.
  void AutoSizeAndInvalidate();

  void WndProc(TMessage& Message) override;
  // Proposes the content size, as far as Align leaves the control free.
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;

 protected:
  // Not published here; a subclass that wants it publishes it.
  TFsDrawable* Background() const { return FBackground; }
  void SetBackground(TFsDrawable* Value);

  TCanvas* Canvas() const { return FCanvas.get(); }

  // The size the content needs; the base keeps the current size.
  virtual void GetContentSize(int& AWidth, int& AHeight);
  // Paints the content on Canvas after the background; the base paints nothing.
  virtual void PaintContent();

  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void WMPaint(TMessage& Message);
  void PaintBackground();
  void BackgroundChanged(TObject* Sender);

  std::unique_ptr<TControlCanvas> FCanvas;
  TFsDrawable* FBackground = nullptr;
};
