// Torvane on Windows: settles the site address, starts the Win32 backend,
// then runs the program.
#include <cstdio>

#include "app/program.h"
#include "app/site_choice.h"
#include "platform/win32/backend.h"

int main() {
  if (const std::string Problem = ChooseSiteAddress(); !Problem.empty()) {
    std::fprintf(stderr, "torvane: %s\n", Problem.c_str());
    return 1;
  }
  backend::SetBackend(win32::CreateBackend());
  return RunProgram();
}
