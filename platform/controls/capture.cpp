#include "platform/controls/capture.h"

#include "platform/controls/controls.h"

namespace {

TControl* CaptureControl = nullptr;
TControl* MouseControl = nullptr;

}  // namespace

TControl* GetCaptureControl() { return CaptureControl; }
void SetCaptureControl(TControl* Control) { CaptureControl = Control; }

TControl* GetMouseControl() { return MouseControl; }

void SetMouseControl(TControl* Control) {
  if (MouseControl == Control) return;
  // While a control holds the capture only it hears of the mouse coming and
  // going, so a held button keeps its pressed look off the control.
  TControl* Capture = CaptureControl;
  TControl* Old = MouseControl;
  MouseControl = Control;
  if (Old && (Capture == nullptr || Old == Capture)) Old->Perform(CM_MOUSELEAVE, 0, 0);
  if (MouseControl && MouseControl == Control && (Capture == nullptr || Control == Capture))
    Control->Perform(CM_MOUSEENTER, 0, 0);
}

void ForgetMouseControl(const TControl* Control) {
  if (MouseControl == Control) MouseControl = nullptr;
}
