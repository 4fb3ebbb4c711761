#include "platform/headless/webview.h"

namespace headless {

WebView::WebView(Natives& Owner, Window& Parent, HWND Handle)
    : Handle(Handle), Parent(Parent), ZOrder(++Owner.FZCounter), FOwner(Owner) {}

WebView::~WebView() { Natives::Forget(FOwner.FWebViews, this); }

void WebView::BringToFront() { ZOrder = ++FOwner.FZCounter; }

}  // namespace headless
