// Windowless controls that paint themselves: TGraphicControl, painted by its
// parent through WM_PAINT on a canvas bound to it (TControlCanvas).
#pragma once

#include <memory>

#include "platform/controls/controlcanvas.h"
#include "platform/controls/controls.h"

// A windowless control that paints itself on its own canvas.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }
  void WndProc(TMessage& Message) override;

 protected:
  virtual void Paint() {}

 private:
  std::unique_ptr<TCanvas> FCanvas;
};
