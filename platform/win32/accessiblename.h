// The name assistive technology gives a native child window. The system's
// own accessible object for the window (the EDIT's, the page host's) stays
// in charge; only its MSAA name is replaced, through the system's dynamic
// annotation service, which every client of the standard object (MSAA and
// UI Automation through its MSAA bridge) then reads.
#pragma once

#include "platform/win32/native.h"

namespace win32 {

class TAccessibleName {
 public:
  TAccessibleName() = default;
  ~TAccessibleName() = default;
  TAccessibleName(const TAccessibleName&) = delete;
  TAccessibleName& operator=(const TAccessibleName&) = delete;

  // Names Wnd; an empty Name gives the window its own name back, as the
  // window's owner must before it destroys a window it named. Where the
  // system has no annotation service the window keeps its own name.
  void Set(WinHWND Wnd, const String& Name);

 private:
  String FName;
};

}  // namespace win32
