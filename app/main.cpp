// Torvane on Linux: opens the display, then runs the program.
#include <cstdio>

#include "app/program.h"
#include "platform/gtk/gtk_backend.h"

int main(int argc, char** argv) {
  auto Native = CreateGtkBackend(&argc, &argv);
  if (!Native) {
    std::fprintf(stderr, "torvane: cannot open the display; run it in a graphical session (DISPLAY is not usable)\n");
    return 1;
  }
  backend::SetBackend(std::move(Native));
  return RunProgram();
}
