// A top-level form as a GTK window: an undecorated GtkWindow holding an overlay
// whose main child is the drawing surface of the form and its windowless
// controls, and whose overlay children are the windowed controls.
#pragma once

#include <gtk/gtk.h>

#include "platform/backend/backend.h"
#include "platform/inbound/inbound.h"

namespace gtk {

// Requests from the class layer go out through the overrides, and GTK's signals come back through
// the static handlers, which get the object as Self and report to inbound under FHandle. The
// handlers hold this object's address, so it is not copyable, and the destructor disconnects them
// before it destroys the widgets.
class TGtkWindow final : public backend::NativeWindow {
 public:
  explicit TGtkWindow(HWND Handle);
  ~TGtkWindow() override;
  TGtkWindow(const TGtkWindow&) = delete;
  TGtkWindow& operator=(const TGtkWindow&) = delete;

  void SetTitle(const String& Title) override;
  void SetIcons(const std::vector<TPixelBuffer>& Icons) override;
  void SetBounds(const TRect& ScreenBounds) override;
  void SetBackgroundColor(TColor Color) override;
  void Show() override;
  void Hide() override;
  void SetState(TWindowState State) override;
  void Invalidate(const TRect& Area) override;
  void BeginMoveDrag(int Button, TPoint Screen, std::uint32_t Time) override;
  // A HitCode that names no border or corner starts no drag.
  void BeginResizeDrag(int HitCode, int Button, TPoint Screen, std::uint32_t Time) override;
  void SetCursor(TCursor Cursor) override;
  void SetToolTip(const String& Text) override;
  void Activate() override;
  bool IsActive() const override;

  GtkWindow* Window() const { return GTK_WINDOW(FWindow); }
  GtkOverlay* Overlay() const { return GTK_OVERLAY(FOverlay); }
  TColor BackgroundColor() const { return FColor; }

 private:
  static gboolean OnDraw(GtkWidget* Widget, cairo_t* Cr, gpointer Self);
  static gboolean OnButton(GtkWidget* Widget, GdkEventButton* Event, gpointer Self);
  static gboolean OnMotion(GtkWidget* Widget, GdkEventMotion* Event, gpointer Self);
  static gboolean OnCrossing(GtkWidget* Widget, GdkEventCrossing* Event, gpointer Self);
  static void OnRealize(GtkWidget* Widget, gpointer Self);
  static gboolean OnKey(GtkWidget* Widget, GdkEventKey* Event, gpointer Self);
  static gboolean OnConfigure(GtkWidget* Widget, GdkEventConfigure* Event, gpointer Self);
  // Minimized is tested first, so a window both iconified and maximized reports wsMinimized.
  static gboolean OnWindowState(GtkWidget* Widget, GdkEventWindowState* Event, gpointer Self);
  static gboolean OnFocusChange(GtkWidget* Widget, GdkEventFocus* Event, gpointer Self);
  static gboolean OnFocusMove(GtkWidget* Widget, GtkDirectionType Direction, gpointer Self);
  // Returns TRUE, which keeps GTK from destroying the window: the close is only passed on as a
  // request.
  static gboolean OnDelete(GtkWidget* Widget, GdkEvent* Event, gpointer Self);
  static gboolean OnChildPosition(GtkOverlay* Overlay, GtkWidget* Child, GdkRectangle* Allocation, gpointer Self);

  // Does nothing while the surface has no GdkWindow; OnRealize calls it again, so a cursor chosen
  // earlier still takes effect.
  void ApplyCursor();
  // Coordinates are floored, not truncated: -0.5 becomes -1, so a point just left of the surface
  // stays outside it.
  inbound::MouseInput MouseAt(double X, double Y, double RootX, double RootY, guint State, guint32 Time) const;

  HWND FHandle;
  // Holds a reference of its own, released after the widget is destroyed; the overlay and surface
  // belong to their containers.
  GtkWidget* FWindow;
  GtkWidget* FOverlay;
  GtkWidget* FSurface;
  GtkCssProvider* FCss;
  TColor FColor = clBtnFace;
  TCursor FCursor = crDefault;
};

}  // namespace gtk
