/*
 * Takes the web view out of the shared list when it goes, and passes a test's load reports to
 * inbound, which drops them unless the handle's control is a TWebBrowser.
 */
#include "platform/headless/webview.h"

#include "platform/inbound/inbound.h"

namespace headless {

THeadlessWebView::THeadlessWebView(THeadlessNatives& Owner, THeadlessWindow& Parent, HWND Handle)
    : THeadlessChild(Owner, Parent, Handle) {}

THeadlessWebView::~THeadlessWebView() { THeadlessNatives::Forget(FOwner.FWebViews, this); }

void THeadlessWebView::ReportLoad(TPageLoadEvent Event, double Progress) { inbound::PageLoad(Handle, Event, Progress); }

}  // namespace headless
