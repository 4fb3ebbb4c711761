// The web browser control's loading line, as the engine's reports of a load
// move it: when it shows, how far it runs and when it goes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/controls/webbrowser.h"
#include "platform/headless/webview.h"
#include "probe_form.h"

namespace {

constexpr TColor Bar = RGB(0, 166, 218);

class WebBrowserLoadTest : public ProbeFormTest {
 protected:
  WebBrowserLoadTest() {
    Form->SetClientSize(1002, 600);
    Web = new TWebBrowser(Form);
    Web->SetParent(Form);
    Web->SetBounds(1, 31, 1000, 500);
    Web->SetProgressColor(Bar);
    Shown();
    Web->Navigate(u"http://127.0.0.1:1/#username=a&keyword=b");
    View = Backend.WebViewOf(Web->Handle());
  }

  // The line as long as Share of the view's width.
  static TRect LineOf(double Share) { return Rect(0, 0, static_cast<int>(std::lround(1000 * Share)), 2); }

  TWebBrowser* Web = nullptr;
  headless::THeadlessWebView* View = nullptr;
};

TEST_F(WebBrowserLoadTest, TheLineRunsFromTheStartOfALoadWithItsProgressUntilThePagePaints) {
  ASSERT_NE(View, nullptr);
  EXPECT_TRUE(View->LoadLine.IsEmpty()) << "asking for a page is not its load yet";
  View->ReportLoad(plStarted);
  EXPECT_EQ(View->LoadLine, LineOf(TWebBrowser::LoadLineStart)) << "a stub shows before the first estimate";
  EXPECT_EQ(View->LoadLineColor, Bar);
  View->ReportLoad(plProgress, 0.05);
  EXPECT_EQ(View->LoadLine, LineOf(TWebBrowser::LoadLineStart));
  View->ReportLoad(plProgress, 0.3);
  EXPECT_EQ(View->LoadLine, LineOf(0.3));
  View->ReportLoad(plProgress, 0.2);
  EXPECT_EQ(View->LoadLine, LineOf(0.3)) << "an estimate that dips leaves the line where it was";
  View->ReportLoad(plProgress, 0.75);
  EXPECT_EQ(View->LoadLine, LineOf(0.75));
  View->ReportLoad(plPainted);
  EXPECT_TRUE(View->LoadLine.IsEmpty());
  // The rest of the load goes on under the painted page without the line.
  View->ReportLoad(plProgress, 0.9);
  View->ReportLoad(plFinished);
  EXPECT_TRUE(View->LoadLine.IsEmpty());
}

TEST_F(WebBrowserLoadTest, TheLineGoesWhenTheLoadEndsOrFailsBeforeAnyPaint) {
  for (TPageLoadEvent End : {plPainted, plFinished, plFailed}) {
    SCOPED_TRACE(End);
    View->ReportLoad(plStarted);
    View->ReportLoad(plProgress, 0.5);
    ASSERT_EQ(View->LoadLine, LineOf(0.5));
    View->ReportLoad(End);
    EXPECT_TRUE(View->LoadLine.IsEmpty());
  }
}

TEST_F(WebBrowserLoadTest, ANewLoadStartsTheLineAgainFromItsStart) {
  // A navigation during a load, and a reload after one.
  View->ReportLoad(plStarted);
  View->ReportLoad(plProgress, 0.8);
  View->ReportLoad(plStarted);
  EXPECT_EQ(View->LoadLine, LineOf(TWebBrowser::LoadLineStart));
  View->ReportLoad(plProgress, 0.4);
  EXPECT_EQ(View->LoadLine, LineOf(0.4)) << "the new load's progress counts from its own start";
  View->ReportLoad(plPainted);
  View->ReportLoad(plStarted);
  EXPECT_EQ(View->LoadLine, LineOf(TWebBrowser::LoadLineStart));
}

TEST_F(WebBrowserLoadTest, ReportsOutsideALoadShowNothing) {
  // An engine's estimate can come before its start, and after the end.
  for (TPageLoadEvent Event : {plProgress, plPainted, plFinished, plFailed}) {
    View->ReportLoad(Event, 0.5);
    EXPECT_TRUE(View->LoadLine.IsEmpty()) << Event;
  }
}

TEST_F(WebBrowserLoadTest, ProgressOutOfRangeIsHeldToTheView) {
  View->ReportLoad(plStarted);
  View->ReportLoad(plProgress, std::numeric_limits<double>::quiet_NaN());
  View->ReportLoad(plProgress, -3);
  EXPECT_EQ(View->LoadLine, LineOf(TWebBrowser::LoadLineStart));
  View->ReportLoad(plProgress, 7);
  EXPECT_EQ(View->LoadLine, LineOf(1.0));
}

TEST_F(WebBrowserLoadTest, TheLineFollowsTheViewsWidthAndTheColourItIsGiven) {
  View->ReportLoad(plStarted);
  View->ReportLoad(plProgress, 0.5);
  Web->SetBounds(1, 31, 1918, 1027);
  EXPECT_EQ(View->LoadLine, Rect(0, 0, 959, 2)) << "a maximised window's page";
  Web->SetProgressColor(clRed);
  EXPECT_EQ(View->LoadLineColor, clRed);
  Web->SetProgressColor(clHighlight);
  EXPECT_EQ(View->LoadLineColor, ColorToRGB(clHighlight)) << "the view draws a plain colour";
}

}  // namespace
