#include "platform/gdi/wine.h"

#include "platform/gdi/windows_headers.h"

bool UnderWine() {
  // Wine's ntdll exports its version; Windows' does not.
  static const bool Wine = [] {
    HMODULE Ntdll = GetModuleHandleW(L"ntdll.dll");
    return Ntdll && GetProcAddress(Ntdll, "wine_get_version") != nullptr;
  }();
  return Wine;
}
