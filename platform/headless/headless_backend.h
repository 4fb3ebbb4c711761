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
#include "platform/inbound/inbound.h"

namespace headless {

class Window;
class Edit;
class WebView;

struct MessageBoxRecord {
  const backend::NativeWindow* Owner = nullptr;
  String Text;
  String Caption;
  unsigned Type = 0;
};

struct DragRecord {
  bool Move = true;  // false: a resize
  int HitCode = 0;
  TPoint Screen;
};

class Backend : public backend::Backend {
 public:
  Backend();
  ~Backend() override;

  std::unique_ptr<backend::NativeWindow> CreateWindow(HWND Handle) override;
  std::unique_ptr<backend::NativeEdit> CreateEdit(backend::NativeWindow& Parent, HWND Handle) override;
  std::unique_ptr<backend::NativeWebView> CreateWebView(backend::NativeWindow& Parent, HWND Handle) override;
  void PrepareWebEngine() override { ++WebEnginePrepared; }
  std::unique_ptr<backend::NativeTimer> CreateTimer(unsigned Interval, std::function<void()> Tick) override;
  int ShowMessageBox(backend::NativeWindow* Owner, const String& Text, const String& Caption,
                     unsigned Type) override;
  bool OpenUri(const String& Uri) override;
  TSize ScreenSize() const override { return Screen; }
  TRect VirtualDesktop() const override { return Desktop; }
  void Run() override { ++RunCount; }
  void Quit() override { ++QuitCount; }

  // Fires every timer that falls due within the next Milliseconds, in order.
  void AdvanceTime(unsigned Milliseconds);
  unsigned long long Now() const { return FNow; }
  int LiveTimers() const;

  // Live natives, in creation order.
  const std::vector<Window*>& Windows() const { return FWindows; }
  const std::vector<Edit*>& Edits() const { return FEdits; }
  const std::vector<WebView*>& WebViews() const { return FWebViews; }
  Window* WindowOf(HWND Handle) const;
  Edit* EditOf(HWND Handle) const;
  WebView* WebViewOf(HWND Handle) const;

  TSize Screen{1920, 1080};
  TRect Desktop{0, 0, 1920, 1080};
  std::vector<MessageBoxRecord> MessageBoxes;
  // Runs while a message box is "open", as a user would act during it.
  std::function<void(const MessageBoxRecord&)> OnMessageBox;
  std::vector<String> OpenedUris;
  bool OpenUriSucceeds = true;
  int WebEnginePrepared = 0;
  int RunCount = 0;
  int QuitCount = 0;

 private:
  friend class Window;
  friend class Edit;
  friend class WebView;
  struct TimerEntry {
    unsigned Interval;
    unsigned long long Due;
    std::function<void()> Tick;
    bool Alive = true;
  };
  std::vector<Window*> FWindows;
  std::vector<Edit*> FEdits;
  std::vector<WebView*> FWebViews;
  std::map<int, std::shared_ptr<TimerEntry>> FTimers;
  int FNextTimer = 1;
  unsigned long long FNow = 0;
};

// Installs a new headless backend as the current one and returns it.
Backend& Install();
// The current backend, which must be a headless one.
Backend& Current();

class Window : public backend::NativeWindow {
 public:
  Window(Backend& Owner, HWND Handle);
  ~Window() override;

  void SetTitle(const String& Title) override { this->Title = Title; }
  void SetIcons(const std::vector<TPixelBuffer>& Icons) override { IconCount = static_cast<int>(Icons.size()); }
  void SetBounds(const TRect& ScreenBounds) override;
  void SetBackgroundColor(TColor Color) override { Background = Color; }
  void Show() override;
  void Hide() override { Shown = false; }
  void SetState(TWindowState State) override;
  void Invalidate(const TRect& Area) override;
  void BeginMoveDrag(int Button, TPoint Screen, std::uint32_t Time) override;
  void BeginResizeDrag(int HitCode, int Button, TPoint Screen, std::uint32_t Time) override;
  void SetCursor(TCursor Cursor) override { this->Cursor = Cursor; }
  void SetToolTip(const String& Text) override { ToolTip = Text; }
  void Activate() override;
  bool IsActive() const override { return Active; }

  // Paints the whole client area as the form draws it and returns the pixels.
  TPixelBuffer Render();
  // Paints only the pending damage into the kept surface; returns the area.
  TRect PaintDamage();
  const TPixelBuffer& Surface() const { return FSurface; }

  // What a window manager would do on its own: these report back through inbound.
  void UserSetState(TWindowState State);
  void UserMoveTo(TRect Bounds);
  void UserClose();
  void Deactivate();

