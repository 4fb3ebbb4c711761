/*
 * Returns 1 if building the main window throws a std::exception, 0 once the message loop ends.
 */
#include "app/program.h"

#include <cstdio>

#include "app/uFmNoBorderCustom.h"
#include "platform/forms/application.h"

int RunProgram() {
  TApplication App;
  try {
    Application->Initialize();
    Application->SetMainFormOnTaskBar(true);
    // Replaced by the title label's caption in the form's constructor.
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
