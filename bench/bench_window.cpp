// How long the main window takes to build and paint its first frame, on the
// headless backend, as a ratio against a baseline measured in the same run:
// decoding the window's pictures alone, the work no window can avoid.
//
//   bench_window [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/resources.h"
#include "app/uFmNoBorderCustom.h"
#include "platform/forms/application.h"
#include "platform/headless/backend.h"
#include "platform/headless/window.h"
#include "platform/png/pngimage.h"

namespace {

double MedianMicroseconds(int Rounds, const std::function<void()>& Work) {
  std::vector<double> Times;
  for (int I = 0; I < Rounds; ++I) {
    auto Start = std::chrono::steady_clock::now();
    Work();
    auto End = std::chrono::steady_clock::now();
    Times.push_back(std::chrono::duration<double, std::micro>(End - Start).count());
  }
  std::sort(Times.begin(), Times.end());
  return Times[Times.size() / 2];
}

void DecodePictures() {
  for (std::string_view Name : ResourceNames()) {
    if (Name.substr(0, 6) == "icons/") continue;
    TPngImage Image;
    Image.LoadFromMemory(FindResource(Name));
  }
}

void BuildAndPaintWindow() {
  headless::THeadlessBackend& Backend = headless::Install();
  auto* App = new TApplication();
  App->CreateForm(FmNoBorderCustom);
  FmNoBorderCustom->Show();
  Backend.WindowOf(FmNoBorderCustom->Handle())->Render();
  TComponent::Free(App);
  FmNoBorderCustom = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  int Rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 30;
  BuildAndPaintWindow();  // warm up: fonts, the class registry
  double Baseline = MedianMicroseconds(Rounds, DecodePictures);
  double Window = MedianMicroseconds(Rounds, BuildAndPaintWindow);
  std::printf("baseline (decode the window's pictures): %.0f us\n", Baseline);
  std::printf("main window built and painted:           %.0f us\n", Window);
  std::printf("ratio window/baseline: %.2f\n", Window / Baseline);
  return 0;
}
