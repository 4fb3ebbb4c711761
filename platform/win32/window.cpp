#include "platform/win32/window.h"

#include <algorithm>
#include <map>

#include "platform/drawing/pixels.h"
#include "platform/gdi/context.h"
#include "platform/gdi/wine.h"

namespace win32 {

namespace {

// One window class per class style, since Windows keeps the style with the
// class: a form that asks for CS_DBLCLKS gets double clicks, one that does
// not gets two single ones.
const wchar_t* ClassFor(UINT ClassStyle, WNDPROC Procedure) {
  static std::map<UINT, std::wstring> Registered;
  auto It = Registered.find(ClassStyle);
  if (It != Registered.end()) return It->second.c_str();
  std::wstring Name = L"TorvaneForm" + std::to_wstring(ClassStyle);
  WNDCLASSEXW Class{};
  Class.cbSize = sizeof Class;
  Class.style = ClassStyle;
  Class.lpfnWndProc = Procedure;
  Class.hInstance = Instance();
  // The program's icon resource (see app/), when the program has one.
  Class.hIcon = LoadIconW(Instance(), MAKEINTRESOURCEW(1));
  Class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  Class.lpszClassName = Name.c_str();
  if (!RegisterClassExW(&Class)) throw Exception(u"Cannot register the window class");
  return Registered.emplace(ClassStyle, std::move(Name)).first->second.c_str();
}

const wchar_t* CursorName(TCursor Cursor) {
  switch (Cursor) {
    case crCross: return IDC_CROSS;
    case crIBeam: return IDC_IBEAM;
    case crSizeNESW: return IDC_SIZENESW;
    case crSizeNS: return IDC_SIZENS;
    case crSizeNWSE: return IDC_SIZENWSE;
    case crSizeWE: return IDC_SIZEWE;
    case crHandPoint: return IDC_HAND;
    default: return IDC_ARROW;
  }
}

// An icon from premultiplied pixels; icons take straight alpha.
HICON IconOf(const TPixelBuffer& Image) {
  BITMAPV5HEADER Header{};
  Header.bV5Size = sizeof Header;
  Header.bV5Width = Image.Width;
  Header.bV5Height = -Image.Height;
  Header.bV5Planes = 1;
  Header.bV5BitCount = 32;
  Header.bV5Compression = BI_BITFIELDS;
  Header.bV5RedMask = 0x00FF0000;
  Header.bV5GreenMask = 0x0000FF00;
  Header.bV5BlueMask = 0x000000FF;
  Header.bV5AlphaMask = 0xFF000000;
  void* Bits = nullptr;
  WinHDC Screen = GetDC(nullptr);
  HBITMAP Color = CreateDIBSection(Screen, reinterpret_cast<BITMAPINFO*>(&Header), DIB_RGB_COLORS, &Bits, nullptr, 0);
  ReleaseDC(nullptr, Screen);
  if (!Color) return nullptr;
  auto* Out = static_cast<std::uint32_t*>(Bits);
  for (size_t I = 0; I < Image.Pixels.size(); ++I) Out[I] = draw::Unpremultiply(Image.Pixels[I]);
  HBITMAP Mask = CreateBitmap(Image.Width, Image.Height, 1, 1, nullptr);
  ICONINFO Info{TRUE, 0, 0, Mask, Color};
  HICON Icon = CreateIconIndirect(&Info);
  DeleteObject(Mask);
  DeleteObject(Color);
  return Icon;
}

// The icon of Icons whose side is nearest to Side, preferring larger ones.
const TPixelBuffer* Nearest(const std::vector<TPixelBuffer>& Icons, int Side) {
  const TPixelBuffer* Best = nullptr;
  auto Distance = [Side](const TPixelBuffer& I) { return I.Width >= Side ? I.Width - Side : 2 * (Side - I.Width); };
  for (const TPixelBuffer& Icon : Icons)
    if (Icon.Width > 0 && Icon.Height > 0 && (!Best || Distance(Icon) < Distance(*Best))) Best = &Icon;
  return Best;
}

constexpr WPARAM HeldButtons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

}  // namespace

TWin32Window& WindowOf(backend::NativeWindow& Parent) { return dynamic_cast<TWin32Window&>(Parent); }

TWin32Window::TWin32Window(HWND Handle, const backend::TWindowParams& Params) : FHandle(Handle) {
  // The backend's windows have no decorations (see backend.h), so every form
  // is a popup whatever border it names; the window menu and the minimise
  // box give it the task bar's minimise and restore, and Alt+Space.
  const DWORD Style = (Params.Style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
  FWnd = CreateWindowExW(0, ClassFor(Params.ClassStyle, &Procedure), L"", Style, 0, 0, 0, 0, nullptr, nullptr,
                         Instance(), this);
  if (!FWnd) throw Exception(u"Cannot create a window");
}

TWin32Window::~TWin32Window() {
  SetWindowLongPtrW(FWnd, GWLP_USERDATA, 0);
  if (FAccessible) FAccessible->Disconnect();
  if (FTips) DestroyWindow(FTips);
  DestroyWindow(FWnd);
  FreeIcons();
}

void TWin32Window::SetTitle(const String& Title) { SetWindowTextW(FWnd, Wide(Title)); }

void TWin32Window::FreeIcons() {
  for (HICON Icon : FIcons) DestroyIcon(Icon);
  FIcons.clear();
}

void TWin32Window::SetIcons(const std::vector<TPixelBuffer>& Icons) {
  std::vector<HICON> Old;
  std::swap(Old, FIcons);
  const TPixelBuffer* Big = Nearest(Icons, GetSystemMetrics(SM_CXICON));
  const TPixelBuffer* Small = Nearest(Icons, GetSystemMetrics(SM_CXSMICON));
  HICON BigIcon = Big ? IconOf(*Big) : nullptr;
  HICON SmallIcon = Small ? IconOf(*Small) : nullptr;
  SendMessageW(FWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(BigIcon));
  SendMessageW(FWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(SmallIcon));
  for (HICON Icon : {BigIcon, SmallIcon})
    if (Icon) FIcons.push_back(Icon);
  for (HICON Icon : Old) DestroyIcon(Icon);
}

void TWin32Window::SetBounds(const TRect& ScreenBounds) {
  const int Width = std::max(1, ScreenBounds.Width());
  const int Height = std::max(1, ScreenBounds.Height());
  if (IsZoomed(FWnd) || IsIconic(FWnd)) {
    // Not where the window is now but where a restore will put it; the
    // placement counts from the work area's corner.
    WINDOWPLACEMENT Placement{};
    Placement.length = sizeof Placement;
    GetWindowPlacement(FWnd, &Placement);
    MONITORINFO Monitor{};
    Monitor.cbSize = sizeof Monitor;
    GetMonitorInfoW(MonitorFromWindow(FWnd, MONITOR_DEFAULTTOPRIMARY), &Monitor);
    const int DX = Monitor.rcWork.left - Monitor.rcMonitor.left;
    const int DY = Monitor.rcWork.top - Monitor.rcMonitor.top;
    Placement.rcNormalPosition = RECT{ScreenBounds.Left - DX, ScreenBounds.Top - DY, ScreenBounds.Left - DX + Width,
                                      ScreenBounds.Top - DY + Height};
    SetWindowPlacement(FWnd, &Placement);
    return;
  }
  SetWindowPos(FWnd, nullptr, ScreenBounds.Left, ScreenBounds.Top, Width, Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Window::SetBackgroundColor(TColor Color) {
  FColor = Color;
  InvalidateRect(FWnd, nullptr, FALSE);
}

void TWin32Window::Show() { ShowWindow(FWnd, IsWindowVisible(FWnd) ? SW_SHOWNA : SW_SHOW); }

void TWin32Window::Hide() { ShowWindow(FWnd, SW_HIDE); }

void TWin32Window::SetState(TWindowState State) {
  switch (State) {
    case wsMinimized: ShowWindow(FWnd, SW_MINIMIZE); break;
    case wsMaximized: ShowWindow(FWnd, SW_MAXIMIZE); break;
    case wsNormal:
      if (IsIconic(FWnd)) {
        // A window minimised from maximised would come back maximised.
        WINDOWPLACEMENT Placement{};
        Placement.length = sizeof Placement;
        GetWindowPlacement(FWnd, &Placement);
        Placement.flags &= ~WPF_RESTORETOMAXIMIZED;
        Placement.showCmd = SW_SHOWNORMAL;
        SetWindowPlacement(FWnd, &Placement);
      } else {
        ShowWindow(FWnd, SW_RESTORE);
      }
      break;
  }
}

void TWin32Window::Invalidate(const TRect& Area) {
  if (Area.IsEmpty()) return;
  const RECT R = ToRect(Area);
  InvalidateRect(FWnd, &R, FALSE);
}

void TWin32Window::BeginMoveDrag(int, TPoint Screen, std::uint32_t) {
  ReleaseCapture();
  SendMessageW(FWnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(Screen.X, Screen.Y));
}

void TWin32Window::BeginResizeDrag(int HitCode, int, TPoint Screen, std::uint32_t) {
  if (HitCode < HTLEFT || HitCode > HTBOTTOMRIGHT) return;
  ReleaseCapture();
  SendMessageW(FWnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(HitCode), MAKELPARAM(Screen.X, Screen.Y));
}

void TWin32Window::SetCursor(TCursor Cursor) {
  FCursor = Cursor;
  POINT P;
  if (!GetCursorPos(&P) || WindowFromPoint(P) != FWnd) return;
  ::SetCursor(Cursor == crNone ? nullptr : LoadCursorW(nullptr, CursorName(Cursor)));
}

WinHWND TWin32Window::ToolTips() {
  if (FTips) return FTips;
  FTips =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, FWnd, nullptr, Instance(), nullptr);
  return FTips;
}

void TWin32Window::SetChildToolTip(WinHWND Child, const String& Text) {
  WinHWND Tips = ToolTips();
  if (!Tips) return;
  TTTOOLINFOW Tool{};
  Tool.cbSize = sizeof Tool;
  Tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  Tool.hwnd = FWnd;
  Tool.uId = reinterpret_cast<UINT_PTR>(Child);
  SendMessageW(Tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&Tool));
  if (Text.empty()) return;
  String Copy = Text;
  Tool.lpszText = reinterpret_cast<wchar_t*>(Copy.data());
  SendMessageW(Tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&Tool));
}

TRect TWin32Window::ScreenRectOf(const TRect& Client) const {
  POINT Origin{0, 0};
  ClientToScreen(FWnd, &Origin);
  return OffsetRect(Client, Origin.x, Origin.y);
}

void TWin32Window::SetToolTip(const String& Text) {
  if (Text == FTipText) return;
  FTipText = Text;
  // The form's own tool is the whole window; the class layer says which
  // control's hint it shows as the pointer moves, so the tip is taken down
  // and set up again for every change.
  SetChildToolTip(FWnd, Text);
}

void TWin32Window::Activate() {
  if (IsIconic(FWnd)) return;
  SetForegroundWindow(FWnd);
  SetActiveWindow(FWnd);
}

bool TWin32Window::IsActive() const { return GetForegroundWindow() == FWnd; }

LRESULT CALLBACK TWin32Window::Procedure(WinHWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_NCCREATE) {
    auto* Create = reinterpret_cast<CREATESTRUCTW*>(LParam);
    auto* Self = static_cast<TWin32Window*>(Create->lpCreateParams);
    Self->FWnd = Wnd;
    SetWindowLongPtrW(Wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Self));
  }
  auto* Self = reinterpret_cast<TWin32Window*>(GetWindowLongPtrW(Wnd, GWLP_USERDATA));
  if (!Self) return DefWindowProcW(Wnd, Msg, WParam, LParam);
  LRESULT Result = 0;
  bool Handled = false;
  backend::RunCallback("window message", [&] {
    Result = Self->Handle(Msg, WParam, LParam);
    Handled = true;
  });
  return Handled ? Result : DefWindowProcW(Wnd, Msg, WParam, LParam);
}

