// The main window on the headless backend: construction and start-up, the
// query, the frame (hit test, system commands, caption buttons) and the field
// handlers.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/icons.h"
#include "app/site.h"
#include "app/uFmNoBorderCustom.h"
#include "platform/forms/application.h"
#include "platform/headless/backend.h"
#include "platform/headless/edit.h"
#include "platform/headless/webview.h"
#include "platform/headless/window.h"
#include "platform/winapi/winapi.h"

namespace {

// A headless application running the main window, on a screen of the given size.
struct AppWorld {
  // Builds the application and its form but does not run it, so a test can look at the state
  // before start-up or change the backend's monitors first.
  explicit AppWorld(TSize ScreenSize = {1920, 1080}) : Backend(headless::Install()) {
    // The screen is sized before the application and the form exist, so whatever they read of it
    // is already the size under test.
    Backend.Screen = ScreenSize;
    Backend.Desktop = Rect(0, 0, ScreenSize.cx, ScreenSize.cy);
    App = new TApplication();
    // A title unlike the form's own, so that the construction test can see the form replace it.
    App->SetTitle(u"Quorsa");
    // CreateForm stores the new form in the global it is given, which is why Form can be copied
    // from there on the next line.
    App->CreateForm(FmNoBorderCustom);
    Form = FmNoBorderCustom;
  }
  ~AppWorld() {
    TComponent::Free(App);
    // The next fixture in the process must not start with a pointer left over from this one.
    FmNoBorderCustom = nullptr;
  }
  // A copy would free the same application a second time in its destructor.
  AppWorld(const AppWorld&) = delete;
  AppWorld& operator=(const AppWorld&) = delete;

  // Run comes back on the headless backend, so a test goes on after it and moves time by hand.
  void RunApp() {
    App->Run();
    // The native window is looked up after the run. Until then Window is null, and tests that use
    // it have to call RunApp first.
    Window = Backend.WindowOf(Form->Handle());
  }
  // The field's native edit must exist already, since the result of the lookup is dereferenced
  // unchecked.
  headless::THeadlessEdit& Native(TFsEdit* Field) { return *Backend.EditOf(Field->Handle()); }
  int HitAt(TPoint Client) {
    // WM_NCHITTEST carries screen coordinates, so the client point has to be moved by the window's
    // position before it is packed.
    TPoint Screen = Form->ClientToScreen(Client);
    return static_cast<int>(Form->Perform(WM_NCHITTEST, 0, MakeLParam(Screen.X, Screen.Y)));
  }
  // Sets both texts directly, past the key handlers, and calls the button's handler as a click
  // would. Tests of typing or of real clicks go through the native edit or window instead.
  void Query(const String& Seller, const String& Keyword) {
    Form->etwanwan->SetText(Seller);
    Form->etKeyWord->SetText(Keyword);
    Form->btQueryClick(Form->btQuery);
  }

  headless::THeadlessBackend& Backend;
  TApplication* App = nullptr;
  TFmNoBorderCustom* Form = nullptr;
  headless::THeadlessWindow* Window = nullptr;
};

// The application is a base of the fixture, so a test gets a new one and reaches its members by
// name. Tests that need another screen, or several runs, build an AppWorld themselves.
class AppTest : public ::testing::Test, public AppWorld {};

}  // namespace

TEST_F(AppTest, ConstructionBuildsTheFifteenComponentsAndTakesTheTitle) {
  const char16_t* Expected[] = {u"imgBottom",   u"imgTop",    u"spbg",     u"btQuery",    u"btnMinimize",
                                u"btnMaximize", u"btnClose",  u"lbTitle",  u"btnRestore", u"imgBottomLogo",
                                u"lbUrl",       u"etKeyWord", u"etwanwan", u"wb1",        u"tm1"};
  ASSERT_EQ(Form->ComponentCount(), 15);
  // The names are compared by index, so the order in which the components are created counts as
  // well as their presence.
  for (int I = 0; I < 15; ++I) EXPECT_EQ(Form->Components(I)->Name(), Expected[I]);
  EXPECT_EQ(Form->Caption(), u"Torvane v1.1");
  // The constructor set another title before the form was created; this one came from the form.
  EXPECT_EQ(App->Title(), u"Torvane v1.1");
  EXPECT_EQ(Form->lpRect(), Rect(0, 0, 381, 179));
  EXPECT_FALSE(Form->canSize());
  EXPECT_TRUE(Form->btnClose->Visible());
  EXPECT_FALSE(Form->btnMinimize->Visible());
  EXPECT_FALSE(Form->btnMaximize->Visible());
  EXPECT_FALSE(Form->btnRestore->Visible());
  // Both buttons lie on the same rectangle, so at most one of them may show at a time.
  EXPECT_EQ(Form->btnMaximize->BoundsRect(), Form->btnRestore->BoundsRect());
  // Until a query is made the page area is parked outside the client area.
  EXPECT_TRUE(IntersectRect(Form->wb1->BoundsRect(), Form->ClientRect()).IsEmpty());
  EXPECT_TRUE(Backend.WebViews().empty()) << "the web engine waits for the first query";
  EXPECT_TRUE(Form->etwanwan->ShowingTip());
  EXPECT_TRUE(Form->etKeyWord->ShowingTip());
  EXPECT_EQ(Form->btQuery->BoundsRect(), Rect(280, 80, 340, 100));
  EXPECT_EQ(Backend.LiveTimers(), 1) << "the start-up tick is armed";
}

// The keyword field loses its tip when start-up gives it the focus, and the one-time tick brings
// the tip back without moving the focus.
TEST_F(AppTest, StartUpCentresFocusesTheKeywordAndTheTickBringsBothTipsBack) {
  RunApp();
  // Half the free space, rounded down: (1920 - 381) / 2 = 769 and (1080 - 179) / 2 = 450.
  EXPECT_EQ(Point(Form->Left(), Form->Top()), Point(769, 450));
  EXPECT_EQ(Window->Title, u"Torvane v1.1") << "the design caption is never shown";
  EXPECT_EQ(Form->ActiveControl(), Form->etKeyWord);
  EXPECT_FALSE(Form->etKeyWord->ShowingTip());
  EXPECT_TRUE(Form->etwanwan->ShowingTip());

  Backend.AdvanceTime(1);
  EXPECT_TRUE(Form->etKeyWord->ShowingTip());
  EXPECT_TRUE(Form->etwanwan->ShowingTip());
  // The tick switches its own timer off, which leaves the backend with none running.
  EXPECT_FALSE(Form->tm1->Enabled());
  EXPECT_EQ(Backend.LiveTimers(), 0);

  // The tick comes once: a field emptied later gets no tip from it.
  Native(Form->etKeyWord).Type(u"a");
  Form->etKeyWord->SetShowingTip(false);
  // A hundred times the wait that fired the first tick, so a timer still running would show itself
  // here.
  Backend.AdvanceTime(100);
  EXPECT_FALSE(Form->etKeyWord->ShowingTip());
}

