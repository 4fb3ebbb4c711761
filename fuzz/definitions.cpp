// Form definitions as the reader takes them: any text, read into a fresh
// form with the program's own classes and pictures. A definition may be
// refused with EReadError (or another of the platform's exceptions); it must
// never crash, leak or reach undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/resources.h"
#include "kit/FSRegister.h"
#include "platform/definitions/reader.h"
#include "platform/forms/application.h"
#include "platform/forms/forms.h"
#include "platform/headless/backend.h"
#include "platform/png/pngimage.h"

// fontconfig keeps the patterns pango matched for the rest of the process,
// once per font name, in storage the leak checker cannot trace; a definition
// naming a new font is no leak of ours. Anything else still fails the run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

TApplication* Start() {
  headless::Install();
  RegisterPngFormat();
  RegisterKitClasses();
  return new TApplication();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static TApplication* const App = Start();
  TComponentPtr<TForm> Form(new TForm(App));
  try {
    ReadComponentDefinition(Form.get(), std::string_view(reinterpret_cast<const char*>(Data), Size),
                            [](std::string_view Name) { return FindResource(Name); });
  } catch (const Exception&) {
  }
  return 0;
}
