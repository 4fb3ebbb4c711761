#include "platform/controls/webbrowser.h"

TWebBrowser::TWebBrowser(TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 300, 150);
}

TWebBrowser::~TWebBrowser() { DestroyWnd(); }

void TWebBrowser::Navigate(const String& URL) {
  if (!TopLevelParent()) throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  HandleNeeded();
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
