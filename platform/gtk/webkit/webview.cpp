#include "platform/gtk/webkit/webview.h"

#include <algorithm>

#include "platform/backend/callback.h"
#include "platform/gtk/text.h"
#include "platform/gtk/window.h"
#include "platform/gtk/webkit/sandbox.h"
#include "platform/inbound/inbound.h"

namespace gtk {

TWebEngine::~TWebEngine() {
  if (FPrepareSource) g_source_remove(FPrepareSource);
  if (FSpare) {
    gtk_widget_destroy(FSpare);
    g_object_unref(FSpare);
  }
  if (FContext) {
    g_object_unref(FContext);
    ForgetWebSandboxes();
  }
}

WebKitWebContext* TWebEngine::Context() {
  if (!FContext) {
    FContext = webkit_web_context_new_ephemeral();
    EnableWebSandbox(FContext);
    TGtkWebPage::PrepareContext(FContext);
    // The tool shows one page and never goes back: no page cache, no
    // resources kept for a next visit.
    webkit_web_context_set_cache_model(FContext, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  }
  return FContext;
}

GtkWidget* TWebEngine::NewView() {
  // The page is composited in software and handed to the window as an
  // image: GL content in the window would have GTK 3 paint all of it through
  // GL, a native edit's small repaints over the web view included.
  WebKitSettings* Settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(Settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // The tool shows ranking pages, not media; without media the engine never
  // starts its media framework, which would write its plugin registry into
  // the user's cache (the tool writes no files).
  webkit_settings_set_enable_media(Settings, FALSE);
  webkit_settings_set_enable_mediasource(Settings, FALSE);
  webkit_settings_set_enable_webaudio(Settings, FALSE);
  GtkWidget* View =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", Context(), "settings", Settings, nullptr));
  g_object_unref(Settings);
  return View;
}

void TWebEngine::Prepare() {
  if (FPrepared || FPrepareSource) return;
  FPrepareSource = g_idle_add_full(G_PRIORITY_LOW, &PrepareNow, this, nullptr);
}

gboolean TWebEngine::PrepareNow(gpointer Self) {
  auto* Engine = static_cast<TWebEngine*>(Self);
  Engine->FPrepareSource = 0;
  Engine->FPrepared = true;
  Engine->FSpare = GTK_WIDGET(g_object_ref_sink(Engine->NewView()));
  // An empty document makes WebKit start the web process now; the view is
  // never shown until a control takes it.
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(Engine->FSpare), "", nullptr);
  return G_SOURCE_REMOVE;
}

GtkWidget* TWebEngine::TakeView() {
  if (FPrepareSource) {
    g_source_remove(FPrepareSource);
    FPrepareSource = 0;
  }
  FPrepared = true;
  if (!FSpare) return NewView();
  GtkWidget* View = FSpare;
  FSpare = nullptr;
  // Hand the reference back as a floating one, as a new widget would be.
  g_object_force_floating(G_OBJECT(View));
  return View;
}

TGtkWebView::TGtkWebView(TGtkWindow& Parent, HWND Handle, GtkWidget* View, backend::Backend& Desktop)
    : FHandle(Handle), FView(View), FPlace(Parent.Overlay(), View), FPage(WEBKIT_WEB_VIEW(View), Handle, Desktop) {
  SetBackgroundColor(Parent.BackgroundColor());
  FPlace.Connect(FView, "focus-in-event", G_CALLBACK(OnFocusChange), this);
  FPlace.Connect(FView, "focus-out-event", G_CALLBACK(OnFocusChange), this);
  FPlace.Connect(FView, "draw", G_CALLBACK(OnDrawn), this, true);
}

TGtkWebView::~TGtkWebView() { FPlace.Detach(); }

void TGtkWebView::SetBackgroundColor(TColor Color) {
  const GdkRGBA Rgba = ToRgba(Color);
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(FView), &Rgba);
}

void TGtkWebView::LoadUri(const String& Uri) { FPage.Navigate(Uri); }

void TGtkWebView::Focus() { gtk_widget_grab_focus(FView); }

void TGtkWebView::SetLoadLine(const TRect& Line, TColor Color) {
  const GdkRGBA Rgba = ToRgba(Color);
  if (Line == FLine && gdk_rgba_equal(&Rgba, &FLineColor)) return;
  // Where the line was and where it goes: both start at the view's corner.
  const int Width = std::max(FLine.Right, Line.Right);
  const int Height = std::max(FLine.Bottom, Line.Bottom);
  FLine = Line;
  FLineColor = Rgba;
  FLineRows = std::max(FLineRows, Height);
  if (Width > 0 && Height > 0) gtk_widget_queue_draw_area(FView, 0, 0, Width, Height);
}

gboolean TGtkWebView::OnDrawn(GtkWidget*, cairo_t* Cr, gpointer Self) {
  auto* W = static_cast<TGtkWebView*>(Self);
  GdkRectangle Clip;
  if (gdk_cairo_get_clip_rectangle(Cr, &Clip) && Clip.y + Clip.height > W->FLineRows)
    backend::RunCallback("page paint", [&] { W->FPage.ViewDrawn(); });
  if (!W->FLine.IsEmpty()) {
    cairo_save(Cr);
    gdk_cairo_set_source_rgba(Cr, &W->FLineColor);
    cairo_rectangle(Cr, W->FLine.Left, W->FLine.Top, W->FLine.Width(), W->FLine.Height());
    cairo_fill(Cr);
    cairo_restore(Cr);
  }
  return FALSE;
}

gboolean TGtkWebView::OnFocusChange(GtkWidget*, GdkEventFocus* Event, gpointer Self) {
  auto* W = static_cast<TGtkWebView*>(Self);
  backend::RunCallback("web view focus", [&] { inbound::Focus(W->FHandle, Event->in != 0); });
  return FALSE;
}

}  // namespace gtk
