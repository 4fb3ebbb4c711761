// Torvane: start-up. Settles the site address, opens the display, builds the
// main window and runs the message loop until the window is closed.
#include <cstdio>

#include "app/site_choice.h"
#include "app/uFmNoBorderCustom.h"
#include "platform/forms/application.h"
#include "platform/gtk/gtk_backend.h"

int main(int argc, char** argv) {
  if (const std::string Problem = ChooseSiteAddress(); !Problem.empty()) {
    std::fprintf(stderr, "torvane: %s\n", Problem.c_str());
    return 1;
  }
  auto Native = CreateGtkBackend(&argc, &argv);
  if (!Native) {
    std::fprintf(stderr,
                 "torvane: cannot open the display; run it in a graphical session (neither DISPLAY nor "
                 "WAYLAND_DISPLAY is usable)\n");
    return 1;
  }
  backend::SetBackend(std::move(Native));

  TApplication App;
  try {
    Application->Initialize();
    Application->SetMainFormOnTaskBar(true);
    Application->SetTitle(u"Quorsa");
    Application->CreateForm(FmNoBorderCustom);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "torvane: the main window could not be built: %s\n", E.what());
    Application->ShowException(E);
    return 1;
  }
  Application->Run();
  return 0;
}
