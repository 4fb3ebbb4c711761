#include "platform/win32/window.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/drawing/pixels.h"
#include "platform/gdi/context.h"
#include "platform/gdi/wine.h"
#include "platform/win32/common_controls.h"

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
  // No class icon: a form hands its window the icons it is given
  // (WM_SETICON), and the program's forms give theirs once the first frame
  // is up. A class icon would be loaded, and handed by Wine to the window
  // manager, as the window is made (about 4 ms under Wine).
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

// The frame styles the window takes from the form's state; the others are
// the form's own.
constexpr DWORD FrameStyles = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME | WS_MAXIMIZEBOX;

bool IsSizingCode(LRESULT Code) { return Code >= HTLEFT && Code <= HTBOTTOMRIGHT; }

}  // namespace

DWORD TWin32Window::FrameStyle(DWORD Style, bool Sizeable) {
  // Every form has the caption, the window menu and the minimise box, which
  // give it the task bar's minimise and restore, its animations and
  // Alt+Space, whatever border it names; the sizing border and the maximise
  // box, which give it Snap and the maximise to the work area, only while
  // the form offers resizing, so that a window that cannot be resized cannot
  // be snapped or maximised either.
  Style = (Style & ~(FrameStyles | WS_VISIBLE | WS_CHILD)) | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  return Sizeable ? Style | WS_THICKFRAME | WS_MAXIMIZEBOX : Style;
}

RECT TWin32Window::ClientRectFor(const RECT& Window, bool Maximized) {
  if (!Maximized) return Window;
  // Windows lets a maximised window with a sizing border overhang its
  // monitor by the border's width; the client area is the work area, so
  // that the form's edges are on the screen and the task bar stays free.
  MONITORINFO Monitor{};
  Monitor.cbSize = sizeof Monitor;
  if (!GetMonitorInfoW(MonitorFromRect(&Window, MONITOR_DEFAULTTONEAREST), &Monitor)) return Window;
  RECT Client;
  if (!IntersectRect(&Client, &Window, &Monitor.rcWork)) return Window;
  return Client;
}

TRect TWin32Window::DeviceBoundsOf(const TRect& Units, double Scale) {
  return Bounds(draw::ToDevice(Units.Left, Scale), draw::ToDevice(Units.Top, Scale),
                draw::ToDevice(Units.Width(), Scale), draw::ToDevice(Units.Height(), Scale));
}

TRect TWin32Window::UnitBoundsOf(const TRect& Device, double Scale) {
  return Bounds(draw::ToUnits(Device.Left, Scale), draw::ToUnits(Device.Top, Scale),
                draw::ToUnits(Device.Width(), Scale), draw::ToUnits(Device.Height(), Scale));
}

TWin32Window& WindowOf(backend::NativeWindow& Parent) { return dynamic_cast<TWin32Window&>(Parent); }

UINT TWin32Window::PrimaryDpi() {
  UINT X = 96, Y = 96;
  const HMONITOR Primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  if (FAILED(GetDpiForMonitor(Primary, MDT_EFFECTIVE_DPI, &X, &Y)) || X == 0) return 96;
  return X;
}

// The window is made with its title and in its place, at the DPI of the
// primary monitor, where forms are made and centred: it has its pixels from
// the start, and the placement Windows reports as it makes the window is
// the form's own. One that comes up on a monitor of another DPI takes the
// pixels of its units there.
TWin32Window::TWin32Window(HWND Handle, const backend::TWindowParams& Params) : FHandle(Handle), FDpi(PrimaryDpi()) {
  const TRect& Units = Params.Bounds;
  FTitle = Params.Title;
  FBounds = Units;
  FBoundsDevice = WindowPixelsOf(Units);
  FWnd = CreateWindowExW(0, ClassFor(Params.ClassStyle, &Procedure), Wide(Params.Title),
                         FrameStyle(Params.Style, false), FBoundsDevice.Left, FBoundsDevice.Top, FBoundsDevice.Width(),
                         FBoundsDevice.Height(), nullptr, nullptr, Instance(), this);
  if (!FWnd) throw Exception(u"Cannot create a window");
  if (const UINT Dpi = GetDpiForWindow(FWnd); Dpi != FDpi) {
    FDpi = Dpi;
    FBoundsDevice = TRect{};
    SetBounds(Units);
  }
}

TRect TWin32Window::ScreenRectOf(const TRect& Client) const {
  POINT Origin{0, 0};
  ClientToScreen(FWnd, &Origin);
  return OffsetRect(draw::ToDevice(Client, Scale()), Origin.x, Origin.y);
}

