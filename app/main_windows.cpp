// Torvane on Windows: starts the Win32 backend, then runs the program.
#include <cstdio>

#include "app/program.h"
#include "platform/win32/win32_backend.h"

int main() {
  auto Native = CreateWin32Backend();
  if (!Native) {
    std::fprintf(stderr, "torvane: Windows' OLE services could not be started\n");
    return 1;
  }
  backend::SetBackend(std::move(Native));
  return RunProgram();
}
