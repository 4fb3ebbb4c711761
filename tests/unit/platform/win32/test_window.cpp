// The Win32 window driven by its messages, on the Windows build: the frame
// styles in each state, a client area that is the whole window (the work
// area when maximised), and a form laid out in units on a window of another
// DPI, its size, its children and the points that come back. The test form
// stands for the class layer; the window is made over its handle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "probe_form.h"
#include "platform/drawing/scale.h"
#include "platform/win32/child.h"
#include "platform/win32/window.h"

namespace {

using win32::TWin32Window;

class Win32WindowTest : public ProbeFormTest {
 protected:
  Win32WindowTest()
      : Window(std::make_unique<TWin32Window>(Form->Handle(),
                                              backend::TWindowParams{WS_POPUP | WS_CLIPCHILDREN, 0, u"", TRect{}})) {}

  WinHWND Wnd() const { return Window->Native(); }
  DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtrW(Wnd(), GWL_STYLE)); }
  TRect WindowRect() const {
    RECT R;
    GetWindowRect(Wnd(), &R);
    return win32::FromRect(R);
  }
  TRect ClientOnScreen() const {
    RECT R;
    GetClientRect(Wnd(), &R);
    MapWindowPoints(Wnd(), nullptr, reinterpret_cast<POINT*>(&R), 2);
    return win32::FromRect(R);
  }
  // Windows moving the window to a monitor of another DPI, with the
  // rectangle it suggests for the form's size there.
  void MoveToDpi(int Dpi) {
    const TRect Units = Form->BoundsRect();
    const RECT Suggested = win32::ToRect(TWin32Window::DeviceBoundsOf(Units, draw::ScaleOfDpi(Dpi)));
    SendMessageW(Wnd(), WM_DPICHANGED, MAKEWPARAM(Dpi, Dpi), reinterpret_cast<LPARAM>(&Suggested));
  }

  std::unique_ptr<TWin32Window> Window;
};

constexpr DWORD Sizing = WS_THICKFRAME | WS_MAXIMIZEBOX;

