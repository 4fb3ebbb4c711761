// What a top-level window does with the pointer at each hit-test code, the
// answer of its WM_NCHITTEST: the client area belongs to the control beneath;
// the caption moves the window and the sizing edges and corners resize it,
// both handed to the window manager by a left press (TCustomForm::DragByHitCode).
#pragma once

#include "platform/backend/backend.h"

enum class THitArea { Nowhere, Client, Caption, Sizing };

struct THitMeaning {
  THitArea Area = THitArea::Nowhere;
  // The pointer's shape over a caption or sizing area; over the client area
  // the control beneath decides.
  TCursor Cursor = crDefault;
  // The hint of the control beneath shows as a tooltip.
  bool ShowsHint = false;
};

THitMeaning MeaningOfHitCode(int HitCode);