// A placement that moves and sizes the window brings both WM_MOVE and
// WM_SIZE; the class layer hears of it once.
void TWin32Window::ReportPlacement() {
  if (IsIconic(FWnd)) return;
  RECT R;
  GetWindowRect(FWnd, &R);
  const TRect Bounds = FromRect(R);
  if (Bounds == FReportedBounds) return;
  FReportedBounds = Bounds;
  inbound::Configure(FHandle, Bounds);
}

void TWin32Window::ReportState(WPARAM SizeKind) {
  const TWindowState State = SizeKind == SIZE_MINIMIZED   ? wsMinimized
                             : SizeKind == SIZE_MAXIMIZED ? wsMaximized
                                                          : wsNormal;
  if (StateChanged(State)) inbound::WindowState(FHandle, State);
}

// A popup maximises over the whole monitor, task bar included; a form
// maximises over the work area, as a captioned window does.
void TWin32Window::KeepWorkArea(MINMAXINFO& Info) const {
  MONITORINFO Monitor{};
  Monitor.cbSize = sizeof Monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(FWnd, MONITOR_DEFAULTTONEAREST), &Monitor)) return;
  Info.ptMaxPosition = POINT{Monitor.rcWork.left - Monitor.rcMonitor.left, Monitor.rcWork.top - Monitor.rcMonitor.top};
  Info.ptMaxSize = POINT{Monitor.rcWork.right - Monitor.rcWork.left, Monitor.rcWork.bottom - Monitor.rcWork.top};
}

