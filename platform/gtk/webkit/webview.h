// The web view: a WebKitWebView made on first need, on one ephemeral web
// context for the whole run, so that the tool writes no files. The loading
// line is drawn over the page in the view's own drawing.
#pragma once

#include <webkit2/webkit2.h>

#include "platform/backend/backend.h"
#include "platform/gtk/child.h"
#include "platform/gtk/webkit/webpage.h"

namespace gtk {

class TGtkWindow;

// The web engine of the run: its context, and a view made ahead of time so
// that the first page does not wait for the web process to start.
class TWebEngine {
 public:
  TWebEngine() = default;
  ~TWebEngine();
  TWebEngine(const TWebEngine&) = delete;
  TWebEngine& operator=(const TWebEngine&) = delete;

  // Makes the spare view and starts its web process soon, once the events
  // waiting now have been handled: making it holds the loop for a moment.
  void Prepare();
  // A view for a control, owned by the caller (a floating reference): the
  // spare one when there is one, else a new one.
  GtkWidget* TakeView();

 private:
  static gboolean PrepareNow(gpointer Self);
  WebKitWebContext* Context();
  GtkWidget* NewView();

  WebKitWebContext* FContext = nullptr;
  GtkWidget* FSpare = nullptr;
  guint FPrepareSource = 0;
  bool FPrepared = false;
};

class TGtkWebView final : public backend::NativeWebView {
 public:
  // View is a floating reference from TWebEngine::TakeView; Desktop receives
  // the addresses the page hands to the desktop.
  TGtkWebView(TGtkWindow& Parent, HWND Handle, GtkWidget* View, backend::Backend& Desktop);
  ~TGtkWebView() override;

  void SetBounds(const TRect& ParentBounds) override { FPlace.SetBounds(ParentBounds); }
  void SetVisible(bool Visible) override { FPlace.SetVisible(Visible); }
  void SetEnabled(bool Enabled) override { FPlace.SetEnabled(Enabled); }
  void SetToolTip(const String& Text) override { FPlace.SetToolTip(Text); }
  void SetAccessibleName(const String& Name) override { FPlace.SetAccessibleName(Name); }
  void BringToFront() override { FPlace.BringToFront(); }

  void SetBackgroundColor(TColor Color) override;
  void LoadUri(const String& Uri) override;
  void Focus() override;
  void SetLoadLine(const TRect& Line, TColor Color) override;

 private:
  static gboolean OnFocusChange(GtkWidget* Widget, GdkEventFocus* Event, gpointer Self);
  static gboolean OnDrawn(GtkWidget* Widget, cairo_t* Cr, gpointer Self);

  HWND FHandle;
  GtkWidget* FView;
  TChildPlacement FPlace;
  // After the placement, so that it lets go of the view before the view goes.
  TGtkWebPage FPage;
  // The loading line. Drawn after the view has drawn itself, in the same
  // drawing, it lies over the page at the view's own place and scale,
  // hidden with it, and, being no widget, takes no input and is nothing
  // assistive technology sees.
  TRect FLine;
  GdkRGBA FLineColor{};
  // The rows the line has ever covered: a drawing of the view within them
  // may be the line's alone, one reaching past them is the view's own.
  int FLineRows = 0;
};

}  // namespace gtk
