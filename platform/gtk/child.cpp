/*
 * Keeps one widget in an overlay for as long as the placement lives. The constructor takes
 * references to both and stores a back pointer on the widget, through which Of finds the bounds
 * SetBounds recorded. Handlers added with Connect are dropped by Detach, which the destructor runs
 * before it destroys the widget.
 */
#include "platform/gtk/child.h"

namespace gtk {

namespace {

constexpr char PlacementKey[] = "torvane-placement";

}  // namespace

// Sinking the floating reference keeps FWidget valid until the destructor, even if the overlay
// goes first.
TChildPlacement::TChildPlacement(GtkOverlay* Overlay, GtkWidget* Widget)
    : FWidget(GTK_WIDGET(g_object_ref_sink(Widget))), FOverlay(GTK_WIDGET(g_object_ref(Overlay))) {
  g_object_set_data(G_OBJECT(FWidget), PlacementKey, this);
  gtk_overlay_add_overlay(Overlay, FWidget);
  gtk_widget_show(FWidget);
}

TChildPlacement::~TChildPlacement() {
  Detach();
  // Another holder's reference may keep the widget alive; Of must then return null, not a dangling
  // pointer.
  g_object_set_data(G_OBJECT(FWidget), PlacementKey, nullptr);
  gtk_widget_destroy(FWidget);
  g_object_unref(FWidget);
  g_object_unref(FOverlay);
}

void TChildPlacement::Connect(GtkWidget* Source, const char* Signal, GCallback Handler, gpointer Data, bool After) {
  g_signal_connect_data(Source, Signal, Handler, Data, nullptr, After ? G_CONNECT_AFTER : GConnectFlags{});
  FConnections.push_back({Source, Data});
}

void TChildPlacement::Detach() {
  for (const TConnection& C : FConnections) g_signal_handlers_disconnect_by_data(C.Source, C.Data);
  FConnections.clear();
}

TChildPlacement* TChildPlacement::Of(GtkWidget* Child) {
  return static_cast<TChildPlacement*>(g_object_get_data(G_OBJECT(Child), PlacementKey));
}

void TChildPlacement::SetBounds(const TRect& ParentBounds) {
  if (ParentBounds == FBounds) return;
  FBounds = ParentBounds;
  // Only asks for a new layout; unchanged bounds cost none.
  gtk_widget_queue_resize(FWidget);
}

void TChildPlacement::SetVisible(bool Visible) { gtk_widget_set_visible(FWidget, Visible); }

void TChildPlacement::SetEnabled(bool Enabled) { gtk_widget_set_sensitive(FWidget, Enabled); }

void TChildPlacement::SetToolTip(const String& Text) {
  gtk_widget_set_tooltip_text(FWidget, Text.empty() ? nullptr : ToUtf8(Text).c_str());
}

void TChildPlacement::SetAccessibleName(const String& Name, GtkWidget* Target) {
  // Asking for the accessible object creates it; a widget never named keeps
  // the one GTK makes when a screen reader asks.
  if (Name.empty() && !FNamed) return;
  // From here on an empty name also goes through, so a name once given can be cleared.
  FNamed = true;
  atk_object_set_name(gtk_widget_get_accessible(Target ? Target : FWidget), ToUtf8(Name).c_str());
}

void TChildPlacement::BringToFront() {
  // Index -1 moves the widget last, which is drawn on top.
  if (gtk_widget_get_parent(FWidget) == FOverlay) gtk_overlay_reorder_overlay(GTK_OVERLAY(FOverlay), FWidget, -1);
}

}  // namespace gtk
