#include "platform/controls/webbrowser.h"

#include <algorithm>
#include <cmath>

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

void TWebBrowser::SetProgressColor(TColor Value) {
  if (FProgressColor == Value) return;
  FProgressColor = Value;
  if (FLoading) ShowLoadLine();
}

void TWebBrowser::NativePageLoad(TPageLoadEvent Event, double Progress) {
  switch (Event) {
    case plStarted:
      FLoading = true;
      FLoadProgress = 0;
      break;
    case plProgress:
      // An engine's estimate can dip as it learns of more to load; the line
      // does not. A report outside a load (before its start, after its
      // paint) moves nothing.
      if (!FLoading || !(Progress > FLoadProgress)) return;
      FLoadProgress = std::min(Progress, 1.0);
      break;
    case plPainted:
    case plFinished:
    case plFailed:
      if (!FLoading) return;
      FLoading = false;
      break;
  }
  ShowLoadLine();
}

void TWebBrowser::ShowLoadLine() {
  if (!FNative) return;
  TRect Line;
  if (FLoading) {
    const double Share = std::max(FLoadProgress, LoadLineStart);
    Line = Rect(0, 0, static_cast<int>(std::lround(Width() * Share)), LoadLineHeight);
  }
  FNative->SetLoadLine(Line, ColorToRGB(FProgressColor));
}

void TWebBrowser::BoundsChanged(const TRect& OldBounds) {
  TWinControl::BoundsChanged(OldBounds);
  if (FLoading && Width() != OldBounds.Width()) ShowLoadLine();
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
  // A load belongs to the native view it ran in.
  FLoading = false;
  FLoadProgress = 0;
  FNative.reset();
  TWinControl::DestroyWnd();
}