TEST(AppCentring, SmallScreenPlacesTheCompactWindow) {
  AppWorld Fixture({1366, 768});
  Fixture.Form->Show();
  // The same rounding on the smaller screen: (1366 - 381) / 2 = 492 and (768 - 179) / 2 = 294.
  EXPECT_EQ(Point(Fixture.Form->Left(), Fixture.Form->Top()), Point(492, 294));
}

// HTCAPTION lets the user drag the borderless window by any bare part, and HTCLIENT leaves the
// mouse to a control. The hidden minimise button counts as bare. With resizing off even the corner
// (0, 0) is caption and not a sizing edge.
TEST_F(AppTest, HitTestWithResizingOff) {
  RunApp();
  struct Case {
    TPoint P;
    int Expected;
  };
  const Case Cases[] = {
      {{0, 0}, HTCAPTION},      // bare background and title bar
      {{20, 12}, HTCAPTION},    // title label
      {{200, 120}, HTCAPTION},  // background under the outline
      {{300, 5}, HTCAPTION},    // where the hidden minimise button sits
      {{380, 0}, HTCLIENT},     // close button
      {{290, 85}, HTCLIENT},    // query button
      {{20, 165}, HTCLIENT},    // footer logo
      {{0, 178}, HTCAPTION},    // footer bar
  };
  for (const Case& C : Cases) EXPECT_EQ(HitAt(C.P), C.Expected) << C.P.X << "," << C.P.Y;
  // The link's place is taken from the label itself instead of being written into the table.
  EXPECT_EQ(HitAt(Point(Form->lbUrl->Left() + 2, Form->lbUrl->Top() + 2)), HTCLIENT) << "link label";
}

TEST_F(AppTest, HitTestWithResizingOnPutsTheBandsFirst) {
  RunApp();
  // The query is what switches resizing on. It also maximises the window, so the window is
  // restored next to get the 980 by 820 rectangle that the points below are measured in.
  Query(u"abc", u"red shoes");
  Form->btnRestoreClick(Form->btnRestore);
  ASSERT_EQ(Form->lpRect(), Rect(0, 0, 980, 820));
  struct Case {
    TPoint P;
    int Expected;
  };
  // The bands are five pixels deep and win over the controls. The right one starts at 980 - 5 =
  // 975, so (975, 5) resizes while (974, 5) still reaches the close button; the bottom one starts
  // at 820 - 5 = 815.
  const Case Cases[] = {
      {{0, 0}, HTTOPLEFT},     {{979, 0}, HTTOPRIGHT}, {{0, 819}, HTBOTTOMLEFT}, {{979, 819}, HTBOTTOMRIGHT},
      {{975, 5}, HTRIGHT},     {{974, 5}, HTCLIENT},  // the close button
      {{5, 4}, HTTOP},         {{5, 5}, HTCAPTION},    {{4, 100}, HTLEFT},       {{100, 815}, HTBOTTOM},
      {{100, 814}, HTCAPTION}, {{960, 2}, HTTOP},  // top rows of the close button
      {{977, 20}, HTRIGHT},                        // right columns of the close button
      {{960, 20}, HTCLIENT},                       // the close button itself
      {{20, 818}, HTBOTTOM},                       // lowest rows of the footer logo
  };
  for (const Case& C : Cases) EXPECT_EQ(HitAt(C.P), C.Expected) << C.P.X << "," << C.P.Y;
}

// SizingHitTest answers 0 where no band applies. In a window of 381 by 179 the right band starts
// at 376 and the bottom one at 174. A point slightly outside still counts: 383 lies in the right
// band, and 386, five past the edge, does not.
TEST(SizingHitTest, BandsOfTheSmallWindowAndTinyOnes) {
  const TRect R = Rect(0, 0, 381, 179);
  struct Case {
    TPoint P;
    int Expected;
  };
  const Case Cases[] = {
      {{0, 0}, HTTOPLEFT},  {{380, 0}, HTTOPRIGHT}, {{0, 178}, HTBOTTOMLEFT}, {{380, 178}, HTBOTTOMRIGHT},
      {{376, 5}, HTRIGHT},  {{375, 5}, 0},          {{5, 4}, HTTOP},          {{5, 5}, 0},
      {{4, 100}, HTLEFT},   {{100, 174}, HTBOTTOM}, {{100, 173}, 0},          {{-3, 50}, HTLEFT},
      {{383, 50}, HTRIGHT}, {{386, 50}, 0},
  };
  for (const Case& C : Cases) EXPECT_EQ(SizingHitTest(C.P, R), C.Expected) << C.P.X << "," << C.P.Y;
  // Under ten pixels the bands overlap and their order decides.
  const TRect Narrow = Rect(0, 0, 8, 40);
  // At width 8 the left band covers x below 5 and the right one starts at 3, so x = 4 lies in both
  // and the right one wins. At x = 1 just the left one applies.
  EXPECT_EQ(SizingHitTest(Point(4, 20), Narrow), HTRIGHT);
  EXPECT_EQ(SizingHitTest(Point(1, 20), Narrow), HTLEFT);
  // At x = 4 both corners match here as well. The left one wins at the top, and the right one at
  // the bottom in the next check.
  EXPECT_EQ(SizingHitTest(Point(4, 2), Narrow), HTTOPLEFT);
  EXPECT_EQ(SizingHitTest(Point(4, 38), Narrow), HTBOTTOMRIGHT);
  const TRect Flat = Rect(0, 0, 40, 3);
  // At height 3 the bottom band starts above the window, at -2, so y = 1 lies in both bands and
  // the top one wins. At y = 6 the top band has ended and the bottom one, which reaches below the
  // edge, answers.
  EXPECT_EQ(SizingHitTest(Point(20, 1), Flat), HTTOP);
  EXPECT_EQ(SizingHitTest(Point(20, 6), Flat), HTBOTTOM);
}

