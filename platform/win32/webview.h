// The web view: a child window that hosts the system's web browser control
// in place once the first address comes, or, where the system has no HTML
// engine to show pages with, hands every address to the default browser and
// says so in its own area, so that no query is lost. The loading line is a
// small window of its own over the page's top edge.
#pragma once

#include "platform/win32/child.h"
#include "platform/win32/native.h"

#include <memory>

namespace win32 {

class TWin32Window;
class TBrowserSite;
class TWin32WebPage;

class TWin32WebView final : public backend::NativeWebView {
 public:
  TWin32WebView(TWin32Window& Parent, HWND Handle);
  ~TWin32WebView() override;
  TWin32WebView(const TWin32WebView&) = delete;
  TWin32WebView& operator=(const TWin32WebView&) = delete;

  void SetBounds(const TRect& ParentBounds) override;
  void SetVisible(bool Visible) override;
  void SetEnabled(bool Enabled) override { FPlace.SetEnabled(Enabled); }
  void SetToolTip(const String& Text) override { FPlace.SetToolTip(Text); }
  void SetAccessibleName(const String& Name) override;
  void BringToFront() override;

  void SetBackgroundColor(TColor Color) override;
  void LoadUri(const String& Uri) override;
  void Focus() override;
  void SetLoadLine(const TRect& Line, TColor Color) override;

  // Whether this system can show pages in place: its HTML document class can
  // be made. Asked once a run.
  static bool PagesCanShow();
  // Offers a key or wheel message to the page it is aimed at, as the
  // message loop must for a browser control (the page commands, Tab within
  // the page, the editing keys); true when the page took it.
  static bool TranslatePageMessage(MSG& Message);

 private:
  static LRESULT CALLBACK Procedure(WinHWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
  static LRESULT CALLBACK LineProcedure(WinHWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
  // Makes the browser control and its page on the first address; false
  // when the control could not be made.
  bool OpenPage();
  void SetNotice(const String& Notice);
  void PaintNotice();
  // Shows the loading line where the view is, above it, or hides it.
  void PlaceLine();

  HWND FHandle;
  WinHWND FWnd;
  TChildPlacement FPlace;
  TColor FColor = clWindow;
  TRect FBounds;
  bool FVisible = false;
  // The loading line, in the view's coordinates. Its window is a sibling of
  // the view's, stacked above it: the view clips its siblings, so neither it
  // nor the control inside it paints over the line. It lets the mouse through
  // to the page beneath, and it has no text for a screen reader to read.
  TRect FLine;
  TColor FLineColor = clNone;
  WinHWND FLineWnd = nullptr;
  // What the view says in place of a page it handed to the default browser.
  String FNotice;
  // The name the class layer gives the view.
  String FAccessibleName;
  std::unique_ptr<TBrowserSite> FSite;
  // After the site, so that it lets go of the control's events before the
  // control goes.
  std::unique_ptr<TWin32WebPage> FPage;
};

}  // namespace win32
