#include "platform/win32/webview.h"

#include <vector>

#include "platform/gdi/comref.h"
#include "platform/gdi/context.h"
#include "platform/win32/browser_site.h"
#include "platform/win32/webpage.h"
#include "platform/win32/window.h"

namespace win32 {

namespace {

const wchar_t* PageClass() {
  static const wchar_t* Name = [] {
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.lpfnWndProc = DefWindowProcW;
    Class.hInstance = Instance();
    Class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    Class.lpszClassName = L"TorvanePage";
    RegisterClassExW(&Class);
    return L"TorvanePage";
  }();
  return Name;
}

WinHWND NewPageWindow(TWin32Window& Parent) {
  WinHWND Wnd = CreateWindowExW(0, PageClass(), L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0,
                                Parent.Native(), nullptr, Instance(), nullptr);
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
}

TWin32WebView::~TWin32WebView() {
  std::erase(PageViews(), this);
  FPage.reset();
  FSite.reset();
  SetWindowLongPtrW(FWnd, GWLP_USERDATA, 0);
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
  FPage = std::make_unique<TWin32WebPage>(*FSite, backend::Current());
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
    const draw::TContextHolder Surface(draw::CreateSurfaceContext(Width, Height));
    draw::FillRect(Surface.get(), Rect(0, 0, Width, Height), FColor);
    if (!FNotice.empty()) {
      TFontData Font;
      Font.Name = u"宋体";
      Font.Height = -12;
      Font.Charset = GB2312_CHARSET;
      Font.Color = clWindowText;
      draw::DrawTextRect(Surface.get(), Rect(16, 16, Width - 16, Height - 16), Font, FNotice, DT_LEFT | DT_NOPREFIX);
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

}  // namespace win32
