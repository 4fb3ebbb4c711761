/*
 * Turns a WM_PAINT carrying a device context in WParam into a call of Paint, with the canvas held
 * on that context by a TPaintScope; other messages go to TControl.
 */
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
  TPaintScope Scope(*FCanvas, DC);
  Paint();
}
