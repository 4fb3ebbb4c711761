#include "platform/gtk/window.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>

#include "platform/drawing/pixels.h"
#include "platform/gtk/accessible.h"
#include "platform/gtk/child.h"
#include "platform/backend/callback.h"
#include "platform/cairo/context.h"
#include "platform/gtk/input.h"
#include "platform/gtk/text.h"
#include "platform/inbound/inbound.h"
#include "platform/base/messages.h"

namespace gtk {

namespace {

constexpr gint SurfaceEvents = GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                               GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK;

const char* CursorName(TCursor Cursor) {
  switch (Cursor) {
    case crNone: return "none";
    case crCross: return "crosshair";
    case crIBeam: return "text";
    case crSizeNESW: return "nesw-resize";
    case crSizeNS: return "ns-resize";
    case crSizeNWSE: return "nwse-resize";
    case crSizeWE: return "ew-resize";
    case crHandPoint: return "pointer";
    default: return "default";
  }
}

bool EdgeOf(int HitCode, GdkWindowEdge& Edge) {
  switch (HitCode) {
    case HTLEFT: Edge = GDK_WINDOW_EDGE_WEST; return true;
    case HTRIGHT: Edge = GDK_WINDOW_EDGE_EAST; return true;
    case HTTOP: Edge = GDK_WINDOW_EDGE_NORTH; return true;
    case HTTOPLEFT: Edge = GDK_WINDOW_EDGE_NORTH_WEST; return true;
    case HTTOPRIGHT: Edge = GDK_WINDOW_EDGE_NORTH_EAST; return true;
    case HTBOTTOM: Edge = GDK_WINDOW_EDGE_SOUTH; return true;
    case HTBOTTOMLEFT: Edge = GDK_WINDOW_EDGE_SOUTH_WEST; return true;
    case HTBOTTOMRIGHT: Edge = GDK_WINDOW_EDGE_SOUTH_EAST; return true;
    default: return false;
  }
}

// The class layer names the button held by its native number: 1 left,
// 2 middle, 3 right.
gint GdkButton(int Button) { return Button >= 1 && Button <= 3 ? Button : 1; }

gboolean ReturnFreedMemory(gpointer) {
  malloc_trim(0);
  return G_SOURCE_REMOVE;
}

GdkPixbuf* PixbufOf(const TPixelBuffer& Image) {
  GdkPixbuf* Pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, Image.Width, Image.Height);
  if (!Pixbuf) return nullptr;
  const int Stride = gdk_pixbuf_get_rowstride(Pixbuf);
  guchar* Pixels = gdk_pixbuf_get_pixels(Pixbuf);
  for (int Y = 0; Y < Image.Height; ++Y) {
    guchar* Row = Pixels + static_cast<size_t>(Y) * Stride;
    for (int X = 0; X < Image.Width; ++X) {
      const std::uint32_t P = draw::Unpremultiply(Image.At(X, Y));
      Row[4 * X + 0] = static_cast<guchar>(P >> 16);
      Row[4 * X + 1] = static_cast<guchar>(P >> 8);
      Row[4 * X + 2] = static_cast<guchar>(P);
      Row[4 * X + 3] = static_cast<guchar>(P >> 24);
    }
  }
  return Pixbuf;
}

// GDK hands a painted frame to the X server only when the main loop next
// looks for events, so a timer or idle that is already due would run first
// and hold the frame back for as long as it works. Sending it at the end of
// every paint shows each frame as soon as it is drawn.
void SendPaintedFrame(GdkFrameClock*, gpointer Display) { gdk_display_flush(static_cast<GdkDisplay*>(Display)); }

void SendFramesOnceRealized(GtkWidget* Window, gpointer) {
  g_signal_connect(gtk_widget_get_frame_clock(Window), "after-paint", G_CALLBACK(SendPaintedFrame),
                   gtk_widget_get_display(Window));
}

}  // namespace

