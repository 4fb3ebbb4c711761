/*
 * Lets a canvas draw on a context it owns or on one it is lent. CreateHandle makes an owned
 * context for measuring, and SetHandle drops that one when a different value comes in. TPaintScope
 * lends the painting context between Lock and Unlock, and takes it back before unlocking.
 */
#include "platform/controls/controlcanvas.h"

TControlCanvas::~TControlCanvas() { FreeOwnHandle(); }

void TControlCanvas::SetControl(TControl* Value) {
  if (FControl == Value) return;
  FreeOwnHandle();
  FControl = Value;
}

void TControlCanvas::CreateHandle() {
  if (!FControl) return;
  if (!FControl->Parent()) throw EInvalidOperation(u"Control '" + FControl->Name() + u"' has no parent window");
  FOwnHandle.reset(draw::CreateMeasureContext());
  TCanvas::SetHandle(FOwnHandle.get());
}

void TControlCanvas::SetHandle(HDC Value) {
  if (FOwnHandle && Value != FOwnHandle.get()) {
    // Freed once the canvas has let go of it.
    const draw::TContextHolder Own = std::move(FOwnHandle);
    TCanvas::SetHandle(Value);
    return;
  }
  TCanvas::SetHandle(Value);
}

void TControlCanvas::FreeOwnHandle() {
  if (!FOwnHandle) return;
  // Goes through SetHandle so that the base canvas drops the handle before the context is freed.
  SetHandle(nullptr);
}

TPaintScope::TPaintScope(TCanvas& Canvas, HDC DC) : FCanvas(Canvas) {
  FCanvas.Lock();
  FCanvas.SetHandle(DC);
}

TPaintScope::~TPaintScope() {
  FCanvas.SetHandle(nullptr);
  FCanvas.Unlock();
}