TUnitMapping TWin32Window::Units() const { return TUnitMapping{FWnd, Scale(), Point(FBounds.Left, FBounds.Top)}; }

TPointerTarget TWin32Window::Pointer() const { return TPointerTarget{Units(), FWnd, FHandle, TPoint{}}; }

POINT TWin32Window::DevicePoint(TPoint Screen) const {
  POINT P = ToPoint(draw::ToDevice(Point(Screen.X - FBounds.Left, Screen.Y - FBounds.Top), Scale()));
  ClientToScreen(FWnd, &P);
  return P;
}

void TWin32Window::AddChild(TScaledChild& Child) { FChildren.push_back(&Child); }

void TWin32Window::RemoveChild(TScaledChild& Child) { std::erase(FChildren, &Child); }

TWin32Window::~TWin32Window() {
  SetWindowLongPtrW(FWnd, GWLP_USERDATA, 0);
  if (FAccessible) FAccessible->Disconnect();
  if (FTips) DestroyWindow(FTips);
  DestroyWindow(FWnd);
  FreeIcons();
}

// The same title again is not sent: under Wine each title is a trip to the
// X server.
void TWin32Window::SetTitle(const String& Title) {
  if (Title == FTitle) return;
  FTitle = Title;
  SetWindowTextW(FWnd, Wide(Title));
}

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

// A window has at least one pixel each way.
TRect TWin32Window::WindowPixelsOf(const TRect& Units) const {
  return DeviceBoundsOf(Bounds(Units.Left, Units.Top, std::max(1, Units.Width()), std::max(1, Units.Height())),
                        Scale());
}

void TWin32Window::SetBounds(const TRect& Units) {
  const TRect ScreenBounds = WindowPixelsOf(Units);
  const int Width = ScreenBounds.Width();
  const int Height = ScreenBounds.Height();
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
  if (ScreenBounds == FBoundsDevice && Units == FBounds) return;
  FBoundsDevice = ScreenBounds;
  FBounds = Units;
  SetWindowPos(FWnd, nullptr, ScreenBounds.Left, ScreenBounds.Top, Width, Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Window::SetBackgroundColor(TColor Color) {
  FColor = Color;
  InvalidateRect(FWnd, nullptr, FALSE);
}

void TWin32Window::Show() { ShowWindow(FWnd, IsWindowVisible(FWnd) ? SW_SHOWNA : SW_SHOW); }

void TWin32Window::Hide() { ShowWindow(FWnd, SW_HIDE); }

void TWin32Window::SetState(TWindowState State) {
  UpdateFrame(State == wsMaximized);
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
  const RECT R = ToRect(draw::ToDevice(Area, Scale()));
  InvalidateRect(FWnd, &R, FALSE);
}

void TWin32Window::BeginMoveDrag(int, TPoint Screen, std::uint32_t) {
  const POINT P = DevicePoint(Screen);
  ReleaseCapture();
  SendMessageW(FWnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(P.x, P.y));
}

void TWin32Window::BeginResizeDrag(int HitCode, int, TPoint Screen, std::uint32_t) {
  if (!IsSizingCode(HitCode)) return;
  const POINT P = DevicePoint(Screen);
  ReleaseCapture();
  SendMessageW(FWnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(HitCode), MAKELPARAM(P.x, P.y));
}

void TWin32Window::SetCursor(TCursor Cursor) {
  FCursor = Cursor;
  POINT P;
  if (!GetCursorPos(&P) || WindowFromPoint(P) != FWnd) return;
  ::SetCursor(Cursor == crNone ? nullptr : LoadCursorW(nullptr, CursorName(Cursor)));
}

WinHWND TWin32Window::ToolTips() {
  if (FTips) return FTips;
  FTips = CreateToolTipControl(FWnd);
  return FTips;
}

void TWin32Window::SetChildToolTip(WinHWND Child, const String& Text) {
  if (!FPointerCame) {
    std::erase_if(FPendingTips, [&](const auto& Tip) { return Tip.first == Child; });
    if (!Text.empty()) FPendingTips.emplace_back(Child, Text);
    return;
  }
  AddToolTip(Child, Text);
}

void TWin32Window::MakeToolTips(WinHWND Under) {
  FPointerCame = true;
  for (const auto& [Child, Text] : std::exchange(FPendingTips, {})) AddToolTip(Child, Text);
  POINT Screen;
  if (!FTips || !GetCursorPos(&Screen)) return;
  POINT Client = Screen;
  ScreenToClient(Under, &Client);
  MSG Move{Under, WM_MOUSEMOVE, 0, MAKELPARAM(Client.x, Client.y), static_cast<DWORD>(GetMessageTime()), Screen};
  SendMessageW(FTips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&Move));
}

void TWin32Window::AddToolTip(WinHWND Child, const String& Text) {
  WinHWND Tips = ToolTips();
  if (!Tips) return;
  TTTOOLINFOW Tool{};
  // The size the common controls of every version take; the fields after
  // it are not used.
  Tool.cbSize = TTTOOLINFOW_V2_SIZE;
  Tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  Tool.hwnd = FWnd;
  Tool.uId = reinterpret_cast<UINT_PTR>(Child);
  SendMessageW(Tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&Tool));
  if (Text.empty()) return;
  String Copy = Text;
  Tool.lpszText = reinterpret_cast<wchar_t*>(Copy.data());
  SendMessageW(Tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&Tool));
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
// WM_SIZE; the class layer hears of it once. The form's bounds are its
// client area, which is the work area when the window is maximised.
void TWin32Window::ReportPlacement() {
  if (IsIconic(FWnd)) return;
  RECT R;
  GetClientRect(FWnd, &R);
  MapWindowPoints(FWnd, nullptr, reinterpret_cast<POINT*>(&R), 2);
  const TRect Device = FromRect(R);
  if (Device != FBoundsDevice) {
    FBoundsDevice = Device;
    FBounds = UnitBoundsOf(Device, Scale());
  }
  if (FBounds == FReported) return;
  FReported = FBounds;
  inbound::Configure(FHandle, FBounds);
}