TEST(Win32Frame, EveryFormHasACaptionAndOnlyOneOfferingResizingASizingBorder) {
  const DWORD Compact = TWin32Window::FrameStyle(WS_POPUP | WS_CLIPCHILDREN, false);
  EXPECT_EQ(Compact, static_cast<DWORD>(WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
  EXPECT_EQ(TWin32Window::FrameStyle(WS_POPUP | WS_CLIPCHILDREN, true), Compact | Sizing);
  EXPECT_EQ(TWin32Window::FrameStyle(Compact | Sizing | WS_VISIBLE, false), Compact);
}

TEST(Win32Frame, TheWindowIsItsUnitsMappedCornerAndSizeEach) {
  const struct {
    TRect Units;
    double Scale;
    TRect Device;
  } Cases[] = {
      {Bounds(449, 270, 381, 179), 1.5, Bounds(674, 405, 572, 269)},
      {Bounds(289, 180, 381, 179), 2.0, Bounds(578, 360, 762, 358)},
      {Bounds(1, 1, 381, 179), 1.5, Bounds(2, 2, 572, 269)},  // the size does not depend on the corner
      {Bounds(470, 130, 980, 820), 1.0, Bounds(470, 130, 980, 820)},
      {Bounds(-100, 0, 381, 179), 1.25, Bounds(-125, 0, 476, 224)},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(TWin32Window::DeviceBoundsOf(C.Units, C.Scale), C.Device);
    EXPECT_EQ(TWin32Window::UnitBoundsOf(C.Device, C.Scale), C.Units);
  }
}

TEST_F(Win32WindowTest, AWindowIsMadeWithItsTitleInItsPlace) {
  Form->SetBounds(100, 100, 381, 179);
  const TWin32Window Made(Form->Handle(),
                          backend::TWindowParams{WS_POPUP | WS_CLIPCHILDREN, 0, u"Torvane v1.1", Form->BoundsRect()});
  RECT R;
  GetWindowRect(Made.Native(), &R);
  EXPECT_EQ(win32::FromRect(R), Bounds(100, 100, 381, 179));
  wchar_t Title[32] = {};
  GetWindowTextW(Made.Native(), Title, 32);
  EXPECT_EQ(std::wstring(Title), L"Torvane v1.1");
  // What Windows reports as it makes the window is where the form is.
  EXPECT_EQ(Form->BoundsRect(), Bounds(100, 100, 381, 179));
}

TEST_F(Win32WindowTest, TheClientAreaIsTheWholeWindow) {
  Window->SetBounds(Bounds(100, 100, 381, 179));
  EXPECT_EQ(WindowRect(), Bounds(100, 100, 381, 179));
  EXPECT_EQ(ClientOnScreen(), WindowRect());
  // The frame's calculation itself, as Windows asks for it.
  NCCALCSIZE_PARAMS Params{};
  WINDOWPOS Position{};
  Params.rgrc[0] = RECT{10, 20, 391, 199};
  Params.lppos = &Position;
  EXPECT_EQ(SendMessageW(Wnd(), WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&Params)), 0);
  EXPECT_EQ(win32::FromRect(Params.rgrc[0]), Rect(10, 20, 391, 199));
}

TEST_F(Win32WindowTest, TheSizingBorderAndMaximiseBoxComeWhenTheFormOffersResizing) {
  Form->Hit = HTCAPTION;
  Window->SetBounds(Bounds(100, 100, 381, 179));
  EXPECT_EQ(Style() & Sizing, 0u);
  EXPECT_EQ(Style() & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
            static_cast<DWORD>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
  // The form is asked at its bottom-right corner, in units.
  EXPECT_EQ(Form->HitPoint, Point(480, 278));

  Form->Hit = HTBOTTOMRIGHT;
  Window->SetBounds(Bounds(100, 100, 980, 820));
  EXPECT_EQ(Style() & Sizing, Sizing);
  EXPECT_EQ(ClientOnScreen(), WindowRect()) << "the sizing border takes no room";
}

TEST_F(Win32WindowTest, MaximisedTheClientAreaIsTheWorkAreaOfItsMonitor) {
  Form->Hit = HTBOTTOMRIGHT;
  Window->SetBounds(Bounds(100, 100, 980, 820));
  Window->Show();
  Window->SetState(wsMaximized);
  ASSERT_TRUE(IsZoomed(Wnd()));
  MONITORINFO Monitor{};
  Monitor.cbSize = sizeof Monitor;
  GetMonitorInfoW(MonitorFromWindow(Wnd(), MONITOR_DEFAULTTONEAREST), &Monitor);
  EXPECT_EQ(ClientOnScreen(), win32::FromRect(Monitor.rcWork));
  EXPECT_EQ(Form->BoundsRect(), win32::FromRect(Monitor.rcWork)) << "the form hears of the work area";
  // Windows lets a maximised window overhang its monitor by the border; the
  // client area stays the work area.
  RECT Overhanging = Monitor.rcWork;
  InflateRect(&Overhanging, 8, 8);
  EXPECT_EQ(win32::FromRect(TWin32Window::ClientRectFor(Overhanging, true)), win32::FromRect(Monitor.rcWork));
  EXPECT_EQ(win32::FromRect(TWin32Window::ClientRectFor(Overhanging, false)), win32::FromRect(Overhanging));

  Window->SetState(wsNormal);
  EXPECT_FALSE(IsZoomed(Wnd()));
  EXPECT_EQ(WindowRect(), Bounds(100, 100, 980, 820));
}

TEST_F(Win32WindowTest, AtAnotherDpiTheFormKeepsItsUnitsAndTheWindowItsPixels) {
  Window->SetBounds(Bounds(100, 100, 381, 179));
  MoveToDpi(144);
  EXPECT_DOUBLE_EQ(Window->Scale(), 1.5);
  EXPECT_EQ(WindowRect(), Bounds(150, 150, 572, 269));
  EXPECT_EQ(Form->BoundsRect(), Bounds(100, 100, 381, 179));
  EXPECT_EQ(Window->ScreenRectOf(Rect(0, 0, 381, 179)), WindowRect());
  EXPECT_EQ(Window->ScreenRectOf(Rect(353, 0, 381, 31)), Rect(150 + 530, 150, 150 + 572, 150 + 47));

  // Bounds the class layer sets are mapped, and come back as it set them.
  Window->SetBounds(Bounds(11, 21, 381, 179));
  EXPECT_EQ(WindowRect(), Bounds(17, 32, 572, 269));
  EXPECT_EQ(Form->BoundsRect(), Bounds(11, 21, 381, 179));

  // At 200 % Windows is told the size the units take there.
  SIZE Size{0, 0};
  EXPECT_TRUE(SendMessageW(Wnd(), WM_GETDPISCALEDSIZE, 192, reinterpret_cast<LPARAM>(&Size)));
  EXPECT_EQ(Size.cx, 762);
  EXPECT_EQ(Size.cy, 358);
}

TEST_F(Win32WindowTest, PointsComeBackInTheUnitsOfThePixelsTheyHit) {
  Window->SetBounds(Bounds(100, 100, 381, 179));
  MoveToDpi(144);
  // At 1.5 unit 3 covers pixel 5, unit 4 pixels 6 and 7: a point comes
  // back as the unit its pixel lies in.
  const TRect Client = ClientOnScreen();
  SendMessageW(Wnd(), WM_NCHITTEST, 0, MAKELPARAM(Client.Left + 5, Client.Top + 7));
  EXPECT_EQ(Form->HitPoint, Point(100 + 3, 100 + 4));
  SendMessageW(Wnd(), WM_NCHITTEST, 0, MAKELPARAM(Client.Left + 571, Client.Top + 268));
  EXPECT_EQ(Form->HitPoint, Point(100 + 380, 100 + 178));
}

TEST_F(Win32WindowTest, ChildrenStandOnTheirMappedEdgesAndFollowAChangeOfDpi) {
  Window->SetBounds(Bounds(100, 100, 381, 179));
  WinHWND Child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 0, 0, Wnd(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(Child);
  win32::TChildPlacement Place(*Window, Child);
  int Heard = 0;
  Place.OnScaleChanged = [&] { ++Heard; };
  const auto Placed = [&] {
    RECT R;
    GetWindowRect(Child, &R);
    MapWindowPoints(nullptr, Wnd(), reinterpret_cast<POINT*>(&R), 2);
    return win32::FromRect(R);
  };
  Place.SetBounds(Rect(41, 79, 146, 99));
  EXPECT_EQ(Placed(), Rect(41, 79, 146, 99));
  MoveToDpi(144);
  EXPECT_EQ(Heard, 1);
  EXPECT_EQ(Placed(), draw::ToDevice(Rect(41, 79, 146, 99), 1.5));
  // A neighbour from the next unit on starts where this one ends.
  EXPECT_EQ(Placed().Right, draw::ToDevice(146, 1.5));
  EXPECT_EQ(Place.Bounds(), Rect(41, 79, 146, 99));
}

// The window's tooltip control, if it has made one.
WinHWND ToolTipsOf(WinHWND Owner) {
  struct TSearch {
    WinHWND Owner;
    WinHWND Found = nullptr;
  } Search{Owner};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](WinHWND Candidate, LPARAM Data) -> BOOL {
        auto& S = *reinterpret_cast<TSearch*>(Data);
        wchar_t Class[64] = {};
        GetClassNameW(Candidate, Class, 64);
        if (GetWindow(Candidate, GW_OWNER) != S.Owner || lstrcmpiW(Class, TOOLTIPS_CLASSW) != 0) return TRUE;
        S.Found = Candidate;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&Search));
  return Search.Found;
}

// The file of the library whose class Window is of.
std::wstring ClassLibraryOf(WinHWND Window) {
  HMODULE Module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<const wchar_t*>(GetClassLongPtrW(Window, GCLP_WNDPROC)), &Module);
  wchar_t Path[MAX_PATH] = {};
  GetModuleFileNameW(Module, Path, MAX_PATH);
  std::wstring Lower = Path;
  CharLowerW(Lower.data());
  return Lower;
}

