#include "platform/headless/webview.h"

namespace headless {

THeadlessWebView::THeadlessWebView(THeadlessNatives& Owner, THeadlessWindow& Parent, HWND Handle)
    : THeadlessChild(Owner, Parent, Handle) {}

THeadlessWebView::~THeadlessWebView() { THeadlessNatives::Forget(FOwner.FWebViews, this); }

}  // namespace headless
