/*
 * Ties the main form, the message loop and error reporting together. The constructor sets the
 * Application and Screen globals and installs two hooks: one sends handlers through RunHandler,
 * the other makes closing the main form call Terminate. RunHandler passes what escapes a handler
 * to ShowException.
 */
#include "platform/forms/application.h"

#include <cstdio>

#include "platform/base/eventguard.h"
#include "platform/forms/screen.h"

TApplication* Application = nullptr;

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  Application = this;
  Screen = new TScreen(this);
  SetEventGuard([this](const std::function<void()>& Handler) { RunHandler(Handler); });
  SetEndProgramOnClose([this](TCustomForm* Form) {
    if (Form != FMainForm) return false;
    Terminate();
    return true;
  });
}

TApplication::~TApplication() {
  // Done here, while the Notification override and both hooks still work; in the base destructor
  // the override would no longer be reached.
  DestroyComponents();
  // If another application has since taken the global, the hooks are its own and must stay.
  if (Application == this) {
    Application = nullptr;
    SetEventGuard(nullptr);
    SetEndProgramOnClose(nullptr);
  }
  Screen = nullptr;
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FMainForm) FMainForm = nullptr;
  if (AComponent == Screen) Screen = nullptr;
}

void TApplication::Run() {
  if (FMainForm) RunHandler([this] { FMainForm->Show(); });
  // Showing the form may already have called Terminate, so the loop is not entered.
  if (FTerminated) return;
  backend::Current().Run();
}

void TApplication::Terminate() {
  if (FTerminated) return;
  FTerminated = true;
  backend::Current().Quit();
}

void TApplication::ShowException(const std::exception& E) {
  String Text;
  if (auto* Ex = dynamic_cast<const Exception*>(&E))
    Text = Ex->Message();
  else
    Text = FromUtf8(E.what());
  backend::NativeWindow* Owner = FMainForm && FMainForm->HandleAllocated() ? FMainForm->NativeWindowObject() : nullptr;
  backend::Current().ShowMessageBox(Owner, Text, FTitle, MB_OK | MB_ICONERROR);
}

void TApplication::RunHandler(const std::function<void()>& Handler) {
  try {
    Handler();
  } catch (const std::exception& E) {
    try {
      ShowException(E);
    } catch (const std::exception& Nested) {
      // The error box itself failed; standard error is all that is left.
      std::fprintf(stderr, "torvane: %s (while reporting: %s)\n", Nested.what(), E.what());
    }
  }
}
