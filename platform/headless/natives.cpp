/*
 * Passes the single focus slot from child to child; asking for the current holder again reports
 * nothing.
 */
#include "platform/headless/natives.h"

#include "platform/inbound/inbound.h"

namespace headless {

void THeadlessNatives::MoveFocus(HWND Handle) {
  if (FFocused == Handle) return;
  HWND Old = FFocused;
  // The slot changes before either report, so handlers already find Handle as the holder.
  FFocused = Handle;
  if (Old) inbound::Focus(Old, false);
  inbound::Focus(Handle, true);
}

}  // namespace headless
