// Torvane on Linux: settles the site address, opens the display, then runs
// the program.
#include <cstdio>

#include "app/program.h"
#include "app/site_choice.h"
#include "platform/gtk/backend.h"

int main(int argc, char** argv) {
  if (const std::string Problem = ChooseSiteAddress(); !Problem.empty()) {
    std::fprintf(stderr, "torvane: %s\n", Problem.c_str());
    return 1;
  }
  auto Native = gtk::CreateBackend(&argc, &argv);
  if (!Native) {
    std::fprintf(stderr,
                 "torvane: cannot open the display; run it in a graphical session (neither DISPLAY nor "
                 "WAYLAND_DISPLAY is usable)\n");
    return 1;
  }
  backend::SetBackend(std::move(Native));
  return RunProgram();
}