TEST_F(AppTest, MinimizeCommandIsSwallowedOnlyWhenExact) {
  RunApp();
  // The result 0 tells the sender that the message was handled, and the state checks below show
  // that nothing came of it.
  EXPECT_EQ(Form->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0), 0);
  EXPECT_EQ(Form->WindowState(), wsNormal);
  EXPECT_EQ(Window->State, wsNormal);
  // Windows uses the low four bits of a system command itself. The form compares the whole value,
  // so this one does not match and takes the default path.
  Form->Perform(WM_SYSCOMMAND, SC_MINIMIZE | 2, 0);
  EXPECT_EQ(Form->WindowState(), wsMinimized) << "with low bits set it goes through";

  // The window manager minimising on its own is undone.
  Form->Perform(WM_SYSCOMMAND, SC_RESTORE, 0);
  // This change comes from the window manager without any command, so swallowing the message
  // cannot stop it; the form has to put the state back.
  Window->UserSetState(wsMinimized);
  EXPECT_EQ(Window->State, wsNormal);
}

TEST_F(AppTest, ThePageLoadsUnderALineInTheTitleBarsColour) {
  RunApp();
  Query(u"abc", u"red");
  headless::THeadlessWebView& Page = *Backend.WebViews().at(0);
  // The load is reported by hand, step by step, because the headless page loads nothing itself.
  Page.ReportLoad(plStarted);
  Page.ReportLoad(plProgress, 0.5);
  // The fill of the title bar's picture, along the top of the page area of
  // the maximised window.
  EXPECT_EQ(Page.LoadLineColor, RGB(0, 166, 218));
  // The page area is 1919 - 1 = 1918 pixels wide, and half of the load is done, so the line is 959
  // long and two high, in the page's own coordinates.
  EXPECT_EQ(Page.LoadLine, Rect(0, 0, 959, 2));
  EXPECT_EQ(Form->wb1->BoundsRect(), Rect(1, 31, 1919, 1058)) << "the line takes nothing of the layout";
  // The line goes once the page has painted, without waiting for the load to finish.
  Page.ReportLoad(plPainted);
  EXPECT_TRUE(Page.LoadLine.IsEmpty());
}

// Maximising alone must not bring up the caption buttons; they belong to the page window that a
// query opens.
TEST_F(AppTest, MaximiseBeforeTheQueryShowsNeitherButton) {
  RunApp();
  Form->Perform(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(Form->Handle()));
  EXPECT_FALSE(Form->btnMaximize->Visible());
  EXPECT_FALSE(Form->btnRestore->Visible());
  // The outline rectangle follows the new size even though no query has been made.
  EXPECT_EQ(Form->lpRect(), Rect(0, 0, 1920, 1080));
}

TEST_F(AppTest, QueryComposesTheAddressAndOpensThePage) {
  RunApp();
  // Blanks and the tab around the values are cut off, while the space inside the keyword reaches
  // the address as it is.
  Query(u"  abc\t", u" red shoes ");
  // An assertion that stops the test, because the next line reads the first view.
  ASSERT_EQ(Backend.WebViews().size(), 1u);
  EXPECT_EQ(Backend.WebViews()[0]->Loads, (std::vector<String>{SiteAddress() + u"/#username=abc&keyword=red shoes"}));
  EXPECT_TRUE(Backend.MessageBoxes.empty());
  EXPECT_TRUE(IsZoomed(Form->Handle()));
  EXPECT_TRUE(Form->canSize());
  EXPECT_TRUE(Form->btnMinimize->Visible());
  EXPECT_TRUE(Form->btnRestore->Visible());
  EXPECT_FALSE(Form->btnMaximize->Visible());
  EXPECT_EQ(Form->wb1->BoundsRect(), Rect(1, 31, 1919, 1058)) << "between the bars, one pixel in";

  Form->btnRestoreClick(Form->btnRestore);
  // Centred on the screen: (1920 - 980) / 2 = 470 and (1080 - 820) / 2 = 130.
  EXPECT_EQ(Form->BoundsRect(), Bounds(470, 130, 980, 820));
  EXPECT_TRUE(Form->btnMaximize->Visible());
  EXPECT_FALSE(Form->btnRestore->Visible());
  // The caption buttons follow the right edge in steps of 28 pixels: 980 - 28 = 952, then 924 and
  // 896.
  EXPECT_EQ(Form->btnClose->Left(), 952);
  EXPECT_EQ(Form->btnMaximize->Left(), 924);
  EXPECT_EQ(Form->btnMinimize->Left(), 896);
  EXPECT_EQ(Form->spbg->BoundsRect(), Rect(0, 0, 980, 820));
  EXPECT_EQ(Form->imgBottomLogo->Top(), 820 - 21);
  EXPECT_EQ(Form->btQuery->BoundsRect(), Rect(280, 80, 340, 100)) << "the query row stays put";
  // Going back to maximised swaps the two buttons again, so exactly one of them shows in either
  // state.
  Form->btnMaximizeClick(Form->btnMaximize);
  EXPECT_TRUE(Form->btnRestore->Visible());
  EXPECT_FALSE(Form->btnMaximize->Visible());

  // After a query the button does minimise the window, unlike the exact system command, which the
  // form swallows.
  Form->btnMinimizeClick(Form->btnMinimize);
  EXPECT_EQ(Window->State, wsMinimized);
  EXPECT_TRUE(Form->btnRestore->Visible()) << "minimising sends no command, the buttons stay";
}

