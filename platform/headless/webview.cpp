#include "platform/headless/webview.h"

#include "platform/headless/window.h"

namespace headless {

THeadlessWebView::THeadlessWebView(THeadlessNatives& Owner, THeadlessWindow& Parent, HWND Handle)
    : Handle(Handle), Parent(Parent), ZOrder(++Owner.FZCounter), FOwner(Owner) {}

THeadlessWebView::~THeadlessWebView() {
  if (FOwner.FFocused == Handle) FOwner.FFocused = nullptr;
  THeadlessNatives::Forget(FOwner.FWebViews, this);
}

void THeadlessWebView::Focus() { FOwner.MoveFocus(Handle); }

bool THeadlessWebView::HasFocus() const { return FOwner.FFocused == Handle && Parent.Active; }

void THeadlessWebView::BringToFront() { ZOrder = ++FOwner.FZCounter; }

}  // namespace headless