void TWin32Window::ReportState(WPARAM SizeKind) {
  const TWindowState State = SizeKind == SIZE_MINIMIZED   ? wsMinimized
                             : SizeKind == SIZE_MAXIMIZED ? wsMaximized
                                                          : wsNormal;
  if (StateChanged(State)) inbound::WindowState(FHandle, State);
}

void TWin32Window::KeepWorkArea(MINMAXINFO& Info) const {
  MONITORINFO Monitor{};
  Monitor.cbSize = sizeof Monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(FWnd, MONITOR_DEFAULTTONEAREST), &Monitor)) return;
  Info.ptMaxPosition = POINT{Monitor.rcWork.left - Monitor.rcMonitor.left, Monitor.rcWork.top - Monitor.rcMonitor.top};
  Info.ptMaxSize = POINT{Monitor.rcWork.right - Monitor.rcWork.left, Monitor.rcWork.bottom - Monitor.rcWork.top};
}

bool TWin32Window::OffersResizing() const {
  if (FBounds.IsEmpty()) return false;
  const TPoint Corner = Point(FBounds.Right - 1, FBounds.Bottom - 1);
  return IsSizingCode(inbound::HitTest(FHandle, Corner));
}

void TWin32Window::UpdateFrame(bool Maximizing) {
  const auto Old = static_cast<DWORD>(GetWindowLongPtrW(FWnd, GWL_STYLE));
  const DWORD New = (Old & (WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE)) |
                    FrameStyle(Old, Maximizing || IsZoomed(FWnd) || OffersResizing());
  if (New == Old) return;
  SetWindowLongPtrW(FWnd, GWL_STYLE, static_cast<LONG_PTR>(New));
  SetWindowPos(FWnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

// The window keeps its size in units: Windows suggests a rectangle at the
// new DPI, the children are placed again and the whole form is painted
// again at the new scale.
void TWin32Window::DpiChanged(UINT Dpi, const RECT& Suggested) {
  FDpi = Dpi;
  FBoundsDevice = TRect{};
  SetWindowPos(FWnd, nullptr, Suggested.left, Suggested.top, Suggested.right - Suggested.left,
               Suggested.bottom - Suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  for (TScaledChild* Child : std::vector<TScaledChild*>(FChildren)) Child->ScaleChanged();
  InvalidateRect(FWnd, nullptr, FALSE);
}

void TWin32Window::Paint() {
  PAINTSTRUCT Paint;
  WinHDC Target = BeginPaint(FWnd, &Paint);
  RECT Client;
  GetClientRect(FWnd, &Client);
  const int Width = Client.right - Client.left;
  const int Height = Client.bottom - Client.top;
  if (!FSurface || FSurface->Width != Width || FSurface->Height != Height || FSurface->Scale != Scale()) {
    FSurface.reset();
    FSurface.reset(draw::CreateSurfaceContext(Width, Height, Scale()));
  }
  // The form paints the units that cover the damaged pixels.
  const TRect Damage = draw::UnitsCovering(IntersectRect(FromRect(Paint.rcPaint), Rect(0, 0, Width, Height)), Scale());
  if (!Damage.IsEmpty()) {
    draw::PushClip(FSurface.get(), Damage, Point(0, 0));
    draw::FillRect(FSurface.get(), Damage, FColor);
    inbound::Expose(FHandle, FSurface.get(), Damage);
    draw::PopClip(FSurface.get());
    draw::CopyToWindow(FSurface.get(), Target, draw::ToDevice(Damage, Scale()));
  }
  EndPaint(FWnd, &Paint);
}

LRESULT TWin32Window::Handle(UINT Msg, WPARAM WParam, LPARAM LParam) {
  switch (Msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_NCCALCSIZE: {
      // No frame, caption or border line: the client area is the window.
      RECT& Proposed =
          WParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(LParam)->rgrc[0] : *reinterpret_cast<RECT*>(LParam);
      Proposed = ClientRectFor(Proposed, IsZoomed(FWnd));
      return 0;
    }
    // There is no frame to paint, and Windows must not paint its own.
    case WM_NCPAINT: return 0;
    case WM_NCACTIVATE: return DefWindowProcW(FWnd, Msg, WParam, -1);
    case WM_NCHITTEST: {
      const LRESULT Native = DefWindowProcW(FWnd, Msg, WParam, LParam);
      if (Native != HTCLIENT) return Native;
      POINT P = ToPoint(PointOf(LParam));
      ScreenToClient(FWnd, &P);
      const TUnitMapping Mapping = Units();
      return inbound::HitTest(FHandle, Mapping.ScreenUnits(Mapping.ClientUnits(FWnd, Point(P.x, P.y))));
    }
    case WM_SETCURSOR:
      // Asked for the window and for each child under the pointer.
      if (!FPointerCame) MakeToolTips(reinterpret_cast<WinHWND>(WParam));
      if (reinterpret_cast<WinHWND>(WParam) == FWnd && LOWORD(LParam) == HTCLIENT) {
        ::SetCursor(FCursor == crNone ? nullptr : LoadCursorW(nullptr, CursorName(FCursor)));
        return TRUE;
      }
      return DefWindowProcW(FWnd, Msg, WParam, LParam);
    case WM_MOUSEMOVE:
      if (FPointer.Entered(FWnd)) SendMouse(Pointer(), inbound::MouseAction::Enter, mbLeft, LParam);
      SendMouse(Pointer(), inbound::MouseAction::Move, mbLeft, LParam);
      return 0;
    case WM_MOUSELEAVE:
      FPointer.Left();
      SendMouseLeave(Pointer());
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      // Held, the mouse stays with the window, so the release arrives too.
      SetCapture(FWnd);
      SendButton(Pointer(), Msg, LParam);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if ((WParam & HeldButtons) == 0 && GetCapture() == FWnd) ReleaseCapture();
      SendButton(Pointer(), Msg, LParam);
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
    case WM_GETMINMAXINFO:
      // Wine hands a window whose client area is smaller than the window to
      // the X window manager as a framed one, which then draws a title bar
      // over the form: under Wine the maximised window is the work area
      // from the start. Windows lets it overhang, and WM_NCCALCSIZE keeps
      // the client area to the work area.
      if (UnderWine()) KeepWorkArea(*reinterpret_cast<MINMAXINFO*>(LParam));
      return DefWindowProcW(FWnd, Msg, WParam, LParam);
    case WM_MOVE: ReportPlacement(); return 0;
    case WM_SIZE:
      ReportPlacement();
      ReportState(WParam);
      UpdateFrame();
      return 0;
    case WM_GETDPISCALEDSIZE: {
      // The size the form's units take at the new DPI, rounded as they are
      // everywhere, rather than the old size scaled.
      if (IsZoomed(FWnd) || FBounds.IsEmpty()) return FALSE;
      const TRect Device = DeviceBoundsOf(FBounds, draw::ScaleOfDpi(static_cast<int>(WParam)));
      *reinterpret_cast<SIZE*>(LParam) = SIZE{Device.Width(), Device.Height()};
      return TRUE;
    }
    case WM_DPICHANGED: DpiChanged(HIWORD(WParam), *reinterpret_cast<const RECT*>(LParam)); return 0;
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