  // Pointer input at client coordinates.
  void MouseMove(int X, int Y, TShiftState Shift = {});
  void MouseDown(int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
  void MouseUp(int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
  void Click(int X, int Y, TMouseButton Button = mbLeft);
  void MouseLeave();

  HWND Handle;
  String Title;
  int IconCount = 0;
  TRect Bounds;
  TRect NormalBounds;
  TColor Background = clWhite;
  bool Shown = false;
  bool Active = false;
  TWindowState State = wsNormal;
  std::vector<TWindowState> StateRequests;
  TRect Damage;
  TCursor Cursor = crDefault;
  String ToolTip;
  std::vector<DragRecord> Drags;

 private:
  // Enters a state with the bounds it brings; true when the bounds changed.
  bool TakeState(TWindowState NewState);
  void SendMouse(inbound::MouseAction Action, int X, int Y, TMouseButton Button, TShiftState Shift);
  Backend& FOwner;
  TPixelBuffer FSurface;
  std::uint32_t FTime = 0;
};

class Edit : public backend::NativeEdit {
 public:
  Edit(Backend& Owner, Window& Parent, HWND Handle);
  ~Edit() override;

  void SetBounds(const TRect& ParentBounds) override { Bounds = ParentBounds; }
  void SetVisible(bool Visible) override { this->Visible = Visible; }
  void SetEnabled(bool Enabled) override { this->Enabled = Enabled; }
  void SetToolTip(const String& Text) override { ToolTip = Text; }
  void BringToFront() override;
  void SetFrameInsets(const TRect& Insets) override { this->Insets = Insets; }
  String GetText() const override { return Text; }
  void SetText(const String& Text) override;
  backend::TSelection GetSelection() const override;
  void SetSelection(backend::TSelection Selection) override;
  void SetFont(const TFontData& Font) override { this->Font = Font; }
  void SetPasswordChar(char16_t PasswordChar) override { this->PasswordChar = PasswordChar; }
  void SetNumberOnly(bool NumberOnly) override { this->NumberOnly = NumberOnly; }
  void SetReadOnly(bool ReadOnly) override { this->ReadOnly = ReadOnly; }
  void SetMaxLength(int MaxLength) override { this->MaxLength = MaxLength; }
  void SetColor(TColor Color) override { this->Color = Color; }
  void Focus() override;
  bool HasFocus() const override;
  HDC GetWindowDC() override;
  void ReleaseDC(HDC DC) override;
  void InvalidateFrame() override { ++FrameInvalidations; }

  // Paints the frame (the edit's non-client area) into FrameSurface.
  const TPixelBuffer& PaintFrame();
  // The user clicks into the edit: it takes the focus.
  void UserFocus();
  // A key as the user presses it: the key-down handler, then for a character
  // the key-press handler, then the edit acts unless a handler consumed it.
  void PressKey(Word Key, char16_t Char = 0, TShiftState Shift = {});
  // Types each character of Text as a key press.
  void Type(const String& Text);
  void MouseEnter();
  void MouseLeave();
  void MouseDown(int X, int Y, TMouseButton Button = mbLeft);
  void MouseUp(int X, int Y, TMouseButton Button = mbLeft);

  HWND Handle;
  Window& Parent;
  TRect Bounds;
  TRect Insets;
  bool Visible = true;
  bool Enabled = true;
  String ToolTip;
  String Text;
  int Anchor = 0;  // the fixed end of the selection
  int Caret = 0;   // the moving end, where the caret stands
  TFontData Font;
  char16_t PasswordChar = 0;
  bool NumberOnly = false;
  bool ReadOnly = false;
  int MaxLength = 0;
  TColor Color = clWhite;
  int FrameInvalidations = 0;
  int ZOrder = 0;
  TPixelBuffer FrameSurface;
  int OpenWindowDCs = 0;

 private:
  void Act(Word Key, char16_t Char, TShiftState Shift);
  void Insert(const String& Value);
  void Replace(int Start, int Length, const String& Value);
  Backend& FOwner;
};

class WebView : public backend::NativeWebView {
 public:
  WebView(Backend& Owner, Window& Parent, HWND Handle);
  ~WebView() override;
  void SetBounds(const TRect& ParentBounds) override { Bounds = ParentBounds; }
  void SetVisible(bool Visible) override { this->Visible = Visible; }
  void SetEnabled(bool Enabled) override { this->Enabled = Enabled; }
  void SetToolTip(const String&) override {}
  void BringToFront() override;
  void SetBackgroundColor(TColor Color) override { Background = Color; }
  void LoadUri(const String& Uri) override { Loads.push_back(Uri); }

  HWND Handle;
  Window& Parent;
  TRect Bounds;
  bool Visible = true;
  bool Enabled = true;
  TColor Background = clWhite;
  std::vector<String> Loads;
  int ZOrder = 0;

 private:
  Backend& FOwner;
};

}  // namespace headless