TEST_F(AppTest, WithoutTheWebEngineTheQueryGoesToTheDefaultBrowserAndTheWindowStaysCompact) {
  RunApp();
  App->SetTitle(u"Torvane v1.1");
  // A failure text set here makes the backend refuse the web engine, and the message box must
  // repeat it to the user.
  Backend.WebEngineFailure = u"the web engine module /x/libtorvane_webkit.so could not be loaded: no such file";
  Form->etwanwan->SetText(u" abc ");
  Form->etKeyWord->SetText(u"red shoes");
  // A click at the button's place in the window instead of a call of its handler, so the route of
  // the mouse to the button is covered too.
  Window->Click(Form->btQuery->Left() + 5, Form->btQuery->Top() + 5);
  const String Address = SiteAddress() + u"/#username=abc&keyword=red shoes";
  // The browser gets the same trimmed address that the page would have loaded.
  EXPECT_EQ(Backend.OpenedUris, (std::vector<String>{Address}));
  ASSERT_EQ(Backend.MessageBoxes.size(), 1u);
  EXPECT_NE(Backend.MessageBoxes[0].Text.find(Backend.WebEngineFailure), String::npos) << "names what failed";
  EXPECT_NE(Backend.MessageBoxes[0].Text.find(u"opened in the default web browser"), String::npos);
  EXPECT_EQ(Backend.MessageBoxes[0].Caption, u"Torvane v1.1");
  EXPECT_EQ(Backend.MessageBoxes[0].Type, MB_OK | MB_ICONERROR);
  EXPECT_TRUE(Backend.WebViews().empty());
  // The window must not grow for a page that could not be made: its place, size, buttons and fixed
  // frame stay as after start-up.
  EXPECT_EQ(Form->BoundsRect(), Bounds(769, 450, 381, 179));
  EXPECT_FALSE(Form->canSize());
  EXPECT_FALSE(Form->btnMinimize->Visible());
  EXPECT_FALSE(IsZoomed(Form->Handle()));
}

// The values are not percent-encoded, so &, = and # stand in the address as typed. The trailing
// control character is cut off like a blank, while the space between the Chinese characters stays.
TEST_F(AppTest, ValuesGoIntoTheAddressUnchanged) {
  RunApp();
  Query(u"a&b=c#d", u"红色 鞋\x01");
  EXPECT_EQ(Backend.WebViews()[0]->Loads.back(), SiteAddress() + u"/#username=a&b=c#d&keyword=红色 鞋");
}

TEST_F(AppTest, EmptyFieldsAreRefusedSellerFirst) {
  RunApp();
  App->SetTitle(u"Torvane v1.1");
  std::vector<TWinControl*> FocusDuringBox;
  // The focus is noted at the moment the box opens. Looking after the handler has returned could
  // not tell whether the focus moved before the box or after it.
  Backend.OnMessageBox = [&](const headless::TMessageBoxRecord&) { FocusDuringBox.push_back(Form->ActiveControl()); };

  // Both fields are empty, and still one box comes: the seller is checked first and ends the
  // query.
  Form->btQueryClick(Form->btQuery);
  ASSERT_EQ(Backend.MessageBoxes.size(), 1u);
  EXPECT_EQ(Backend.MessageBoxes[0].Text, u"请先输入要查询的旺旺名");
  EXPECT_EQ(Backend.MessageBoxes[0].Caption, u"Torvane v1.1");
  EXPECT_EQ(Backend.MessageBoxes[0].Type, MB_OK);
  EXPECT_EQ(FocusDuringBox.back(), Form->etwanwan) << "the focus moves before the box opens";

  // A keyword of nothing but blanks and control characters is empty once trimmed, so it is refused
  // like an empty field.
  Query(u"abc", u" \x1f\t ");
  ASSERT_EQ(Backend.MessageBoxes.size(), 2u);
  EXPECT_EQ(Backend.MessageBoxes[1].Text, u"请先输入要查询的关键词");
  EXPECT_EQ(FocusDuringBox.back(), Form->etKeyWord);
  // A refused query leaves no trace: no page is made, and the window stays small and fixed.
  EXPECT_TRUE(Backend.WebViews().empty());
  EXPECT_FALSE(Form->canSize());
  EXPECT_EQ(Form->Width(), 381);
}

// The page window's normal rectangle is 980x820 centred on the primary
// screen where that lies inside the work area of the window's monitor, and
// otherwise what the work area has room for, centred in it; maximised, it
// fills that work area, and restored it comes back to the same rectangle.
TEST(AppPageRectangle, FitsTheWorkAreaOfTheWindowsMonitor) {
  struct Case {
    const char* Name;
    TSize Screen;
    std::vector<headless::TMonitor> Monitors;  // none: the screen, all of it work area
    std::optional<TPoint> MovedTo;             // where the user put the compact window
    TRect Expected;
  };
  const Case Cases[] = {
      {"a large screen", {1920, 1080}, {}, {}, Bounds(470, 130, 980, 820)},
      {"1366x768", {1366, 768}, {}, {}, Bounds(193, 0, 980, 768)},
      {"1280x720 (1920x1080 at 150 %)", {1280, 720}, {}, {}, Bounds(150, 0, 980, 720)},
      {"800x600", {800, 600}, {}, {}, Rect(0, 0, 800, 600)},
      {"a task bar that leaves room",
       {1920, 1080},
       {{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040)}},
       {},
       Bounds(470, 130, 980, 820)},
      {"a panel along the top of a short screen",
       {1366, 800},
       {{Rect(0, 0, 1366, 800), Rect(0, 40, 1366, 800)}},
       {},
       Bounds(193, 40, 980, 760)},
      {"the window on a small second monitor",
       {1920, 1080},
       {{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1080)}, {Rect(1920, 0, 3286, 768), Rect(1920, 0, 3286, 768)}},
       Point(2400, 300),
       Bounds(1920 + 193, 0, 980, 768)},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    AppWorld F(C.Screen);
    // The monitors are in place before the window is created and shown.
    F.Backend.Monitors = C.Monitors;
    F.RunApp();
    // The compact window is moved before the query, since the query picks the monitor that the
    // window is on at that moment.
    if (C.MovedTo) F.Window->UserMoveTo(Bounds(C.MovedTo->X, C.MovedTo->Y, 381, 179));
    F.Query(u"s", u"k");
    ASSERT_EQ(F.Window->State, wsMaximized);
    EXPECT_EQ(F.Window->Bounds, F.Backend.WorkArea(F.Window)) << "maximised over the work area";
    F.Form->btnRestoreClick(F.Form->btnRestore);
    // On the second monitor, 1366 by 768 from x = 1920, the width fits and is centred: 1920 +
    // (1366 - 980) / 2 = 2113. The height of 820 does not fit, so the window takes all 768. Under
    // the 40-pixel panel the height left is 800 - 40 = 760, from y = 40.
    EXPECT_EQ(F.Form->BoundsRect(), C.Expected);
    EXPECT_EQ(F.Window->Bounds, C.Expected);
    // The outline is in client coordinates, so it starts at zero on whichever monitor the window
    // stands.
    EXPECT_EQ(F.Form->lpRect(), Rect(0, 0, C.Expected.Width(), C.Expected.Height()));
  }
}

