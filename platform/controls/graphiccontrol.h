// Windowless controls that paint themselves: TGraphicControl, painted by its
// parent through WM_PAINT on a canvas bound to it (TControlCanvas).
#pragma once

#include <memory>

#include "platform/controls/controls.h"
#include "platform/graphics/canvas.h"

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

// A canvas bound to a control. Outside painting it obtains a context of its own
// for measuring, which needs the control to have a parent window.
class TControlCanvas : public TCanvas {
 public:
  TControlCanvas() = default;
  ~TControlCanvas() override;
  TControl* Control() const { return FControl; }
  void SetControl(TControl* Value);
  void SetHandle(HDC Value) override;

 protected:
  void CreateHandle() override;

 private:
  void FreeOwnHandle();
  TControl* FControl = nullptr;
  HDC FOwnHandle = nullptr;
};
