// The embedded page's own rules: which addresses it follows, hands to the
// desktop or refuses; its error page; its keys and zoom steps; and how the
// keeper recovers from failed loads and dying engine processes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/messages.h"
#include "platform/webpage/webpage.h"
#include "platform/headless/backend.h"

namespace {

using namespace std::chrono_literals;

struct RequestCase {
  const char* Name;
  TPageRequest Request;
  const char16_t* Address;
  bool UserGesture;
  TRequestAnswer Answer;
};

const RequestCase KRequestCases[] = {
    {"LinkHttp", prNavigate, u"http://127.0.0.1:38517/next", true, raFollow},
    {"ScriptHttps", prNavigate, u"https://example.com/", false, raFollow},
    {"SchemeInCapitals", prNavigate, u"HTTPS://example.com/", false, raFollow},
    {"EmptyFrame", prNavigate, u"about:blank", false, raFollow},
    {"SrcdocFrame", prNavigate, u"about:srcdoc", false, raFollow},
    {"DataFrame", prNavigate, u"data:text/html,<p>x</p>", false, raFollow},
    {"BlobDocument", prNavigate, u"blob:http://127.0.0.1/0b6f", false, raFollow},
    {"MailtoClicked", prNavigate, u"mailto:shop@example.com", true, raHandOver},
    {"MailtoByScriptAlone", prNavigate, u"mailto:shop@example.com", false, raRefuse},
    {"FileLink", prNavigate, u"file:///etc/passwd", true, raRefuse},
    {"CustomScheme", prNavigate, u"wangwang:chat?uid=1", true, raRefuse},
    {"JavascriptScheme", prNavigate, u"javascript:alert(1)", true, raRefuse},
    {"NoScheme", prNavigate, u"/relative/path", true, raRefuse},
    {"SchemeLikeHttpPrefix", prNavigate, u"httpx://example.com/", true, raRefuse},
    {"NewWindowHttp", prNewWindow, u"http://127.0.0.1:38517/blank", true, raHandOver},
    {"NewWindowHttpsWithoutGesture", prNewWindow, u"https://example.com/", false, raRefuse},
    {"NewWindowMailtoClicked", prNewWindow, u"mailto:shop@example.com", true, raHandOver},
    {"NewWindowMailtoWithoutGesture", prNewWindow, u"mailto:shop@example.com", false, raRefuse},
    {"NewWindowBlank", prNewWindow, u"about:blank", true, raRefuse},
    {"NewWindowFile", prNewWindow, u"file:///tmp/x.html", true, raRefuse},
    {"NewWindowCustom", prNewWindow, u"taobao://item/1", true, raRefuse},
    {"DownloadClicked", prDownload, u"http://127.0.0.1:38517/report.xlsx", true, raHandOver},
    {"DownloadHttpsClicked", prDownload, u"https://example.com/a.zip", true, raHandOver},
    {"DownloadWithoutGesture", prDownload, u"http://127.0.0.1:38517/report.xlsx", false, raRefuse},
    {"DownloadBlob", prDownload, u"blob:http://127.0.0.1/0b6f", true, raRefuse},
    {"DownloadData", prDownload, u"data:text/plain,x", true, raRefuse},
    {"DownloadMailto", prDownload, u"mailto:shop@example.com", true, raRefuse},
};

class PageRequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(PageRequestTest, AnswerFollowsTheScheme) {
  const RequestCase& C = GetParam();
  EXPECT_EQ(AnswerPageRequest(C.Request, C.Address, C.UserGesture), C.Answer);
}

INSTANTIATE_TEST_SUITE_P(WebPage, PageRequestTest, ::testing::ValuesIn(KRequestCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(WebPage, SchemeAndHostOfAnAddress) {
  struct Case {
    const char16_t* Address;
    const char16_t* Scheme;
    const char16_t* Host;
  };
  const Case Cases[] = {
      {u"http://127.0.0.1:38517/#username=红色&keyword=a", u"http", u"127.0.0.1:38517"},
      {u"HTTPS://Example.COM", u"https", u"Example.COM"},
      {u"https://user:secret@shop.example.com/a?b#c", u"https", u"shop.example.com"},
      {u"http://[::1]:8080/x", u"http", u"[::1]:8080"},
      {u"http://host?query", u"http", u"host"},
      {u"mailto:a@b.example", u"mailto", u""},
      {u"file:///etc/hostname", u"file", u""},
      {u"no scheme here", u"", u""},
      {u":empty", u"", u""},
      {u"1http://x", u"", u""},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(AddressScheme(C.Address), C.Scheme) << ToUtf8(C.Address);
    EXPECT_EQ(AddressHost(C.Address), C.Host) << ToUtf8(C.Address);
  }
}

TEST(WebPage, HtmlEscapeCoversTextAndQuotedAttributes) {
  EXPECT_EQ(HtmlEscape(u"<a href=\"x\" title='y'>&amp;</a> 红"),
            u"&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;amp;&lt;/a&gt; 红");
}

TEST(WebPage, ErrorPageSaysWhatFailedNamesTheHostAndOffersRetry) {
  struct Case {
    TLoadFailure Failure;
    const char16_t* Headline;
    const char16_t* Detail;
  };
  const Case Cases[] = {
      {lfRefused, u"无法连接到 shop.example.com:8080", u"服务器拒绝了连接"},
      {lfUnreachable, u"无法连接到 shop.example.com:8080", u"无法到达该服务器"},
      {lfNameNotResolved, u"找不到服务器 shop.example.com:8080", u"域名无法解析"},
      {lfTimedOut, u"连接 shop.example.com:8080 超时", u"没有响应"},
      {lfTlsFailure, u"无法安全地连接到 shop.example.com:8080", u"安全证书无效"},
      {lfProcessGone, u"shop.example.com:8080 的页面意外停止运行", u"进程已退出"},
      {lfOther, u"无法打开 shop.example.com:8080 的页面", u"加载失败"},
  };
  for (const Case& C : Cases) {
    const String Html = ErrorPageHtml(C.Failure, u"https://shop.example.com:8080/list?a=1");
    SCOPED_TRACE(ToUtf8(C.Headline));
    EXPECT_NE(Html.find(String(u"<h1>") + C.Headline + u"</h1>"), String::npos);
    EXPECT_NE(Html.find(C.Detail), String::npos);
    EXPECT_NE(Html.find(u"background:rgb(238,253,255)"), String::npos);
    EXPECT_NE(Html.find(u">重试</button>"), String::npos);
    EXPECT_NE(Html.find(u"location.href='" + String(RetryAddress) + u"'"), String::npos);
    EXPECT_NE(Html.find(u"https://shop.example.com:8080/list?a=1"), String::npos);
  }
}

TEST(WebPage, ErrorPageEscapesEverythingFromTheAddress) {
  const String Address = u"http://ev<il>\"'&.example/#keyword=<script>alert('x')</script>";
  const String Html = ErrorPageHtml(lfRefused, Address);
  EXPECT_EQ(Html.find(u"<script>"), String::npos);
  EXPECT_EQ(Html.find(u"ev<il>"), String::npos);
  EXPECT_NE(Html.find(u"无法连接到 ev&lt;il&gt;&quot;&#39;&amp;.example</h1>"), String::npos);
  EXPECT_NE(Html.find(u"#keyword=&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"), String::npos);
  // Nothing from the address turns into markup.
  for (const char16_t* Tag : {u"<script", u"<iframe", u"<img"}) EXPECT_EQ(Html.find(Tag), String::npos);
}

TEST(WebPage, ErrorPageWithoutAHostNamesTheAddress) {
  const String Html = ErrorPageHtml(lfProcessGone, u"data:text/html,<b>");
  EXPECT_NE(Html.find(u"<h1>data:text/html,&lt;b&gt; 的页面意外停止运行</h1>"), String::npos);
}

TEST(WebPage, PageKeys) {
  const TShiftState None, Ctrl{ssCtrl}, CtrlShift{ssCtrl, ssShift}, Alt{ssAlt}, Shift{ssShift}, CtrlAlt{ssCtrl, ssAlt},
      AltShift{ssAlt, ssShift};
  struct Case {
    Word Key;
    TShiftState Shift;
    TPageCommand Command;
  };
  const Case Cases[] = {
      {VK_F5, None, pcReload},
      {VK_F5, Ctrl, pcReload},
      {VK_F5, Shift, pcReload},
      {'R', Ctrl, pcReload},
      {'R', CtrlShift, pcReload},
      {'R', None, pcNone},
      {VK_OEM_PLUS, Ctrl, pcZoomIn},
      {VK_OEM_PLUS, CtrlShift, pcZoomIn},
      {VK_ADD, Ctrl, pcZoomIn},
      {VK_OEM_MINUS, Ctrl, pcZoomOut},
      {VK_SUBTRACT, Ctrl, pcZoomOut},
      {'0', Ctrl, pcZoomReset},
      {VK_NUMPAD0, Ctrl, pcZoomReset},
      {VK_OEM_PLUS, None, pcNone},
      {'0', None, pcNone},
      {VK_LEFT, Alt, pcBack},
      {VK_RIGHT, Alt, pcForward},
      {VK_LEFT, None, pcNone},
      {VK_LEFT, AltShift, pcNone},
      {VK_LEFT, Ctrl, pcNone},
      {VK_OEM_PLUS, CtrlAlt, pcNone},
      {VK_F5, Alt, pcNone},
      {'R', CtrlAlt, pcNone},
      {'A', Ctrl, pcNone},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(PageCommandOfKey(C.Key, C.Shift), C.Command) << "key " << C.Key << " shift " << C.Shift.Bits();
}

TEST(WebPage, ZoomLadder) {
  struct Case {
    double From;
    int Steps;
    double To;
  };
  const Case Cases[] = {
      {1.0, 1, 1.1},
      {1.1, 1, 1.25},
      {1.0, -1, 0.9},
      {0.9, -1, 0.8},
      {1.0, 3, 1.5},
      {1.0, -3, 0.75},
      {5.0, 1, 5.0},
      {0.25, -1, 0.25},
      {4.0, 5, 5.0},
      {0.33, -4, 0.25},
      // Off the ladder: the next level in that direction.
      {1.05, 1, 1.1},
      {1.05, -1, 1.0},
      {7.0, -1, 5.0},
      {0.1, 1, 0.25},
      // A level the engine rounded still counts as that level.
      {1.0999, 1, 1.25},
      {0.9001, -1, 0.8},
      {1.2, 0, 1.2},
  };
  for (const Case& C : Cases) EXPECT_DOUBLE_EQ(NextZoomLevel(C.From, C.Steps), C.To) << C.From << " " << C.Steps;
}

// An engine that records what the keeper asks of it.
class RecordingEngine : public TWebPageEngine {
 public:
  void Load(const String& Address) override { Calls.push_back("load " + ToUtf8(Address)); }
  void Reload() override { Calls.push_back("reload"); }
  void ShowErrorPage(const String& Html, const String& Address) override {
    Calls.push_back("error " + ToUtf8(Address));
    LastErrorHtml = Html;
  }
  bool GoBack() override {
    Calls.push_back("back");
    if (OnMove) OnMove();
    return CanGo;
  }
  bool GoForward() override {
    Calls.push_back("forward");
    if (OnMove) OnMove();
    return CanGo;
  }
  double ZoomLevel() const override { return Zoom; }
  void SetZoomLevel(double Level) override { Zoom = Level; }
  String Address() const override { return Shown; }

  std::vector<std::string> Calls;
  String LastErrorHtml;
  String Shown;
  double Zoom = 1.0;
  bool CanGo = true;
  // Runs as the engine goes back or forward, where its load may start.
  std::function<void()> OnMove;
};

class WebPageKeeperTest : public ::testing::Test {
 protected:
  WebPageKeeperTest() : Desktop(headless::Install()), Keeper(Engine, Desktop) {}

  std::vector<std::string> TakeCalls() {
    std::vector<std::string> Calls;
    Calls.swap(Engine.Calls);
    return Calls;
  }

  using Calls = std::vector<std::string>;
  headless::THeadlessBackend& Desktop;
  RecordingEngine Engine;
  TWebPageKeeper Keeper;
  TWebPageKeeper::TClock::time_point T0{};
};

TEST_F(WebPageKeeperTest, HandsOverThroughTheDesktopAndFollowsOnlyWhatStays) {
  EXPECT_TRUE(Keeper.Request(prNavigate, u"http://127.0.0.1:38517/next", true));
  EXPECT_FALSE(Keeper.Request(prNewWindow, u"http://127.0.0.1:38517/blank", true));
  EXPECT_FALSE(Keeper.Request(prDownload, u"http://127.0.0.1:38517/a.xlsx", true));
  // A download and a window that no click asked for go nowhere.
  EXPECT_FALSE(Keeper.Request(prDownload, u"http://127.0.0.1:38517/hidden-frame.csv", false));
  EXPECT_FALSE(Keeper.Request(prNewWindow, u"http://127.0.0.1:38517/popup", false));
  EXPECT_FALSE(Keeper.Request(prNavigate, u"mailto:shop@example.com", true));
  EXPECT_FALSE(Keeper.Request(prNavigate, u"file:///etc/hostname", true));
  EXPECT_FALSE(Keeper.Request(prNavigate, u"wangwang:chat", true));
  EXPECT_EQ(Desktop.OpenedUris, (std::vector<String>{u"http://127.0.0.1:38517/blank", u"http://127.0.0.1:38517/a.xlsx",
                                                     u"mailto:shop@example.com"}));
  // The desktop failing to open one changes nothing in the page.
  Desktop.OpenUriSucceeds = false;
  EXPECT_FALSE(Keeper.Request(prNewWindow, u"https://example.com/", true));
  EXPECT_EQ(Desktop.OpenedUris.size(), 4u);
  EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(WebPageKeeperTest, FailedLoadShowsTheErrorPageAndRetryLoadsTheAddressAgain) {
  const String Site = u"http://127.0.0.1:38517/#username=a&keyword=b";
  Keeper.Navigate(Site);
  Keeper.LoadFailed(lfRefused, Site);
  EXPECT_TRUE(Keeper.ShowsErrorPage());
  EXPECT_EQ(TakeCalls(), (Calls{"load " + ToUtf8(Site), "error " + ToUtf8(Site)}));
  EXPECT_EQ(Engine.LastErrorHtml, ErrorPageHtml(lfRefused, Site));

  // F5, Ctrl+R and the page's button each load the failed address again.
  const auto RetryBy = [&](auto&& Act) {
    Keeper.LoadFailed(lfRefused, Site);
    TakeCalls();
    Act();
    EXPECT_FALSE(Keeper.ShowsErrorPage());
    EXPECT_EQ(TakeCalls(), Calls{"load " + ToUtf8(Site)});
  };
  RetryBy([&] { EXPECT_TRUE(Keeper.Key(VK_F5, {})); });
  RetryBy([&] { EXPECT_TRUE(Keeper.Key('R', {ssCtrl})); });
  RetryBy([&] { EXPECT_FALSE(Keeper.Request(prNavigate, String(RetryAddress), true)); });
  // Without an error page the retry address does nothing, and F5 reloads.
  EXPECT_FALSE(Keeper.Request(prNavigate, String(RetryAddress), true));
  EXPECT_TRUE(Keeper.Key(VK_F5, {}));
  EXPECT_EQ(TakeCalls(), Calls{"reload"});
  EXPECT_TRUE(Desktop.OpenedUris.empty());
}

TEST_F(WebPageKeeperTest, GoingBackLeavesTheErrorPage) {
  Keeper.LoadFailed(lfNameNotResolved, u"http://nowhere.invalid/");
  // A load the engine starts as it goes is the page's, not the error page's.
  std::vector<bool> ErrorPageAsItMoves;
  Engine.OnMove = [&] { ErrorPageAsItMoves.push_back(Keeper.ShowsErrorPage()); };
  EXPECT_TRUE(Keeper.Key(VK_LEFT, {ssAlt}));
  EXPECT_FALSE(Keeper.ShowsErrorPage());
  EXPECT_EQ(ErrorPageAsItMoves, std::vector<bool>{false});
  EXPECT_TRUE(Keeper.Key(VK_RIGHT, {ssAlt}));
  EXPECT_EQ(TakeCalls(), (Calls{"error http://nowhere.invalid/", "back", "forward"}));
  // Nothing to go back to: the error page stays, and F5 still retries.
  Engine.CanGo = false;
  Keeper.LoadFailed(lfNameNotResolved, u"http://nowhere.invalid/");
  EXPECT_TRUE(Keeper.Key(VK_LEFT, {ssAlt}));
  EXPECT_TRUE(Keeper.ShowsErrorPage());
  EXPECT_TRUE(Keeper.Key(VK_F5, {}));
  EXPECT_EQ(TakeCalls(), (Calls{"error http://nowhere.invalid/", "back", "load http://nowhere.invalid/"}));
}

TEST_F(WebPageKeeperTest, ADyingProcessReloadsOnceThenTheErrorPageShows) {
  Engine.Shown = u"http://127.0.0.1:38517/#k=1";
  Keeper.ProcessGone(T0);
  EXPECT_EQ(TakeCalls(), Calls{"reload"});
  Keeper.ProcessGone(T0 + 9s);
  EXPECT_TRUE(Keeper.ShowsErrorPage());
  EXPECT_EQ(TakeCalls(), Calls{"error http://127.0.0.1:38517/#k=1"});
  EXPECT_EQ(Engine.LastErrorHtml, ErrorPageHtml(lfProcessGone, u"http://127.0.0.1:38517/#k=1"));
  // The user retries; a death long after the last one reloads by itself again.
  Keeper.Key(VK_F5, {});
  Keeper.ProcessGone(T0 + 9s + 10s);
  EXPECT_EQ(TakeCalls(), (Calls{"load http://127.0.0.1:38517/#k=1", "reload"}));
}

TEST_F(WebPageKeeperTest, TheErrorPagesOwnProcessDyingRetriesOnceAndThenStops) {
  Keeper.LoadFailed(lfTimedOut, u"http://slow.example/");
  TakeCalls();
  Keeper.ProcessGone(T0);
  EXPECT_EQ(TakeCalls(), Calls{"load http://slow.example/"});
  Keeper.LoadFailed(lfTimedOut, u"http://slow.example/");
  TakeCalls();
  Keeper.ProcessGone(T0 + 1s);
  EXPECT_EQ(TakeCalls(), Calls{});
  EXPECT_TRUE(Keeper.ShowsErrorPage());
}

TEST_F(WebPageKeeperTest, AProcessDyingBeforeTheFirstPageLoadsWhatWasAskedFor) {
  Keeper.ProcessGone(T0);
  EXPECT_EQ(TakeCalls(), Calls{});
  Keeper.Navigate(u"http://127.0.0.1:38517/#k=2");
  Keeper.ProcessGone(T0 + 60s);
  EXPECT_EQ(TakeCalls(), (Calls{"load http://127.0.0.1:38517/#k=2", "load http://127.0.0.1:38517/#k=2"}));
  Keeper.ProcessGone(T0 + 61s);
  EXPECT_EQ(TakeCalls(), Calls{"error http://127.0.0.1:38517/#k=2"});
}

TEST_F(WebPageKeeperTest, ZoomKeysAndWheel) {
  const std::vector<std::pair<Word, double>> Steps = {{VK_OEM_PLUS, 1.1}, {VK_OEM_PLUS, 1.25}, {VK_OEM_MINUS, 1.1},
                                                      {'0', 1.0},         {VK_SUBTRACT, 0.9},  {VK_NUMPAD0, 1.0}};
  for (const auto& [Key, Level] : Steps) {
    EXPECT_TRUE(Keeper.Key(Key, {ssCtrl}));
    EXPECT_DOUBLE_EQ(Engine.Zoom, Level) << Key;
  }
  Keeper.ZoomWheel(1);
  EXPECT_DOUBLE_EQ(Engine.Zoom, 1.1);
  Keeper.ZoomWheel(2);
  EXPECT_DOUBLE_EQ(Engine.Zoom, 1.5);
  // Parts of a notch add up; a turn the other way starts afresh.
  Keeper.ZoomWheel(-0.4);
  Keeper.ZoomWheel(-0.4);
  EXPECT_DOUBLE_EQ(Engine.Zoom, 1.5);
  Keeper.ZoomWheel(-0.4);
  EXPECT_DOUBLE_EQ(Engine.Zoom, 1.25);
  Keeper.ZoomWheel(0.6);
  Keeper.ZoomWheel(-0.6);
  EXPECT_DOUBLE_EQ(Engine.Zoom, 1.25);
  Keeper.ZoomWheel(-0.6);
  EXPECT_DOUBLE_EQ(Engine.Zoom, 1.1);
  EXPECT_FALSE(Keeper.Key('A', {ssCtrl}));
  EXPECT_EQ(TakeCalls(), Calls{});
}

}  // namespace