TEST_F(AppTest, LinkTurnsWhiteUnderThePointerAndOpensTheSite) {
  RunApp();
  TLabel* Link = Form->lbUrl;
  Window->MouseMove(Link->Left() + 2, Link->Top() + 2);
  EXPECT_EQ(Link->Font()->Color(), clWhite);
  EXPECT_EQ(Window->Cursor, crHandPoint);
  EXPECT_EQ(Window->ToolTip, u"点击使用 更多工具");
  // A point on the bare background: leaving the link must bring its own colour back.
  Window->MouseMove(200, 120);
  EXPECT_EQ(Link->Font()->Color(), 15785678);
  Window->Click(Link->Left() + 2, Link->Top() + 2);
  // The footer's logo opens the same site as the link, so the list holds the address twice.
  Window->Click(Form->imgBottomLogo->Left() + 5, Form->imgBottomLogo->Top() + 5);
  EXPECT_EQ(Backend.OpenedUris, (std::vector<String>{SiteAddress(), SiteAddress()}));
  // The site opens in the browser, so the window does not grow for a page.
  EXPECT_EQ(Form->Width(), 381);
}

// The test copy of the program chooses its site at start-up, before the
// window is built; the link's caption, the query page and the opened address
// all follow the chosen site, and with none chosen the built one.
TEST(AppSite, TheWindowShowsQueriesAndOpensTheSiteOfTheRun) {
  struct Case {
    String Chosen;  // empty: none chosen
    String Site;
    String Host;
  };
  const Case Cases[] = {
      {u"", BuiltSiteAddress(), SiteHost(BuiltSiteAddress())},
      {u"http://127.0.0.1:40123", u"http://127.0.0.1:40123", u"127.0.0.1"},
      {u"https://www.example.com", u"https://www.example.com", u"www.example.com"},
  };
  // The chosen site outlives an AppWorld. The destructor puts the built one back even when an
  // assertion ends the test early, so later tests do not query the last case's site.
  struct BuiltSiteAfterwards {
    ~BuiltSiteAfterwards() { UseSiteAddress(BuiltSiteAddress()); }
  } Restore;
  for (const Case& C : Cases) {
    SCOPED_TRACE(ToUtf8(C.Site));
    // The case with no choice has to stay first in the table. A site chosen by an earlier case
    // stays in force, and the empty case would then no longer show the built one.
    if (!C.Chosen.empty()) UseSiteAddress(C.Chosen);
    // The window is built after the site is chosen, because the link takes its caption from it.
    AppWorld F;
    F.RunApp();
    EXPECT_EQ(F.Form->lbUrl->Caption(), C.Host);
    F.Window->Click(F.Form->lbUrl->Left() + 2, F.Form->lbUrl->Top() + 2);
    EXPECT_EQ(F.Backend.OpenedUris, (std::vector<String>{C.Site}));
    F.Query(u"abc", u"red");
    ASSERT_EQ(F.Backend.WebViews().size(), 1u);
    EXPECT_EQ(F.Backend.WebViews()[0]->Loads, (std::vector<String>{C.Site + u"/#username=abc&keyword=red"}));
  }
}

