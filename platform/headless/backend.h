// An in-memory backend: windows, edits and web views held in memory, painting
// into pixel buffers, timers advanced by the caller, message boxes and opened
// addresses recorded. Its edits edit text the way a native single-line edit
// does. Tests drive it through the same inbound entry points a real backend
// uses, via the helpers below.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/headless/natives.h"

namespace headless {

// A monitor of the modelled desktop: its rectangle, and its work area (the
// rectangle less the panels along its edges), in screen pixels.
struct TMonitor {
  TRect Bounds;
  TRect WorkArea;
};

struct TMessageBoxRecord {
  const backend::NativeWindow* Owner = nullptr;
  String Text;
  String Caption;
  unsigned Type = 0;
};

class THeadlessBackend : public backend::Backend {
 public:
  THeadlessBackend();
  ~THeadlessBackend() override;

  std::unique_ptr<backend::NativeWindow> CreateWindow(HWND Handle, const backend::TWindowParams& Params) override;
  std::unique_ptr<backend::NativeEdit> CreateEdit(backend::NativeWindow& Parent, HWND Handle,
                                                  const TFontData& Font) override;
  std::unique_ptr<backend::NativeWebView> CreateWebView(backend::NativeWindow& Parent, HWND Handle) override;
  void PrepareWebEngine() override { ++WebEnginePrepared; }
  std::unique_ptr<backend::NativeTimer> CreateTimer(unsigned Interval, std::function<void()> Tick) override;
  int ShowMessageBox(backend::NativeWindow* Owner, const String& Text, const String& Caption, unsigned Type) override;
  bool OpenUri(const String& Uri) override;
  TSize ScreenSize() const override { return Screen; }
  TRect VirtualDesktop() const override { return Desktop; }
  // The monitor that holds the most of Window's bounds, as a window manager
  // counts it; the primary one for none.
  TRect WorkArea(backend::NativeWindow* Window) const override;
  void Run() override { ++RunCount; }
  void Quit() override { ++QuitCount; }

  // Fires every timer that falls due within the next Milliseconds, in order.
  void AdvanceTime(unsigned Milliseconds);
  unsigned long long Now() const { return FNow; }
  int LiveTimers() const;

  // Live natives, in creation order.
  const std::vector<THeadlessWindow*>& Windows() const { return FNatives.Windows(); }
  const std::vector<THeadlessEdit*>& Edits() const { return FNatives.Edits(); }
  const std::vector<THeadlessWebView*>& WebViews() const { return FNatives.WebViews(); }
  THeadlessWindow* WindowOf(HWND Handle) const;
  THeadlessEdit* EditOf(HWND Handle) const;
  THeadlessWebView* WebViewOf(HWND Handle) const;

  TSize Screen{1920, 1080};
  TRect Desktop{0, 0, 1920, 1080};
  // The monitors, the primary one first; none stands for one monitor of
  // Screen's size that is all work area.
  std::vector<TMonitor> Monitors;
  std::vector<TMessageBoxRecord> MessageBoxes;
  // Runs while a message box is "open", as a user would act during it.
  std::function<void(const TMessageBoxRecord&)> OnMessageBox;
  std::vector<String> OpenedUris;
  bool OpenUriSucceeds = true;
  // What the desktop's clipboard holds, for the edits' paste keys.
  void SetClipboard(String Text) { FNatives.Clipboard = std::move(Text); }
  // When set, the web engine cannot be had: CreateWebView throws
  // backend::EWebEngineUnavailable with this message.
  String WebEngineFailure;
  int WebEnginePrepared = 0;
  int RunCount = 0;
  int QuitCount = 0;

 private:
  struct TimerEntry {
    unsigned Interval;
    unsigned long long Due;
    std::function<void()> Tick;
    bool Alive = true;
  };
  THeadlessNatives FNatives;
  std::map<int, std::shared_ptr<TimerEntry>> FTimers;
  int FNextTimer = 1;
  unsigned long long FNow = 0;
};

// Installs a new headless backend as the current one and returns it.
THeadlessBackend& Install();
// The current backend, which must be a headless one.
THeadlessBackend& Current();

}  // namespace headless
