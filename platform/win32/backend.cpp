#include "platform/win32/backend.h"

#include "platform/drawing/scale.h"
#include "platform/png/pngimage.h"
#include "platform/win32/native.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/win32/edit.h"
#include "platform/win32/webview.h"
#include "platform/win32/window.h"

namespace win32 {

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

namespace {

// Timers of the thread, each with its own callback: Windows calls the timer
// procedure from whichever message loop runs, a message box's included.
class TWin32Timer final : public backend::NativeTimer {
 public:
  TWin32Timer(unsigned Interval, std::function<void()> Tick) {
    FId = SetTimer(nullptr, 0, std::max(Interval, 1u), &Fire);
    if (!FId) throw Exception(u"Cannot create a timer");
    Ticks()[FId] = std::move(Tick);
  }
  ~TWin32Timer() override {
    KillTimer(nullptr, FId);
    Ticks().erase(FId);
  }
  TWin32Timer(const TWin32Timer&) = delete;
  TWin32Timer& operator=(const TWin32Timer&) = delete;

 private:
  static std::map<UINT_PTR, std::function<void()>>& Ticks() {
    static std::map<UINT_PTR, std::function<void()>> Live;
    return Live;
  }
  static void CALLBACK Fire(WinHWND, UINT, UINT_PTR Id, DWORD) {
    auto It = Ticks().find(Id);
    if (It == Ticks().end()) return;
    // The tick may destroy its own timer; it runs from a copy.
    const std::function<void()> Tick = It->second;
    backend::RunCallback("timer", Tick);
  }
  UINT_PTR FId = 0;
};

// The address with every character that a URL never holds as it is (space,
// controls, '"', '<', '>', '`' and all beyond ASCII) percent-encoded as
// UTF-8, which is how a browser writes it out anyway. The shell hands an
// address to the browser inside a quoted command line, where a double quote
// of the address's own would end the quoting and be lost.
String ShellSafeAddress(const String& Address) {
  static const char Hex[] = "0123456789ABCDEF";
  String Out;
  for (unsigned char Byte : ToUtf8(Address)) {
    if (Byte <= 0x20 || Byte >= 0x7F || Byte == '"' || Byte == '<' || Byte == '>' || Byte == '`') {
      Out += u'%';
      Out += static_cast<char16_t>(Hex[Byte >> 4]);
      Out += static_cast<char16_t>(Hex[Byte & 15]);
    } else {
      Out += static_cast<char16_t>(Byte);
    }
  }
  return Out;
}

// Device pixels to a unit on the primary monitor, where forms are made and
// centred.
double PrimaryScale() { return draw::ScaleOfDpi(static_cast<int>(TWin32Window::PrimaryDpi())); }

// Screen pixels in the units forms are laid out in.
TRect InUnits(const TRect& Device) { return TWin32Window::UnitBoundsOf(Device, PrimaryScale()); }

class TWin32Backend final : public backend::Backend {
 public:
  std::unique_ptr<backend::NativeWindow> CreateWindow(HWND Handle, const backend::TWindowParams& Params) override {
    return std::make_unique<TWin32Window>(Handle, Params);
  }

  std::unique_ptr<backend::NativeEdit> CreateEdit(backend::NativeWindow& Parent, HWND Handle,
                                                  const TFontData& Font) override {
    return std::make_unique<TWin32Edit>(WindowOf(Parent), Handle, Font);
  }

  std::unique_ptr<backend::NativeWebView> CreateWebView(backend::NativeWindow& Parent, HWND Handle) override {
    return std::make_unique<TWin32WebView>(WindowOf(Parent), Handle);
  }

  std::unique_ptr<backend::NativeTimer> CreateTimer(unsigned Interval, std::function<void()> Tick) override {
    return std::make_unique<TWin32Timer>(Interval, std::move(Tick));
  }

  int ShowMessageBox(backend::NativeWindow* Owner, const String& Text, const String& Caption, unsigned Type) override {
    WinHWND Window = Owner ? WindowOf(*Owner).Native() : nullptr;
    return MessageBoxW(Window, Wide(Text), Wide(Caption), Type | MB_SETFOREGROUND);
  }

  // The "open" verb only: the address goes to its default handler, never to
  // a program named in it. The shell is loaded the first time an address is
  // handed over, not at start-up.
  bool OpenUri(const String& Uri) override {
    static const auto Execute =
        LibraryFunction<decltype(&ShellExecuteW)>(SystemLibrary(L"shell32.dll"), "ShellExecuteW");
    if (!Execute) return false;
    // Some handlers of addresses are COM objects.
    StartOle();
    const String Address = ShellSafeAddress(Uri);
    const auto Result =
        reinterpret_cast<INT_PTR>(Execute(nullptr, L"open", Wide(Address), nullptr, nullptr, SW_SHOWNORMAL));
    return Result > 32;
  }

  TSize ScreenSize() const override {
    const TRect Screen = InUnits(Bounds(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
    return TSize{Screen.Width(), Screen.Height()};
  }

  TRect VirtualDesktop() const override {
    return InUnits(Bounds(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                          GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)));
  }

  TRect WorkArea(backend::NativeWindow* Window) const override {
    HMONITOR Monitor = Window ? MonitorFromWindow(WindowOf(*Window).Native(), MONITOR_DEFAULTTONEAREST)
                              : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO Info{};
    Info.cbSize = sizeof Info;
    if (!GetMonitorInfoW(Monitor, &Info)) return TRect{};
    // In the units the window's bounds are set in: at its own scale.
    return TWin32Window::UnitBoundsOf(FromRect(Info.rcWork), Window ? WindowOf(*Window).Scale() : PrimaryScale());
  }

  void Run() override {
    if (FQuitAsked) return;
    MSG Message;
    while (GetMessageW(&Message, nullptr, 0, 0) > 0) {
      if (TWin32WebView::TranslatePageMessage(Message)) continue;
      TranslateMessage(&Message);
      DispatchMessageW(&Message);
    }
  }

  // A quit asked for before the loop runs ends it as soon as it starts.
  void Quit() override {
    FQuitAsked = true;
    PostQuitMessage(0);
  }

 private:
  bool FQuitAsked = false;
};

}  // namespace

bool StartOle() {
  static const bool Started = SUCCEEDED(OleInitialize(nullptr));
  return Started;
}

std::unique_ptr<backend::Backend> CreateBackend() {
  RegisterPngFormat();
  return std::make_unique<TWin32Backend>();
}

}  // namespace win32
