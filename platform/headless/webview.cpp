#include "platform/headless/webview.h"

#include "platform/headless/window.h"

namespace headless {

WebView::WebView(Natives& Owner, Window& Parent, HWND Handle)
    : Handle(Handle), Parent(Parent), ZOrder(++Owner.FZCounter), FOwner(Owner) {}

WebView::~WebView() {
  if (FOwner.FFocused == Handle) FOwner.FFocused = nullptr;
  Natives::Forget(FOwner.FWebViews, this);
}

void WebView::Focus() { FOwner.MoveFocus(Handle); }

bool WebView::HasFocus() const { return FOwner.FFocused == Handle && Parent.Active; }

void WebView::BringToFront() { ZOrder = ++FOwner.FZCounter; }

}  // namespace headless
