#include "platform/controls/webbrowser.h"

#include "platform/controls/toplevel.h"

namespace {

// Without its engine the control cannot show the page. The system's default
// browser shows it instead, so that what the user asked for is not lost, and
// the message says what went wrong and where the page went.
String HandOverToDefaultBrowser(const String& Why, const String& URL) {
  const String Failure = u"This window cannot show the page: " + Why + u".\n\n";
  if (backend::Current().OpenUri(URL)) return Failure + u"The page has been opened in the default web browser instead.";
  return Failure + u"The default web browser could not be started either. The page's address is:\n" + URL;
}

}  // namespace

TWebBrowser::TWebBrowser(TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 300, 150);
}

TWebBrowser::~TWebBrowser() { DestroyWnd(); }

void TWebBrowser::Navigate(const String& URL) {
  if (!TopLevelParent()) throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  try {
    HandleNeeded();
  } catch (const backend::EWebEngineUnavailable& E) {
    throw backend::EWebEngineUnavailable(HandOverToDefaultBrowser(E.Message(), URL));
  }
  FNative->LoadUri(URL);
}

void TWebBrowser::PrepareEngine() { backend::Current().PrepareWebEngine(); }

void TWebBrowser::SetVisible(bool Value) {
  if (FBrowserVisible == Value) return;
  FBrowserVisible = Value;
  UpdateNativeChild();
}

void TWebBrowser::NativeFocus() {
  if (FNative) FNative->Focus();
}

void TWebBrowser::CreateWnd() {
  backend::NativeWindow* Window = NativeWindowForChildren();
  if (!Window) throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  FNative = backend::Current().CreateWebView(*Window, FHandle);
  // The page area takes the window's colour before anything is drawn in it.
  FNative->SetBackgroundColor(ColorToRGB(TopLevelParent()->Color()));
}

void TWebBrowser::DestroyWnd() {
  FNative.reset();
  TWinControl::DestroyWnd();
}
