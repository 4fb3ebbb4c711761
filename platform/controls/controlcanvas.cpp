#include "platform/controls/controlcanvas.h"

TControlCanvas::~TControlCanvas() { FreeOwnHandle(); }

void TControlCanvas::SetControl(TControl* Value) {
  if (FControl == Value) return;
  FreeOwnHandle();
  FControl = Value;
}

void TControlCanvas::CreateHandle() {
  if (!FControl) return;
  if (!FControl->Parent())
    throw EInvalidOperation(u"Control '" + FControl->Name() + u"' has no parent window");
  FOwnHandle = draw::CreateMeasureContext();
  TCanvas::SetHandle(FOwnHandle);
}

void TControlCanvas::SetHandle(HDC Value) {
  if (FOwnHandle && Value != FOwnHandle) {
    HDC Own = FOwnHandle;
    FOwnHandle = nullptr;
    TCanvas::SetHandle(Value);
    draw::FreeContext(Own);
    return;
  }
  TCanvas::SetHandle(Value);
}

void TControlCanvas::FreeOwnHandle() {
  if (!FOwnHandle) return;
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
