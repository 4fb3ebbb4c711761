#include "platform/headless/backend.h"

#include "platform/headless/edit.h"
#include "platform/headless/webview.h"
#include "platform/headless/window.h"

#include <algorithm>

#include "platform/base/messages.h"
#include "platform/png/pngimage.h"

namespace headless {

// Backend

class TimerHandle : public backend::NativeTimer {
 public:
  TimerHandle(std::function<void()> Release) : FRelease(std::move(Release)) {}
  ~TimerHandle() override { FRelease(); }
  TimerHandle(const TimerHandle&) = delete;
  TimerHandle& operator=(const TimerHandle&) = delete;

 private:
  std::function<void()> FRelease;
};

Backend::Backend() = default;
Backend::~Backend() = default;

std::unique_ptr<backend::NativeWindow> Backend::CreateWindow(HWND Handle) {
  auto W = std::make_unique<Window>(FNatives, Handle);
  FNatives.FWindows.push_back(W.get());
  return W;
}

std::unique_ptr<backend::NativeEdit> Backend::CreateEdit(backend::NativeWindow& Parent, HWND Handle) {
  auto E = std::make_unique<Edit>(FNatives, static_cast<Window&>(Parent), Handle);
  FNatives.FEdits.push_back(E.get());
  return E;
}

std::unique_ptr<backend::NativeWebView> Backend::CreateWebView(backend::NativeWindow& Parent, HWND Handle) {
  if (!WebEngineFailure.empty()) throw backend::EWebEngineUnavailable(WebEngineFailure);
  auto V = std::make_unique<WebView>(FNatives, static_cast<Window&>(Parent), Handle);
  FNatives.FWebViews.push_back(V.get());
  return V;
}

std::unique_ptr<backend::NativeTimer> Backend::CreateTimer(unsigned Interval, std::function<void()> Tick) {
  int Id = FNextTimer++;
  auto Entry = std::make_shared<TimerEntry>(TimerEntry{std::max(Interval, 1u), FNow + std::max(Interval, 1u),
                                                       std::move(Tick), true});
  FTimers[Id] = Entry;
  return std::make_unique<TimerHandle>([this, Id] {
    auto It = FTimers.find(Id);
    if (It == FTimers.end()) return;
    It->second->Alive = false;
    FTimers.erase(It);
  });
}

int Backend::LiveTimers() const { return static_cast<int>(FTimers.size()); }

void Backend::AdvanceTime(unsigned Milliseconds) {
  unsigned long long Target = FNow + Milliseconds;
  for (;;) {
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

int Backend::ShowMessageBox(backend::NativeWindow* Owner, const String& Text, const String& Caption,
                            unsigned Type) {
  MessageBoxes.push_back(MessageBoxRecord{Owner, Text, Caption, Type});
  if (OnMessageBox) OnMessageBox(MessageBoxes.back());
  return IDOK;
}

bool Backend::OpenUri(const String& Uri) {
  OpenedUris.push_back(Uri);
  return OpenUriSucceeds;
}

Window* Backend::WindowOf(HWND Handle) const {
  for (Window* W : Windows())
    if (W->Handle == Handle) return W;
  return nullptr;
}

Edit* Backend::EditOf(HWND Handle) const {
  for (Edit* E : Edits())
    if (E->Handle == Handle) return E;
  return nullptr;
}

WebView* Backend::WebViewOf(HWND Handle) const {
  for (WebView* V : WebViews())
    if (V->Handle == Handle) return V;
  return nullptr;
}

Backend& Install() {
  RegisterPngFormat();
  auto Instance = std::make_unique<Backend>();
  Backend& Ref = *Instance;
  backend::SetBackend(std::move(Instance));
  return Ref;
}

Backend& Current() { return dynamic_cast<Backend&>(backend::Current()); }

}  // namespace headless
