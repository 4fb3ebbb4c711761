// A headless application with one form, for tests of the class layer; and
// the same with one edit on the form, shown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/stdctrls.h"
#include "platform/forms/application.h"
#include "platform/headless/backend.h"
#include "platform/headless/edit.h"
#include "platform/headless/webview.h"
#include "platform/headless/window.h"

// A control of type T on Form at the given bounds, owned by the form.
template <typename T>
T* Place(TForm* Form, int L, int T_, int W, int H) {
  auto* Control = new T(Form);
  Control->SetBounds(L, T_, W, H);
  Control->SetParent(Form);
  return Control;
}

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

// Handlers that consume ConsumedKey and ConsumedChar (noting each character
// in Chars) and count changes, for a test to hang on the edit.
class PlatformEditTest : public PlatformTest {
 protected:
  PlatformEditTest() {
    Edit = new TEdit(Form);
    Edit->SetParent(Form);
    ShowForm();
    Native = Backend.EditOf(Edit->Handle());
  }

 public:
  void ConsumeKey(TObject*, Word& Key, TShiftState) {
    if (Key == ConsumedKey) Key = 0;
  }
  void ConsumeChar(TObject*, char16_t& Key) {
    Chars.push_back(Key);
    if (Key == ConsumedChar) Key = 0;
  }
  void Changed(TObject*) { ++Changes; }

 protected:
  TEdit* Edit = nullptr;
  headless::THeadlessEdit* Native = nullptr;
  Word ConsumedKey = 0;
  char16_t ConsumedChar = 0;
  String Chars;
  int Changes = 0;
};

// The 0xAARRGGBB value of a pixel.
inline std::uint32_t PixelAt(const TPixelBuffer& Buffer, int X, int Y) { return Buffer.At(X, Y); }
inline std::uint32_t Opaque(int R, int G, int B) {
  return 0xFF000000u | (static_cast<std::uint32_t>(R) << 16) | (static_cast<std::uint32_t>(G) << 8) |
         static_cast<std::uint32_t>(B);
}