TGtkWindow::TGtkWindow(HWND Handle)
    : FHandle(Handle),
      FWindow(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      FOverlay(gtk_overlay_new()),
      FSurface(NewFormSurface(Handle)),
      FCss(gtk_css_provider_new()) {
  g_object_ref_sink(FWindow);
  gtk_window_set_decorated(Window(), FALSE);
  gtk_style_context_add_provider(gtk_widget_get_style_context(FWindow), GTK_STYLE_PROVIDER(FCss),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  SetBackgroundColor(FColor);

  gtk_widget_add_events(FSurface, SurfaceEvents);
  gtk_container_add(GTK_CONTAINER(FOverlay), FSurface);
  gtk_container_add(GTK_CONTAINER(FWindow), FOverlay);
  gtk_widget_show(FSurface);
  gtk_widget_show(FOverlay);

  g_signal_connect(FSurface, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(FSurface, "button-press-event", G_CALLBACK(OnButton), this);
  g_signal_connect(FSurface, "button-release-event", G_CALLBACK(OnButton), this);
  g_signal_connect(FSurface, "motion-notify-event", G_CALLBACK(OnMotion), this);
  g_signal_connect(FSurface, "enter-notify-event", G_CALLBACK(OnCrossing), this);
  g_signal_connect(FSurface, "leave-notify-event", G_CALLBACK(OnCrossing), this);
  g_signal_connect(FSurface, "realize", G_CALLBACK(OnRealize), this);
  g_signal_connect(FOverlay, "get-child-position", G_CALLBACK(OnChildPosition), this);
  g_signal_connect(FWindow, "key-press-event", G_CALLBACK(OnKey), this);
  g_signal_connect(FWindow, "key-release-event", G_CALLBACK(OnKey), this);
  g_signal_connect(FWindow, "configure-event", G_CALLBACK(OnConfigure), this);
  g_signal_connect(FWindow, "window-state-event", G_CALLBACK(OnWindowState), this);
  g_signal_connect(FWindow, "focus-in-event", G_CALLBACK(OnFocusChange), this);
  g_signal_connect(FWindow, "focus-out-event", G_CALLBACK(OnFocusChange), this);
  g_signal_connect(FWindow, "focus", G_CALLBACK(OnFocusMove), this);
  g_signal_connect(FWindow, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(FWindow, "realize", G_CALLBACK(SendFramesOnceRealized), nullptr);
}

TGtkWindow::~TGtkWindow() {
  // Controls that outlive their form must not hear of its destruction.
  GList* Children = gtk_container_get_children(GTK_CONTAINER(FOverlay));
  for (GList* L = Children; L; L = L->next)
    if (TChildPlacement* Child = TChildPlacement::Of(GTK_WIDGET(L->data))) Child->Detach();
  g_list_free(Children);
  g_signal_handlers_disconnect_by_data(FSurface, this);
  g_signal_handlers_disconnect_by_data(FOverlay, this);
  g_signal_handlers_disconnect_by_data(FWindow, this);
  gtk_widget_destroy(FWindow);
  g_object_unref(FWindow);
  g_object_unref(FCss);
}

void TGtkWindow::SetTitle(const String& Title) { gtk_window_set_title(Window(), ToUtf8(Title).c_str()); }

void TGtkWindow::SetIcons(const std::vector<TPixelBuffer>& Icons) {
  GList* List = nullptr;
  for (const TPixelBuffer& Icon : Icons)
    if (Icon.Width > 0 && Icon.Height > 0)
      if (GdkPixbuf* Pixbuf = PixbufOf(Icon)) List = g_list_append(List, Pixbuf);
  // A realized window's icons go to GDK, which hands them to the window
  // manager and keeps no copy; GTK would keep the whole list for a window it
  // realizes again, which a window here never is. Before that, GTK holds
  // them until it realizes the window.
  if (GdkWindow* Realized = gtk_widget_get_window(FWindow))
    gdk_window_set_icon_list(Realized, List);
  else
    gtk_window_set_icon_list(Window(), List);
  g_list_free_full(List, g_object_unref);
  // The icons come after the first frame, and what they took to decode and
  // convert (freed by the caller too once this returns) is the largest
  // memory start-up frees; glibc keeps freed memory in the middle of its
  // heap until it is asked to give it back.
  g_idle_add_full(G_PRIORITY_LOW, &ReturnFreedMemory, nullptr, nullptr);
}

void TGtkWindow::SetBounds(const TRect& ScreenBounds) {
  gtk_window_move(Window(), ScreenBounds.Left, ScreenBounds.Top);
  gtk_window_resize(Window(), std::max(1, ScreenBounds.Width()), std::max(1, ScreenBounds.Height()));
  // GTK moves a shown window at once but sends its new size only at the next
  // layout. A maximise asked for before then would reach the window manager
  // first, and the size would be lost from the normal rectangle that a
  // restore returns to; so the size goes out now, in the order asked.
  if (gtk_widget_get_mapped(FWindow)) gtk_container_check_resize(GTK_CONTAINER(FWindow));
}

void TGtkWindow::SetBackgroundColor(TColor Color) {
  FColor = Color;
  const std::string Css = "window { background-color: " + CssColor(Color) + "; background-image: none; }";
  gtk_css_provider_load_from_data(FCss, Css.c_str(), -1, nullptr);
}

void TGtkWindow::Show() { gtk_widget_show(FWindow); }

void TGtkWindow::Hide() { gtk_widget_hide(FWindow); }

void TGtkWindow::SetState(TWindowState State) {
  switch (State) {
    case wsMinimized: gtk_window_iconify(Window()); break;
    case wsMaximized:
      gtk_window_deiconify(Window());
      gtk_window_maximize(Window());
      break;
    case wsNormal:
      gtk_window_deiconify(Window());
      gtk_window_unmaximize(Window());
      break;
  }
}

void TGtkWindow::Invalidate(const TRect& Area) {
  if (Area.IsEmpty()) return;
  gtk_widget_queue_draw_area(FSurface, Area.Left, Area.Top, Area.Width(), Area.Height());
}

void TGtkWindow::BeginMoveDrag(int Button, TPoint Screen, std::uint32_t Time) {
  gtk_window_begin_move_drag(Window(), GdkButton(Button), Screen.X, Screen.Y, Time);
}

void TGtkWindow::BeginResizeDrag(int HitCode, int Button, TPoint Screen, std::uint32_t Time) {
  GdkWindowEdge Edge;
  if (!EdgeOf(HitCode, Edge)) return;
  gtk_window_begin_resize_drag(Window(), Edge, GdkButton(Button), Screen.X, Screen.Y, Time);
}

void TGtkWindow::SetCursor(TCursor Cursor) {
  if (Cursor == FCursor) return;
  FCursor = Cursor;
  ApplyCursor();
}

void TGtkWindow::ApplyCursor() {
  GdkWindow* Target = gtk_widget_get_window(FSurface);
  if (!Target) return;
  GdkCursor* Cursor = FCursor == crDefault || FCursor == crArrow
                          ? nullptr
                          : gdk_cursor_new_from_name(gdk_window_get_display(Target), CursorName(FCursor));
  gdk_window_set_cursor(Target, Cursor);
  if (Cursor) g_object_unref(Cursor);
}

void TGtkWindow::SetToolTip(const String& Text) {
  gtk_widget_set_tooltip_text(FSurface, Text.empty() ? nullptr : ToUtf8(Text).c_str());
}

void TGtkWindow::Activate() { gtk_window_present(Window()); }

bool TGtkWindow::IsActive() const { return gtk_window_is_active(Window()); }

inbound::MouseInput TGtkWindow::MouseAt(double X, double Y, double RootX, double RootY, guint State,
                                        guint32 Time) const {
  inbound::MouseInput Input;
  Input.Client = Point(static_cast<int>(std::floor(X)), static_cast<int>(std::floor(Y)));
  Input.Screen = Point(static_cast<int>(std::floor(RootX)), static_cast<int>(std::floor(RootY)));
  Input.Shift = ShiftState(State);
  Input.Time = Time;
  return Input;
}

gboolean TGtkWindow::OnDraw(GtkWidget*, cairo_t* Cr, gpointer Self) {
  auto* W = static_cast<TGtkWindow*>(Self);
  backend::RunCallback("expose", [&] {
    double X1, Y1, X2, Y2;
    cairo_clip_extents(Cr, &X1, &Y1, &X2, &Y2);
    const TRect Damage = Rect(static_cast<int>(std::floor(X1)), static_cast<int>(std::floor(Y1)),
                              static_cast<int>(std::ceil(X2)), static_cast<int>(std::ceil(Y2)));
    const draw::TContextHolder DC(draw::WrapCairo(Cr));
    inbound::Expose(W->FHandle, DC.get(), Damage);
  });
  return TRUE;
}

gboolean TGtkWindow::OnButton(GtkWidget*, GdkEventButton* Event, gpointer Self) {
  auto* W = static_cast<TGtkWindow*>(Self);
  backend::RunCallback("mouse button", [&] {
    if (IsSecondPressOfDoubleClick(Event)) return;
    inbound::MouseInput Input = W->MouseAt(Event->x, Event->y, Event->x_root, Event->y_root, Event->state, Event->time);
    Input.Button = MouseButton(Event->button);
    switch (Event->type) {
      case GDK_BUTTON_PRESS: Input.Action = inbound::MouseAction::Down; break;
      case GDK_2BUTTON_PRESS: Input.Action = inbound::MouseAction::DoubleClick; break;
      case GDK_BUTTON_RELEASE: Input.Action = inbound::MouseAction::Up; break;
      default: return;
    }
    inbound::Mouse(W->FHandle, Input);
  });
  return TRUE;
}

gboolean TGtkWindow::OnMotion(GtkWidget*, GdkEventMotion* Event, gpointer Self) {
  auto* W = static_cast<TGtkWindow*>(Self);
  backend::RunCallback("mouse move", [&] {
    inbound::MouseInput Input = W->MouseAt(Event->x, Event->y, Event->x_root, Event->y_root, Event->state, Event->time);
    Input.Action = inbound::MouseAction::Move;
    inbound::Mouse(W->FHandle, Input);
  });
  return TRUE;
}

gboolean TGtkWindow::OnCrossing(GtkWidget*, GdkEventCrossing* Event, gpointer Self) {
  auto* W = static_cast<TGtkWindow*>(Self);
  backend::RunCallback("mouse crossing", [&] {
    if (Event->detail == GDK_NOTIFY_INFERIOR) return;
    inbound::MouseInput Input = W->MouseAt(Event->x, Event->y, Event->x_root, Event->y_root, Event->state, Event->time);
    Input.Action = Event->type == GDK_ENTER_NOTIFY ? inbound::MouseAction::Enter : inbound::MouseAction::Leave;
    inbound::Mouse(W->FHandle, Input);
  });
  return FALSE;
}

void TGtkWindow::OnRealize(GtkWidget*, gpointer Self) {
  backend::RunCallback("realize", [&] { static_cast<TGtkWindow*>(Self)->ApplyCursor(); });
}

gboolean TGtkWindow::OnKey(GtkWidget*, GdkEventKey* Event, gpointer Self) {
  auto* W = static_cast<TGtkWindow*>(Self);
  return backend::RunCallback<gboolean>("key", FALSE, [&]() -> gboolean {
    // A focused windowed control handles its own keys.
    if (gtk_window_get_focus(W->Window())) return FALSE;
    if (Event->type != GDK_KEY_PRESS)
      return inbound::KeyReleased(W->FHandle, VirtualKey(Event), KeyShiftState(Event)) ? TRUE : FALSE;
    const inbound::KeystrokeResult Result =
        inbound::KeyPressed(W->FHandle, VirtualKey(Event), KeyChars(Event), KeyShiftState(Event));
    return Result.KeyConsumed || Result.CharsConsumed ? TRUE : FALSE;
  });
}

gboolean TGtkWindow::OnConfigure(GtkWidget*, GdkEventConfigure* Event, gpointer Self) {
  auto* W = static_cast<TGtkWindow*>(Self);
  backend::RunCallback(
      "configure", [&] { inbound::Configure(W->FHandle, Bounds(Event->x, Event->y, Event->width, Event->height)); });
  return FALSE;
}

gboolean TGtkWindow::OnWindowState(GtkWidget*, GdkEventWindowState* Event, gpointer Self) {
  auto* W = static_cast<TGtkWindow*>(Self);
  backend::RunCallback("window state", [&] {
    const GdkWindowState S = Event->new_window_state;
    const TWindowState State = (S & GDK_WINDOW_STATE_ICONIFIED)   ? wsMinimized
                               : (S & GDK_WINDOW_STATE_MAXIMIZED) ? wsMaximized
                                                                  : wsNormal;
    // The event comes for every change of GDK's state flags, the focus's
    // included.
    if (W->StateChanged(State)) inbound::WindowState(W->FHandle, State);
  });
  return FALSE;
}

gboolean TGtkWindow::OnFocusChange(GtkWidget*, GdkEventFocus* Event, gpointer Self) {
  auto* W = static_cast<TGtkWindow*>(Self);
  backend::RunCallback("window activation", [&] { inbound::WindowActive(W->FHandle, Event->in != 0); });
  return FALSE;
}

// GTK moves the focus through its own chain when a key nobody took reaches
// the window's bindings: Tab or Shift+Tab that left the page (the web view
// hands such keys back), arrows. The focus moves in the form's tab order
// instead, and only by Tab. The web view also gives the focus up on its own
// when Tab leaves the page, before it hands the key back; the key alone
// moves the focus, once. The focus the window gives itself when it is shown
// (nothing holds it yet) stays GTK's; the form then picks its first control.
gboolean TGtkWindow::OnFocusMove(GtkWidget*, GtkDirectionType Direction, gpointer Self) {
  auto* W = static_cast<TGtkWindow*>(Self);
  return backend::RunCallback<gboolean>("focus move", FALSE, [&]() -> gboolean {
    if (!gtk_window_get_focus(W->Window())) return FALSE;
    GdkEvent* Current = gtk_get_current_event();
    const bool ByKey = Current && Current->type == GDK_KEY_PRESS;
    if (Current) gdk_event_free(Current);
    if (ByKey && (Direction == GTK_DIR_TAB_FORWARD || Direction == GTK_DIR_TAB_BACKWARD))
      inbound::FocusNext(W->FHandle, Direction == GTK_DIR_TAB_FORWARD);
    return TRUE;
  });
}

gboolean TGtkWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer Self) {
  auto* W = static_cast<TGtkWindow*>(Self);
  backend::RunCallback("close request", [&] { inbound::CloseRequest(W->FHandle); });
  return TRUE;
}

gboolean TGtkWindow::OnChildPosition(GtkOverlay*, GtkWidget* Child, GdkRectangle* Allocation, gpointer) {
  const TChildPlacement* Placement = TChildPlacement::Of(Child);
  if (!Placement) return FALSE;
  const TRect& R = Placement->Bounds();
  // GTK cannot allocate an empty widget; a control of no size sits at its
  // place with one pixel.
  Allocation->x = R.Left;
  Allocation->y = R.Top;
  Allocation->width = std::max(1, R.Width());
  Allocation->height = std::max(1, R.Height());
  return TRUE;
}

}  // namespace gtk
