#include "wine.h"

#ifdef _WIN32
#include <windows.h>
#endif

bool UnderWine() {
#ifdef _WIN32
  // Wine's ntdll exports its version; Windows' does not.
  static const bool Wine = [] {
    HMODULE Ntdll = GetModuleHandleW(L"ntdll.dll");
    return Ntdll && GetProcAddress(Ntdll, "wine_get_version") != nullptr;
  }();
  return Wine;
#else
  return false;
#endif
}