// The hint the tooltip control shows for Child, empty when it has none.
std::wstring HintOf(WinHWND Tips, WinHWND Owner, WinHWND Child) {
  wchar_t Text[128] = {};
  TTTOOLINFOW Tool{};
  Tool.cbSize = sizeof Tool;
  Tool.hwnd = Owner;
  Tool.uId = reinterpret_cast<UINT_PTR>(Child);
  Tool.lpszText = Text;
  SendMessageW(Tips, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&Tool));
  return Text;
}

TEST_F(Win32WindowTest, HintsGetTheirTooltipsWhenThePointerFirstComesOverTheWindow) {
  Window->SetBounds(Bounds(100, 100, 381, 179));
  const auto MakeChild = [&] {
    return CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 0, 0, Wnd(), nullptr, nullptr, nullptr);
  };
  win32::TChildPlacement Keyword(*Window, MakeChild());
  win32::TChildPlacement Seller(*Window, MakeChild());
  Keyword.SetToolTip(u"输入关键词");
  Seller.SetToolTip(u"输入旺旺或商品链接");
  Seller.SetToolTip(u"");
  ShowWindow(Wnd(), SW_SHOWNA);
  UpdateWindow(Wnd());
  MSG Message;
  while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&Message);
  EXPECT_EQ(ToolTipsOf(Wnd()), nullptr) << "no tooltip control before the pointer comes";

  // As Windows asks the window when the pointer comes over one of its
  // children.
  SendMessageW(Wnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Keyword.Native()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  const WinHWND Tips = ToolTipsOf(Wnd());
  ASSERT_NE(Tips, nullptr);
  // The common controls of version 6, from their side-by-side assembly, not
  // the system folder's default ones.
  EXPECT_NE(ClassLibraryOf(Tips).find(L"\\winsxs\\"), std::wstring::npos) << ClassLibraryOf(Tips);
  EXPECT_EQ(SendMessageW(Tips, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_EQ(HintOf(Tips, Wnd(), Keyword.Native()), L"输入关键词");
  EXPECT_EQ(HintOf(Tips, Wnd(), Seller.Native()), L"");

  // From then on a hint goes to the control at once.
  Seller.SetToolTip(u"输入旺旺或商品链接");
  EXPECT_EQ(HintOf(Tips, Wnd(), Seller.Native()), L"输入旺旺或商品链接");
}

}  // namespace
