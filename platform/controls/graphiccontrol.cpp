#include "platform/controls/graphiccontrol.h"

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
  auto Canvas = std::make_unique<TControlCanvas>();
  Canvas->SetControl(this);
  FCanvas = std::move(Canvas);
}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::WndProc(TMessage& Message) {
  if (Message.Msg != WM_PAINT) {
    TControl::WndProc(Message);
    return;
  }
  HDC DC = reinterpret_cast<HDC>(Message.WParam);
  if (!DC) return;
  FCanvas->Lock();
  FCanvas->SetHandle(DC);
  try {
    Paint();
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
    throw;
  }
  FCanvas->SetHandle(nullptr);
  FCanvas->Unlock();
}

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

void TWinControl::RedrawNative(const TRect* Area, Cardinal Flags) {
  if (Flags & RDW_INVALIDATE) InvalidateRect(Area ? *Area : ClientRect());
}
