// The application object: the program's title and main form, the message
// loop, and the default error box for an exception that escapes a handler.
// There is one, made first; it owns the forms it creates and the screen.
#pragma once

#include <exception>
#include <functional>

#include "platform/forms/forms.h"

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner = nullptr);
  ~TApplication() override;

  void Initialize() {}
  bool MainFormOnTaskBar() const { return FMainFormOnTaskBar; }
  void SetMainFormOnTaskBar(bool Value) { FMainFormOnTaskBar = Value; }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& Value) { FTitle = Value; }
  TCustomForm* MainForm() const { return FMainForm; }

  // Creates a form owned by the application; the first one becomes the main form.
  template <typename T>
  void CreateForm(T*& Reference) {
    Reference = new T(this);
    if (!FMainForm) FMainForm = Reference;
  }
  // Shows the main form and runs the message loop until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }

  // The default error box: the message, the application title as caption.
  void ShowException(const std::exception& E);
  // Runs a handler called from the message loop; an exception that escapes it
  // is shown in the error box and goes no further.
  void RunHandler(const std::function<void()>& Handler);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TCustomForm* FMainForm = nullptr;
  bool FMainFormOnTaskBar = false;
  String FTitle;
  bool FTerminated = false;
};

extern TApplication* Application;
