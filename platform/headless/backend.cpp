/*
 * Hands out in-memory windows, edits, web views and timers, and keeps a clock that moves only when
 * AdvanceTime is called. The caller owns each native it receives, while FNatives records a raw
 * pointer to it for lookups by handle. Timers live in FTimers, and destroying the returned handle
 * removes the entry. Install must run before Current, since it sets the backend that Current
 * casts.
 */
#include "platform/headless/backend.h"

#include "platform/headless/edit.h"
#include "platform/headless/webview.h"
#include "platform/headless/window.h"

#include <algorithm>

#include "platform/base/messages.h"
#include "platform/png/pngimage.h"

namespace headless {

// The backend

class TimerHandle : public backend::NativeTimer {
 public:
  TimerHandle(std::function<void()> Release) : FRelease(std::move(Release)) {}
  ~TimerHandle() override { FRelease(); }
  // A copy would run FRelease a second time.
  TimerHandle(const TimerHandle&) = delete;
  TimerHandle& operator=(const TimerHandle&) = delete;

 private:
  std::function<void()> FRelease;
};

THeadlessBackend::THeadlessBackend() = default;
THeadlessBackend::~THeadlessBackend() = default;

std::unique_ptr<backend::NativeWindow> THeadlessBackend::CreateWindow(HWND Handle,
                                                                      const backend::TWindowParams& Params) {
  auto W = std::make_unique<THeadlessWindow>(FNatives, Handle);
  W->SetTitle(Params.Title);
  W->SetBounds(Params.Bounds);
  FNatives.FWindows.push_back(W.get());
  return W;
}

std::unique_ptr<backend::NativeEdit> THeadlessBackend::CreateEdit(backend::NativeWindow& Parent, HWND Handle,
                                                                  const TFontData& Font) {
  auto E = std::make_unique<THeadlessEdit>(FNatives, static_cast<THeadlessWindow&>(Parent), Handle);
  E->SetFont(Font);
  FNatives.FEdits.push_back(E.get());
  return E;
}

std::unique_ptr<backend::NativeWebView> THeadlessBackend::CreateWebView(backend::NativeWindow& Parent, HWND Handle) {
  // Thrown before a view is built, so a failure leaves nothing in the list.
  if (!WebEngineFailure.empty()) throw backend::EWebEngineUnavailable(WebEngineFailure);
  auto V = std::make_unique<THeadlessWebView>(FNatives, static_cast<THeadlessWindow&>(Parent), Handle);
  FNatives.FWebViews.push_back(V.get());
  return V;
}

std::unique_ptr<backend::NativeTimer> THeadlessBackend::CreateTimer(unsigned Interval, std::function<void()> Tick) {
  int Id = FNextTimer++;
  // An interval of 0 becomes 1; otherwise Due would never move forward and AdvanceTime would loop
  // forever.
  auto Entry = std::make_shared<TimerEntry>(
      TimerEntry{std::max(Interval, 1u), FNow + std::max(Interval, 1u), std::move(Tick), true});
  FTimers[Id] = Entry;
  // The callback captures this, so a handle must be destroyed before the backend.
  return std::make_unique<TimerHandle>([this, Id] {
    auto It = FTimers.find(Id);
    if (It == FTimers.end()) return;
    It->second->Alive = false;
    FTimers.erase(It);
  });
}

int THeadlessBackend::LiveTimers() const { return static_cast<int>(FTimers.size()); }

// With timers of 30 and 50 started at 0, advancing by 100 fires at 30, 50, 60, 90 and 100. On
// equal due times the lower Id goes first.
void THeadlessBackend::AdvanceTime(unsigned Milliseconds) {
  unsigned long long Target = FNow + Milliseconds;
  for (;;) {
    // Searched afresh each round because a tick may add or remove timers; the shared pointer keeps
    // the entry alive if its own tick releases it.
    std::shared_ptr<TimerEntry> Next;
    for (auto& [Id, Entry] : FTimers)
      if (Entry->Alive && Entry->Due <= Target && (!Next || Entry->Due < Next->Due)) Next = Entry;
    if (!Next) break;
    FNow = Next->Due;
    Next->Due += Next->Interval;
    auto Tick = Next->Tick;
    Tick();
  }
  FNow = Target;
}

int THeadlessBackend::ShowMessageBox(backend::NativeWindow* Owner, const String& Text, const String& Caption,
                                     unsigned Type) {
  // Recorded first, so the handler already finds the box in MessageBoxes.
  MessageBoxes.push_back(TMessageBoxRecord{Owner, Text, Caption, Type});
  if (OnMessageBox) OnMessageBox(MessageBoxes.back());
  return IDOK;
}

bool THeadlessBackend::OpenUri(const String& Uri) {
  OpenedUris.push_back(Uri);
  return OpenUriSucceeds;
}

TRect THeadlessBackend::WorkArea(backend::NativeWindow* Window) const {
  if (Monitors.empty()) return Rect(0, 0, Screen.cx, Screen.cy);
  // Stays the choice when Window is null or overlaps no monitor.
  const TMonitor* Holder = &Monitors.front();
  if (const auto* Native = dynamic_cast<const THeadlessWindow*>(Window)) {
    long long Most = 0;
    for (const TMonitor& Monitor : Monitors) {
      const TRect Shared = IntersectRect(Native->Bounds, Monitor.Bounds);
      const long long Area = static_cast<long long>(Shared.Width()) * Shared.Height();
      // Strictly greater, so a window split evenly, 400 pixels wide on each side, goes to the
      // monitor listed earlier.
      if (Area > Most) {
        Most = Area;
        Holder = &Monitor;
      }
    }
  }
  return Holder->WorkArea;
}

THeadlessWindow* THeadlessBackend::WindowOf(HWND Handle) const {
  for (THeadlessWindow* W : Windows())
    if (W->Handle == Handle) return W;
  return nullptr;
}

THeadlessEdit* THeadlessBackend::EditOf(HWND Handle) const {
  for (THeadlessEdit* E : Edits())
    if (E->Handle == Handle) return E;
  return nullptr;
}

THeadlessWebView* THeadlessBackend::WebViewOf(HWND Handle) const {
  for (THeadlessWebView* V : WebViews())
    if (V->Handle == Handle) return V;
  return nullptr;
}

THeadlessBackend& Install() {
  RegisterPngFormat();
  auto Instance = std::make_unique<THeadlessBackend>();
  // Taken before the move, which leaves Instance empty.
  THeadlessBackend& Ref = *Instance;
  backend::SetBackend(std::move(Instance));
  return Ref;
}

// Throws std::bad_cast if the current backend is of another type.
THeadlessBackend& Current() { return dynamic_cast<THeadlessBackend&>(backend::Current()); }

}  // namespace headless
