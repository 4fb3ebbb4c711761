// A test form whose hit test answers what the test sets and that records the
// system commands and size changes it sees; and a fixture that makes one the
// application's main form, borderless, with the main window's client size.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/forms/application.h"
#include "platform/headless/backend.h"
#include "platform/headless/window.h"

class TProbeForm : public TForm {
 public:
  using TForm::TForm;
  std::vector<Cardinal> Commands;
  std::vector<TWindowState> Resizes;
  bool SwallowMinimize = false;
  int Hit = HTCLIENT;
  TPoint HitPoint;

  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_NCHITTEST) {
      HitPoint = Point(LParamX(Message.LParam), LParamY(Message.LParam));
      Message.Result = Hit;
      return;
    }
    if (Message.Msg == WM_SYSCOMMAND) {
      Commands.push_back(static_cast<Cardinal>(Message.WParam));
      if (SwallowMinimize && Message.WParam == SC_MINIMIZE) return;
    }
    TForm::WndProc(Message);
  }

 protected:
  void Resizing(TWindowState State) override {
    TForm::Resizing(State);
    Resizes.push_back(State);
  }
};

class ProbeFormTest : public ::testing::Test {
 protected:
  ProbeFormTest() : Backend(headless::Install()), App(new TApplication()) {
    App->CreateForm(Form);
    Form->SetBorderStyle(bsNone);
    Form->SetClientSize(381, 179);
  }
  ~ProbeFormTest() override { TComponent::Free(App); }
  headless::THeadlessWindow& Shown() {
    Form->Show();
    return *Backend.WindowOf(Form->Handle());
  }

  headless::THeadlessBackend& Backend;
  TApplication* App;
  TProbeForm* Form = nullptr;
};
