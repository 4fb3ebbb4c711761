// Where the mouse is, as the controls see it: the control holding the mouse
// capture and the control the pointer is over. One of each for the program,
// as the pointer is one.
#pragma once

class TControl;

// Mouse capture: while the left button is held on a control that captures the
// mouse, every mouse message of its window goes to it.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);

// The control the mouse is over. Changing it sends CM_MOUSELEAVE to the old
// one and CM_MOUSEENTER to the new one; while a control holds the capture,
// only that control hears of either.
TControl* GetMouseControl();
void SetMouseControl(TControl* Control);

// A control that is going away or leaving its window stops being the mouse
// control without hearing of it: there is nothing left for it to show.
void ForgetMouseControl(const TControl* Control);
