#include "platform/win32/webview.h"

#include <vector>

#include "platform/drawing/scale.h"
#include "platform/gdi/comref.h"
#include "platform/gdi/context.h"
#include "platform/win32/browser_site.h"
#include "platform/win32/webpage.h"
#include "platform/win32/window.h"

namespace win32 {

namespace {

// A child window of Parent's, of a class of this file's own that is
// registered on first use with the default procedure: its owner gives the
// window its procedure once it holds the window.
WinHWND NewChildWindow(const wchar_t* ClassName, WinHWND Parent, DWORD Style) {
  WNDCLASSEXW Class{};
  Class.cbSize = sizeof Class;
  if (!GetClassInfoExW(Instance(), ClassName, &Class)) {
    Class = WNDCLASSEXW{};
    Class.cbSize = sizeof Class;
    Class.lpfnWndProc = DefWindowProcW;
    Class.hInstance = Instance();
    Class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    Class.lpszClassName = ClassName;
    RegisterClassExW(&Class);
  }
  return CreateWindowExW(0, ClassName, L"", WS_CHILD | Style, 0, 0, 0, 0, Parent, nullptr, Instance(), nullptr);
}

WinHWND NewPageWindow(TWin32Window& Parent) {
  WinHWND Wnd = NewChildWindow(L"TorvanePage", Parent.Native(), WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  if (!Wnd) throw Exception(u"Cannot create the page window");
  return Wnd;
}

// The views with a page, for the message loop's keys.
std::vector<TWin32WebView*>& PageViews() {
  static std::vector<TWin32WebView*> Live;
  return Live;
}

}  // namespace

bool TWin32WebView::TranslatePageMessage(MSG& Message) {
  const bool Key = Message.message >= WM_KEYFIRST && Message.message <= WM_KEYLAST;
  if (!Key && Message.message != WM_MOUSEWHEEL) return false;
  for (TWin32WebView* View : PageViews()) {
    if (!IsChild(View->FWnd, Message.hwnd)) continue;
    if (View->FPage->Command(Message) || View->FSite->TranslateKey(Message)) return true;
  }
  return false;
}

bool TWin32WebView::PagesCanShow() {
  // The HTML document class (mshtml); mingw-w64's uuid library lacks it.
  static constexpr CLSID HtmlDocument = {0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};
  static const bool Can = [] {
    if (!StartOle()) return false;
    TComRef<IUnknown> Document;
    return SUCCEEDED(CoCreateInstance(HtmlDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                      reinterpret_cast<void**>(Document.Receive())));
  }();
  return Can;
}

TWin32WebView::TWin32WebView(TWin32Window& Parent, HWND Handle)
    : FHandle(Handle), FWnd(NewPageWindow(Parent)), FPlace(Parent, FWnd), FColor(Parent.BackgroundColor()) {
  SetWindowLongPtrW(FWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(FWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
  FPlace.OnScaleChanged = [this] { PlaceLine(); };
}

TWin32WebView::~TWin32WebView() {
  std::erase(PageViews(), this);
  FPage.reset();
  FSite.reset();
  SetWindowLongPtrW(FWnd, GWLP_USERDATA, 0);
  if (FLineWnd) DestroyWindow(FLineWnd);
}

void TWin32WebView::SetBounds(const TRect& ParentBounds) {
  FPlace.SetBounds(ParentBounds);
  FBounds = ParentBounds;
  PlaceLine();
}

void TWin32WebView::SetVisible(bool Visible) {
  FPlace.SetVisible(Visible);
  FVisible = Visible;
  PlaceLine();
}

void TWin32WebView::BringToFront() {
  FPlace.BringToFront();
  PlaceLine();
}

void TWin32WebView::SetLoadLine(const TRect& Line, TColor Color) {
  FLine = Line;
  FLineColor = Color;
  PlaceLine();
  if (FLineWnd) InvalidateRect(FLineWnd, nullptr, FALSE);
}

void TWin32WebView::PlaceLine() {
  if (FLine.IsEmpty() || !FVisible) {
    if (FLineWnd) ShowWindow(FLineWnd, SW_HIDE);
    return;
  }
  if (!FLineWnd) {
    FLineWnd = NewChildWindow(L"TorvaneLoadLine", GetParent(FWnd), WS_CLIPSIBLINGS);
    if (!FLineWnd) return;
    SetWindowLongPtrW(FLineWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(FLineWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LineProcedure));
  }
  // In the form's units, mapped by edges as the view itself is, so that the
  // line meets the view's top edge at every scale.
  const TRect Device = draw::ToDevice(OffsetRect(FLine, FBounds.Left, FBounds.Top), FPlace.Parent().Scale());
  // No window to go after: the top of the stack, above the view's.
  SetWindowPos(FLineWnd, nullptr, Device.Left, Device.Top, Device.Width(), Device.Height(),
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TWin32WebView::Focus() {
  if (FSite)
    FSite->Focus();
  else
    SetFocus(FWnd);
}

void TWin32WebView::SetBackgroundColor(TColor Color) {
  FColor = Color;
  if (FSite) FSite->SetBackground(Color);
  InvalidateRect(FWnd, nullptr, FALSE);
}

void TWin32WebView::LoadUri(const String& Uri) {
  if (PagesCanShow() && (FPage || OpenPage())) {
    SetNotice(String());
    FPage->Navigate(Uri);
    return;
  }
  // Nothing here can show the page: the default browser shows it instead,
  // and this view says where it went.
  if (backend::Current().OpenUri(Uri))
    SetNotice(u"此处无法显示网页，已在默认浏览器中打开：\n" + Uri);
  else
    SetNotice(u"此处无法显示网页，也无法打开默认浏览器。网址：\n" + Uri);
}

void TWin32WebView::SetAccessibleName(const String& Name) {
  FAccessibleName = Name;
  FPlace.SetAccessibleName(Name.empty() ? FNotice : Name);
}

// Unless the class layer names the view, a screen reader reads the notice
// as its name.
void TWin32WebView::SetNotice(const String& Notice) {
  FNotice = Notice;
  SetAccessibleName(FAccessibleName);
  InvalidateRect(FWnd, nullptr, FALSE);
}

bool TWin32WebView::OpenPage() {
  auto Site = std::make_unique<TBrowserSite>(FWnd, FColor);
  if (!Site->Open()) return false;
  FSite = std::move(Site);
  FPage = std::make_unique<TWin32WebPage>(*FSite, FHandle, backend::Current());
  PageViews().push_back(this);
  return true;
}

void TWin32WebView::PaintNotice() {
  PAINTSTRUCT Paint;
  WinHDC Target = BeginPaint(FWnd, &Paint);
  RECT Client;
  GetClientRect(FWnd, &Client);
  const int Width = Client.right;
  const int Height = Client.bottom;
  if (Width > 0 && Height > 0) {
    // In units, with the pixels of the form's own surface.
    const TRect& Units = FPlace.Bounds();
    const draw::TContextHolder Surface(
        draw::CreateSurfaceContext(Width, Height, FPlace.Parent().Scale(), Point(Units.Left, Units.Top)));
    draw::FillRect(Surface.get(), Rect(0, 0, Units.Width(), Units.Height()), FColor);
    if (!FNotice.empty()) {
      TFontData Font;
      Font.Name = u"宋体";
      Font.Height = -12;
      Font.Charset = GB2312_CHARSET;
      Font.Color = clWindowText;
      draw::DrawTextRect(Surface.get(), Rect(16, 16, Units.Width() - 16, Units.Height() - 16), Font, FNotice,
                         DT_LEFT | DT_NOPREFIX);
    }
    draw::CopyToWindow(Surface.get(), Target, Rect(0, 0, Width, Height));
  }
  EndPaint(FWnd, &Paint);
}

LRESULT CALLBACK TWin32WebView::Procedure(WinHWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto* Self = reinterpret_cast<TWin32WebView*>(GetWindowLongPtrW(Wnd, GWLP_USERDATA));
  if (!Self) return DefWindowProcW(Wnd, Msg, WParam, LParam);
  LRESULT Result = 0;
  bool Handled = false;
  backend::RunCallback("page window message", [&] {
    switch (Msg) {
      case WM_ERASEBKGND:
        Result = 1;
        Handled = true;
        return;
      case WM_PAINT:
        Self->PaintNotice();
        Handled = true;
        return;
      case WM_SIZE:
        if (Self->FSite) Self->FSite->Resize();
        return;
      case WM_SETFOCUS: inbound::Focus(Self->FHandle, true); return;
      case WM_GETOBJECT:
        Result = Self->FPlace.AnswerObjectRequest(WParam, LParam);
        Handled = Result != 0;
        return;
      default: return;
    }
  });
  return Handled ? Result : DefWindowProcW(Wnd, Msg, WParam, LParam);
}

LRESULT CALLBACK TWin32WebView::LineProcedure(WinHWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto* Self = reinterpret_cast<TWin32WebView*>(GetWindowLongPtrW(Wnd, GWLP_USERDATA));
  if (!Self) return DefWindowProcW(Wnd, Msg, WParam, LParam);
  switch (Msg) {
    case WM_NCHITTEST:
      // Clicks go to the window beneath: the page.
      return HTTRANSPARENT;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT Paint;
      WinHDC Target = BeginPaint(Wnd, &Paint);
      // A plain colour is a COLORREF already: red in the lowest byte.
      HBRUSH Brush = CreateSolidBrush(static_cast<COLORREF>(Self->FLineColor));
      FillRect(Target, &Paint.rcPaint, Brush);
      DeleteObject(Brush);
      EndPaint(Wnd, &Paint);
      return 0;
    }
    default: return DefWindowProcW(Wnd, Msg, WParam, LParam);
  }
}

}  // namespace win32
