#include "platform/headless/webview.h"

namespace headless {

WebView::WebView(Backend& Owner, Window& Parent, HWND Handle)
    : Handle(Handle), Parent(Parent), ZOrder(++Owner.FZCounter), FOwner(Owner) {}

WebView::~WebView() { Backend::Forget(FOwner.FWebViews, this); }

void WebView::BringToFront() { ZOrder = ++FOwner.FZCounter; }

}  // namespace headless
