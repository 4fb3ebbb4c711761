// A headless application with one shown form, for tests of the class layer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/headless/backend.h"
#include "platform/headless/edit.h"
#include "platform/headless/webview.h"
#include "platform/headless/window.h"

class PlatformTest : public ::testing::Test {
 protected:
  PlatformTest() : Backend(headless::Install()), App(new TApplication()), Form(new TForm(App)) {
    Form->SetBounds(100, 50, 200, 120);
  }
  ~PlatformTest() override { TComponent::Free(App); }

  void ShowForm() {
    Form->Show();
    Window = Backend.WindowOf(Form->Handle());
  }

  headless::THeadlessBackend& Backend;
  TApplication* App;
  TForm* Form;
  headless::THeadlessWindow* Window = nullptr;
};

// The 0xAARRGGBB value of a pixel.
inline std::uint32_t PixelAt(const TPixelBuffer& Buffer, int X, int Y) { return Buffer.At(X, Y); }
inline std::uint32_t Opaque(int R, int G, int B) {
  return 0xFF000000u | (static_cast<std::uint32_t>(R) << 16) | (static_cast<std::uint32_t>(G) << 8) |
         static_cast<std::uint32_t>(B);
}