void TWin32Window::Paint() {
  PAINTSTRUCT Paint;
  WinHDC Target = BeginPaint(FWnd, &Paint);
  RECT Client;
  GetClientRect(FWnd, &Client);
  const int Width = Client.right - Client.left;
  const int Height = Client.bottom - Client.top;
  if (!FSurface || FSurface->Width != Width || FSurface->Height != Height) {
    FSurface.reset();
    FSurface.reset(draw::CreateSurfaceContext(Width, Height));
  }
  const TRect Damage = IntersectRect(FromRect(Paint.rcPaint), Rect(0, 0, Width, Height));
  if (!Damage.IsEmpty()) {
    draw::PushClip(FSurface.get(), Damage, Point(0, 0));
    draw::FillRect(FSurface.get(), Damage, FColor);
    inbound::Expose(FHandle, FSurface.get(), Damage);
    draw::PopClip(FSurface.get());
    draw::CopyToWindow(FSurface.get(), Target, Damage);
  }
  EndPaint(FWnd, &Paint);
}

LRESULT TWin32Window::Handle(UINT Msg, WPARAM WParam, LPARAM LParam) {
  switch (Msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_NCHITTEST: {
      const LRESULT Native = DefWindowProcW(FWnd, Msg, WParam, LParam);
      if (Native != HTCLIENT) return Native;
      return inbound::HitTest(FHandle, PointOf(LParam));
    }
    case WM_SETCURSOR:
      if (reinterpret_cast<WinHWND>(WParam) == FWnd && LOWORD(LParam) == HTCLIENT) {
        ::SetCursor(FCursor == crNone ? nullptr : LoadCursorW(nullptr, CursorName(FCursor)));
        return TRUE;
      }
      return DefWindowProcW(FWnd, Msg, WParam, LParam);
    case WM_MOUSEMOVE:
      if (FPointer.Entered(FWnd)) SendMouse(FWnd, FHandle, inbound::MouseAction::Enter, mbLeft, LParam);
      SendMouse(FWnd, FHandle, inbound::MouseAction::Move, mbLeft, LParam);
      return 0;
    case WM_MOUSELEAVE:
      FPointer.Left();
      SendMouseLeave(FWnd, FHandle);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      // Held, the mouse stays with the window, so the release arrives too.
      SetCapture(FWnd);
      SendButton(FWnd, FHandle, Msg, LParam);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if ((WParam & HeldButtons) == 0 && GetCapture() == FWnd) ReleaseCapture();
      SendButton(FWnd, FHandle, Msg, LParam);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (SendKeyDown(FHandle, WParam, TakeTypedChars(FWnd, Msg)).KeyConsumed) return 0;
      return DefWindowProcW(FWnd, Msg, WParam, LParam);
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (SendKeyUp(FHandle, WParam)) return 0;
      return DefWindowProcW(FWnd, Msg, WParam, LParam);
    case WM_CHAR:
      // A character without its key (see TakeTypedChars): there is no
      // text here for it to go into, and no key for the handlers.
      return 0;
    case WM_SYSCOMMAND:
      switch (WParam & 0xFFF0) {
        case SC_MINIMIZE:
        case SC_MAXIMIZE:
        case SC_RESTORE:
          inbound::SystemCommand(FHandle, static_cast<Cardinal>(WParam));
          if ((WParam & 0xFFF0) == SC_MINIMIZE && !IsIconic(FWnd) && UnderWine())
            // Wine's window manager has minimised the X window before
            // asking; the window goes through the minimise it refused, so
            // that the form puts it back as it does on Linux. Windows asks
            // first, and there a refusal changes nothing.
            ShowWindow(FWnd, SW_SHOWMINNOACTIVE);
          return 0;
        case SC_CLOSE: inbound::CloseRequest(FHandle); return 0;
        default: return DefWindowProcW(FWnd, Msg, WParam, LParam);
      }
    case WM_CLOSE: inbound::CloseRequest(FHandle); return 0;
    case WM_GETMINMAXINFO: KeepWorkArea(*reinterpret_cast<MINMAXINFO*>(LParam)); return 0;
    case WM_MOVE: ReportPlacement(); return 0;
    case WM_SIZE:
      ReportPlacement();
      ReportState(WParam);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(WParam) == WA_INACTIVE) {
        WinHWND Focus = GetFocus();
        FLastFocus = Focus && IsChild(FWnd, Focus) ? Focus : nullptr;
        inbound::WindowActive(FHandle, false);
        return 0;
      }
      inbound::WindowActive(FHandle, true);
      // A form is no dialog, so Windows would give the focus to the window
      // itself; the control that had it gets it back.
      if (FLastFocus && IsWindow(FLastFocus) && IsChild(FWnd, FLastFocus))
        SetFocus(FLastFocus);
      else if (!HIWORD(WParam))
        return DefWindowProcW(FWnd, Msg, WParam, LParam);
      return 0;
    case WM_SETFOCUS:
      if (FLastFocus && IsWindow(FLastFocus) && IsChild(FWnd, FLastFocus)) SetFocus(FLastFocus);
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      // A child that does not answer (zero) gets the system's colours.
      if (LParam)
        if (const LRESULT Brush =
                SendMessageW(reinterpret_cast<WinHWND>(LParam), ReflectedMessage + Msg, WParam, LParam))
          return Brush;
      return DefWindowProcW(FWnd, Msg, WParam, LParam);
    case WM_COMMAND:
      if (LParam) SendMessageW(reinterpret_cast<WinHWND>(LParam), ReflectedMessage + Msg, WParam, LParam);
      return 0;
    case WM_GETOBJECT:
      if (AsksForClient(LParam)) {
        if (!FAccessible)
          FAccessible =
              TFormAccessible::Create(FHandle, FWnd, [this](const TRect& Client) { return ScreenRectOf(Client); });
        if (const LRESULT Answer = FAccessible->Answer(WParam)) return Answer;
      }
      return DefWindowProcW(FWnd, Msg, WParam, LParam);
    default: return DefWindowProcW(FWnd, Msg, WParam, LParam);
  }
}

}  // namespace win32
