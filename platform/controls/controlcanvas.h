// The canvas of a windowless control, and the scope in which it paints on
// the context its parent hands down with WM_PAINT.
#pragma once

#include "platform/controls/controls.h"
#include "platform/graphics/canvas.h"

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
  draw::TContextHolder FOwnHandle;
};

// One paint of a windowless control: the canvas is locked and borrows the
// parent's context for as long as the scope lives, and gives it back however
// painting ends, so that no canvas keeps a context that is gone after the
// paint. TGraphicControl and the kit's graphic control base paint in one.
class TPaintScope {
 public:
  TPaintScope(TCanvas& Canvas, HDC DC);
  ~TPaintScope();
  TPaintScope(const TPaintScope&) = delete;
  TPaintScope& operator=(const TPaintScope&) = delete;

 private:
  TCanvas& FCanvas;
};
