// Whether the tests run under Wine rather than on Windows: Wine stands in
// for Windows' own fonts with faces of its own, which measure and ink
// otherwise, so a test of Windows' text rendering holds on Windows only.
#pragma once

#ifdef _WIN32
#include "platform/gdi/wine.h"
#else
inline bool UnderWine() { return false; }
#endif