// Preparing the engine is put off until the user turns to a field, so it does not delay the first
// frame. The same action is done twice, before and after that frame, and just the second one may
// count.
TEST(AppWebEngine, StartsOnTheFirstUseOfAFieldAfterTheFirstFrame) {
  struct Case {
    const char* Name;
    std::function<void(AppWorld&)> Use;
  };
  const Case Cases[] = {
      {"a key in the focused field", [](AppWorld& W) { W.Native(W.Form->etKeyWord).PressKey(VK_LEFT); }},
      {"a click in a field",
       [](AppWorld& W) {
         W.Native(W.Form->etKeyWord).MouseDown(5, 5);
         W.Native(W.Form->etKeyWord).MouseUp(5, 5);
       }},
      {"the focus moving to the other field",
       [](AppWorld& W) {
         // The other field is worked out anew at each call. The second call moves the focus back,
         // so it is a real change of focus and not a repeat on the same field.
         TFsEdit* Other = W.Form->ActiveControl() == W.Form->etKeyWord ? W.Form->etwanwan : W.Form->etKeyWord;
         W.Native(Other).UserFocus();
       }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    AppWorld W;
    W.RunApp();
    W.Backend.AdvanceTime(1);
    ASSERT_EQ(W.Form->ActiveControl(), W.Form->etKeyWord) << "the start-up focus";
    C.Use(W);
    EXPECT_EQ(W.Backend.WebEnginePrepared, 0) << "before the first frame";
    // This stands for the first frame being painted; actions before it are not held against the
    // field later.
    W.Window->Render();
    W.Native(W.Form->etKeyWord).MouseEnter();
    W.Window->MouseMove(200, 140);
    EXPECT_EQ(W.Backend.WebEnginePrepared, 0) << "painting and the pointer passing over a field do not count";
    C.Use(W);
    EXPECT_EQ(W.Backend.WebEnginePrepared, 1);
    // More use of the fields, by focus and by typing, must not ask for the engine again.
    W.Native(W.Form->etwanwan).UserFocus();
    W.Native(W.Form->etwanwan).Type(u"ab");
    EXPECT_EQ(W.Backend.WebEnginePrepared, 1) << "asked once";
  }
}

// The icons wait for a turn of the event loop after the first frame, so they hold up neither
// building nor showing the window.
TEST_F(AppTest, TheIconsComeAfterTheFirstFrameInEverySize) {
  RunApp();
  Backend.AdvanceTime(10);
  EXPECT_EQ(Window->IconCount, 0) << "before the first frame";
  Window->Render();
  EXPECT_EQ(Window->IconCount, 0) << "while the first frame is being shown";
  // The smallest step of time is enough to run what the first frame left to do.
  Backend.AdvanceTime(1);
  EXPECT_EQ(Window->IconCount, static_cast<int>(ProgramIcons().size()));
  // The count is cleared by hand, so a second setting of the icons would show as a number other
  // than 0.
  Window->IconCount = 0;
  Window->Render();
  Backend.AdvanceTime(10);
  EXPECT_EQ(Window->IconCount, 0) << "set once";
}

// A double click holds two presses, and opening the site at both would bring up two browser pages.
TEST_F(AppTest, ADoubleClickOnTheLinkOrLogoOpensTheSiteOnce) {
  RunApp();
  Window->DoubleClick(Form->lbUrl->Left() + 2, Form->lbUrl->Top() + 2);
  EXPECT_EQ(Backend.OpenedUris, (std::vector<String>{SiteAddress()}));
  Window->DoubleClick(Form->imgBottomLogo->Left() + 5, Form->imgBottomLogo->Top() + 5);
  // The list keeps the entry of the first double click, so two addresses mean one for the link and
  // one for the logo.
  EXPECT_EQ(Backend.OpenedUris, (std::vector<String>{SiteAddress(), SiteAddress()}));
}

TEST_F(AppTest, ThePageTakesTheKeyboardFocusAndTabReachesItInTabOrder) {
  RunApp();
  Backend.AdvanceTime(1);
  Query(u"abc", u"red");
  headless::THeadlessWebView* Page = Backend.WebViews().at(0);
  // The form and the native side are checked apart: the form's active control could change without
  // the keyboard focus reaching the page.
  EXPECT_EQ(Form->ActiveControl(), Form->wb1);
  EXPECT_TRUE(Page->HasFocus()) << "the page, not the field that ran the query";
  EXPECT_FALSE(Native(Form->etKeyWord).HasFocus());

  // The web view stands third in the tab order: after the seller field, and
  // before the keyword field going backwards.
  Native(Form->etwanwan).UserFocus();
  Native(Form->etwanwan).PressKey(VK_TAB);
  EXPECT_TRUE(Page->HasFocus());
  Native(Form->etKeyWord).UserFocus();
  // Shift+Tab from the keyword field steps back onto the page.
  Native(Form->etKeyWord).PressKey(VK_TAB, 0, {ssShift});
  EXPECT_TRUE(Page->HasFocus());
  EXPECT_EQ(Form->ActiveControl(), Form->wb1);
}

TEST_F(AppTest, ASecondQueryWhileThePageShowsKeepsTheMaximisedWindow) {
  RunApp();
  Query(u"abc", u"red");
  // The bounds are kept to compare with those after the second query, which must not try to give
  // the window its normal size again.
  const TRect Maximised = Window->Bounds;
  ASSERT_EQ(Maximised, Backend.Desktop);
  Query(u"def", u"blue");
  // The second query loads into the view that exists already and makes no other.
  EXPECT_EQ(Backend.WebViews().size(), 1u);
  EXPECT_EQ(Backend.WebViews()[0]->Loads.back(), SiteAddress() + u"/#username=def&keyword=blue");
  EXPECT_EQ(Window->State, wsMaximized);
  EXPECT_EQ(Window->Bounds, Maximised) << "the window manager keeps a maximised window's geometry";
  EXPECT_EQ(Form->BoundsRect(), Maximised) << "and the form follows it";
  EXPECT_EQ(Form->lpRect(), Rect(0, 0, 1920, 1080));
  EXPECT_EQ(Form->wb1->BoundsRect(), Rect(1, 31, 1919, 1058));
  EXPECT_TRUE(Form->btnRestore->Visible());
  EXPECT_TRUE(Backend.WebViews()[0]->HasFocus());
  // Restoring shows that the second query did not overwrite the remembered normal rectangle with
  // the maximised one.
  Form->btnRestoreClick(Form->btnRestore);
  EXPECT_EQ(Form->BoundsRect(), Bounds(470, 130, 980, 820));
  EXPECT_EQ(Window->Bounds, Bounds(470, 130, 980, 820));
}

TEST_F(AppTest, CloseButtonEndsTheLoopOrCancelsAModalWindow) {
  RunApp();
  // In a modal window the close button sets the cancel result and leaves ending the window to the
  // modal loop; the application must go on running.
  Form->SetModalState(true);
  Form->btnCloseClick(Form->btnClose);
  EXPECT_EQ(Form->ModalResult(), mrCancel);
  EXPECT_FALSE(App->Terminated());
  Form->SetModalState(false);
  // A real click this time. With the modal state off again, the same button ends the application.
  Window->Click(Form->btnClose->Left() + 10, 15);
  EXPECT_TRUE(App->Terminated());
}

// The field handlers, driven by real key presses on the native edit.
class FieldTest : public AppTest {
 protected:
  // The tick is let through before the field is focused. The other way round it would bring the
  // tip back into the focused field, and the tests would start from another state.
  FieldTest() {
    RunApp();
    Backend.AdvanceTime(1);
    Field = Form->etwanwan;
    // The native edit stays the same while the window lives, so the tests can keep a pointer to
    // it.
    Edit = &Native(Field);
    Field->SetFocus();
  }
  TFsEdit* Field = nullptr;
  headless::THeadlessEdit* Edit = nullptr;
};

TEST_F(FieldTest, EnterRunsTheQueryFromEitherField) {
  Edit->Type(u"abc");
  Native(Form->etKeyWord).Type(u"red");
  // Return comes with its key and its character, as from a keyboard, yet the query runs once: a
  // single view is made.
  Native(Form->etKeyWord).PressKey(VK_RETURN, u'\r');
  ASSERT_EQ(Backend.WebViews().size(), 1u);
  EXPECT_EQ(Backend.WebViews()[0]->Loads.back(), SiteAddress() + u"/#username=abc&keyword=red");
}

TEST_F(FieldTest, KeyDownBringsTheTipBackConsumesCommandKeysOrHidesTheTip) {
  struct Case {
    const char* Name;
    String Text;  // empty: the tip shows
    int SelStart;
    int SelLength;
    Word Key;
    // The handler marks a key as consumed by setting it to 0, which keeps it from the edit.
    bool Consumed;
    bool TipAfter;
  };
  const Case Cases[] = {
      {"whole text selected: Backspace brings the tip back", u"abc", 0, 3, VK_BACK, true, true},
      {"whole text selected: Delete brings the tip back", u"abc", 0, 3, VK_DELETE, true, true},
      {"tip shows, nothing selected: Delete keeps it", u"", 0, 0, VK_DELETE, true, true},
      {"one character, caret after it: Backspace brings the tip back", u"x", 1, 0, VK_BACK, true, true},
      {"one character, caret before it: Backspace goes to the edit", u"x", 0, 0, VK_BACK, false, false},
      {"one character, caret before it: Delete brings the tip back", u"x", 0, 0, VK_DELETE, true, true},
      {"one character, caret after it: Delete goes to the edit", u"x", 1, 0, VK_DELETE, false, false},
      {"Ctrl is consumed and the tip stays", u"", 0, 0, VK_CONTROL, true, true},
      {"Alt is consumed and the tip stays", u"", 0, 0, VK_MENU, true, true},
      {"Esc is consumed and the tip stays", u"", 0, 0, VK_ESCAPE, true, true},
      {"Insert is consumed and the tip stays", u"", 0, 0, VK_INSERT, true, true},
      {"the left Windows key is consumed and the tip stays", u"", 0, 0, VK_LWIN, true, true},
      {"Shift hides the tip and goes to the edit", u"", 0, 0, VK_SHIFT, false, false},
      {"the right Windows key hides the tip and goes to the edit", u"", 0, 0, VK_RWIN, false, false},
      {"an arrow hides the tip and goes to the edit", u"", 0, 0, VK_LEFT, false, false},
      {"a letter hides the tip and goes to the edit", u"", 0, 0, 'A', false, false},
      {"part of the text selected: Backspace goes to the edit", u"abc", 1, 1, VK_BACK, false, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The text goes first and the selection after it, start before length, because the selection
    // is counted in the new text.
    Field->SetText(C.Text);
    Field->SetSelStart(C.SelStart);
    Field->SetSelLength(C.SelLength);
    // The handler takes the key by reference and may clear it, so it gets a copy and the table
    // stays as it is.
    Word Key = C.Key;
    // The handler is called directly, past the native edit, so the result shows its decision
    // alone. No modifier is passed: Insert is a command key in this form, while Shift+Insert
    // pastes.
    Form->etwanwanKeyDown(Field, Key, {});
    EXPECT_EQ(Key == 0, C.Consumed);
    EXPECT_EQ(Field->ShowingTip(), C.TipAfter);
  }
}

// The character follows the key-down when Backspace is pressed, and this handler decides by the
// same rule for it. It watches for the Backspace character alone: character 127 passes even with
// the whole text selected.
TEST_F(FieldTest, BackspaceCharacterBringsTheTipBackOtherCharactersPass) {
  struct Case {
    const char* Name;
    String Text;
    int SelStart;
    int SelLength;
    char16_t Key;
    bool Consumed;
  };
  const Case Cases[] = {
      {"whole text selected: Backspace brings the tip back", u"abc", 0, 3, u'\b', true},
      {"empty, nothing selected: Backspace keeps the tip", u"", 0, 0, u'\b', true},
      {"one character, caret after it: Backspace brings the tip back", u"x", 1, 0, u'\b', true},
      {"one character, caret before it: Backspace goes to the edit", u"x", 0, 0, u'\b', false},
      {"a letter goes to the edit", u"", 0, 0, u'a', false},
      {"the Delete character goes to the edit", u"x", 0, 1, 127, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Field->SetShowTip(false);
    Field->SetText(C.Text);
    Field->SetShowTip(true);
    Field->SetSelStart(C.SelStart);
    Field->SetSelLength(C.SelLength);
    char16_t Key = C.Key;
    Form->etwanwanKeyPress(Field, Key);
    EXPECT_EQ(Key == 0, C.Consumed);
    // A character that is let through says nothing about the tip here, so the tip is checked for
    // the consumed ones.
    if (C.Consumed) {
      EXPECT_TRUE(Field->ShowingTip());
    }
  }
}

TEST_F(FieldTest, DeletingTheLastCharacterBringsTheTipBackWhole) {
  Edit->Type(u"a");
  EXPECT_EQ(Field->Text(), u"a");
  // One press brings the key and then the character. The key-down already shows the tip, so the
  // character arrives with the tip in the edit and has to be consumed as well.
  Edit->PressKey(VK_BACK, u'\b');
  EXPECT_TRUE(Field->ShowingTip());
  // While the tip shows, Text is empty, and GetWindowText gives the tip that stands in the native
  // edit.
  EXPECT_EQ(Field->Text(), u"");
  EXPECT_EQ(Field->GetWindowText(), u"输入旺旺或商品链接") << "the Backspace character did not eat into the tip";

  Edit->PressKey(VK_SHIFT);
  EXPECT_FALSE(Field->ShowingTip());
  Edit->Type(u"ab");
  Edit->PressKey(VK_HOME);
  // From "ab" with the caret at the start, Delete takes the a. Two characters are too many for the
  // tip to come back, so the key goes to the edit.
  Edit->PressKey(VK_DELETE);
  EXPECT_EQ(Field->Text(), u"b") << "with more text left Delete deletes as usual";
  Edit->PressKey(VK_END);
  Edit->PressKey(VK_DELETE);
  EXPECT_EQ(Field->Text(), u"b") << "caret after the last character: Delete changes nothing";
  Edit->PressKey(VK_HOME);
  // One character is left, but the caret stands before it, so Backspace would not empty the field
  // and must not bring the tip.
  Edit->PressKey(VK_BACK, u'\b');
  EXPECT_EQ(Field->Text(), u"b") << "caret before it: Backspace changes nothing";
}

TEST_F(FieldTest, TypingIntoTheTipReplacesIt) {
  Field->SetShowingTip(true);  // a focused field showing its tip, as after the start-up tick
  // Pressing Ctrl+V starts with Ctrl alone. If that hid the tip, merely touching the key would
  // blank the field.
  Edit->PressKey(VK_CONTROL, 0, {ssCtrl});
  EXPECT_TRUE(Field->ShowingTip()) << "Ctrl alone leaves the tip";
  Edit->PressKey('V', 0, {ssCtrl});
  EXPECT_FALSE(Field->ShowingTip()) << "a key pressed with it hides the tip first";
  Field->SetShowingTip(true);
  // Typing goes to the edit without a key-down before it, and the tip must still be gone before
  // the character is put in.
  Edit->Type(u"z");
  EXPECT_EQ(Field->Text(), u"z");
}

TEST_F(FieldTest, MouseEnteringAndClickingLeaveNoSelectionInTheTip) {
  ASSERT_FALSE(Field->ShowingTip()) << "focused: the tip went with the focus";
  Edit->MouseEnter();
  EXPECT_TRUE(Field->ShowingTip()) << "the mouse entering an empty focused field brings the tip back";
  // A click at x = 30 would set the caret in the middle of the tip; the field has to bring it back
  // to the start.
  Edit->MouseDown(30, 5);
  Edit->MouseUp(30, 5);
  EXPECT_EQ(Field->SelStart(), 0);
  EXPECT_EQ(Field->SelLength(), 0);

  TFsEdit* Other = Form->etKeyWord;
  ASSERT_TRUE(Other->ShowingTip());
  Native(Other).MouseEnter();
  EXPECT_TRUE(Other->ShowingTip()) << "the mouse entering an empty field keeps its tip";
  // This field did not have the focus, so the click moves it there, and gaining the focus is what
  // clears the tip.
  Native(Other).MouseDown(40, 5);
  Native(Other).MouseUp(40, 5);
  EXPECT_EQ(Form->ActiveControl(), Other);
  EXPECT_FALSE(Other->ShowingTip()) << "clicking into it takes the tip away";
  // The native edit itself must be empty, so that the tip's characters do not mix with what is
  // typed next.
  EXPECT_EQ(Other->GetWindowText(), u"");
  EXPECT_EQ(Other->SelStart(), 0);
}

// A field that shows its tip and has the focus, in the ways the user meets it.
struct TipState {
  const char* Name;
  // Works on a world that has run and passed the start-up tick. Afterwards the field has the focus
  // and shows its tip, which the callers assert before they go on.
  std::function<void(AppWorld&, TFsEdit*)> Bring;
};

std::vector<TipState> TipStates() {
  return {
      {"the start-up state",
       [](AppWorld& W, TFsEdit* Field) {
         // The keyword field has the focus from start-up, and the tick showed
         // its tip; the seller field gets there by the mouse passing over it
         // once it has the focus.
         if (Field == W.Form->etwanwan) {
           W.Native(Field).UserFocus();
           // Gaining the focus hid the tip; the mouse entering an empty focused field shows it
           // again.
           W.Native(Field).MouseEnter();
         }
       }},
      {"after Backspace brought the tip back",
       [](AppWorld& W, TFsEdit* Field) {
         W.Native(Field).UserFocus();
         W.Native(Field).Type(u"ab");
         // The first Backspace shortens "ab" to "a" in the ordinary way. The second finds the
         // caret after the only character and brings the tip back.
         W.Native(Field).PressKey(VK_BACK, u'\b');
         W.Native(Field).PressKey(VK_BACK, u'\b');
       }},
  };
}

TEST(AppFields, AnInputMethodComposesIntoAFieldThatShowsItsTip) {
  for (const TipState& State : TipStates()) {
    for (bool Keyword : {true, false}) {
      SCOPED_TRACE(std::string(State.Name) + (Keyword ? ", keyword field" : ", seller field"));
      // A new application for each pair of state and field, so no text or focus carries over from
      // the pair before.
      AppWorld W;
      W.RunApp();
      W.Backend.AdvanceTime(1);
      TFsEdit* Field = Keyword ? W.Form->etKeyWord : W.Form->etwanwan;
      State.Bring(W, Field);
      ASSERT_TRUE(Field->ShowingTip());
      ASSERT_EQ(W.Form->ActiveControl(), Field);
      headless::THeadlessEdit& Native = W.Native(Field);
      // An input method sends composition text and not key presses, so hiding the tip cannot be
      // left to the key-down handler.
      Native.Compose(u"x");
      EXPECT_FALSE(Field->ShowingTip()) << "the tip goes as the composition starts";
      // Neither the tip nor the text being composed counts as the field's content; that comes with
      // the commit.
      EXPECT_EQ(Field->GetWindowText(), u"");
      Native.Compose(u"xie zi");
      Native.Commit(u"鞋子");
      EXPECT_EQ(Field->Text(), u"鞋子");
      EXPECT_EQ(Field->GetWindowText(), u"鞋子");
    }
  }
}

TEST(AppFields, PasteByAnyPathReplacesAShowingTip) {
  struct Path {
    const char* Name;
    std::function<void(headless::THeadlessEdit&)> Paste;
  };
  const Path Paths[] = {
      {"Ctrl+V",
       [](headless::THeadlessEdit& E) {
         // The modifier is pressed first, as on a keyboard. Ctrl leaves the tip and the V hides
         // it, while in the next path Shift has hidden it before Insert arrives.
         E.PressKey(VK_CONTROL, 0, {ssCtrl});
         E.PressKey('V', 0, {ssCtrl});
       }},
      {"Shift+Insert",
       [](headless::THeadlessEdit& E) {
         E.PressKey(VK_SHIFT, 0, {ssShift});
         E.PressKey(VK_INSERT, 0, {ssShift});
       }},
      {"the context menu, a middle click or a drop", [](headless::THeadlessEdit& E) { E.Paste(u"https://item/1"); }},
  };
  // The three ways to paste run in both tip states, six worlds in all.
  for (const Path& P : Paths) {
    for (const TipState& State : TipStates()) {
      SCOPED_TRACE(std::string(P.Name) + ", " + State.Name);
      AppWorld W;
      W.RunApp();
      W.Backend.AdvanceTime(1);
      // The two key combinations paste from this clipboard. The third path brings the same text
      // itself and passes no key handler, so the paste alone must remove the tip.
      W.Backend.SetClipboard(u"https://item/1");
      State.Bring(W, W.Form->etwanwan);
      ASSERT_TRUE(W.Form->etwanwan->ShowingTip());
      P.Paste(W.Native(W.Form->etwanwan));
      EXPECT_FALSE(W.Form->etwanwan->ShowingTip());
      EXPECT_EQ(W.Form->etwanwan->Text(), u"https://item/1");
    }
  }
  // Ctrl+Insert stays a command key: it leaves the tip and pastes nothing.
  AppWorld W;
  W.RunApp();
  W.Backend.AdvanceTime(1);
  // The same Insert key that pastes with Shift is consumed with Ctrl, so the handler has to look
  // at the modifiers and not at the key alone.
  W.Native(W.Form->etKeyWord).PressKey(VK_INSERT, 0, {ssCtrl});
  EXPECT_TRUE(W.Form->etKeyWord->ShowingTip());
}
