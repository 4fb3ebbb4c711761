// How the time to read a form definition grows with the number of objects in
// it: a definition of 4N labels against one of N, in the same run. Reading
// in time that grows with the number of objects gives about 4; a name lookup
// that searches every component read so far gives about 16.
//
//   bench_definition_read [N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/definitions/reader.h"
#include "platform/forms/application.h"
#include "platform/forms/forms.h"
#include "platform/headless/backend.h"

namespace {

// Labels named lb0, lb1, ..., each a few properties long.
std::string Definition(int Objects) {
  std::string Text = "object F: TForm\n";
  for (int I = 0; I < Objects; ++I) {
    const std::string N = std::to_string(I);
    Text += "  object lb" + N + ": TLabel\n    AutoSize = False\n    Left = " + std::to_string(I % 997) +
            "\n    Top = " + std::to_string(I % 509) + "\n    Caption = 'label " + N + "'\n  end\n";
  }
  return Text + "end\n";
}

double ReadSeconds(TApplication* App, int Objects) {
  const std::string Text = Definition(Objects);
  auto* Form = new TForm(App);
  const auto Start = std::chrono::steady_clock::now();
  ReadComponentDefinition(Form, Text);
  const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  TComponent::Free(Form);
  return Seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int N = argc > 1 ? std::max(100, std::atoi(argv[1])) : 10000;
  headless::Install();
  auto* App = new TApplication();
  ReadSeconds(App, 100);  // warm up: the class registry, fonts
  const double Small = ReadSeconds(App, N);
  const double Large = ReadSeconds(App, 4 * N);
  std::printf("read %d objects:  %.3f s\n", N, Small);
  std::printf("read %d objects: %.3f s\n", 4 * N, Large);
  std::printf("ratio %d/%d objects: %.2f (4 is linear, 16 quadratic)\n", 4 * N, N, Large / Small);
  TComponent::Free(App);
  return 0;
}
