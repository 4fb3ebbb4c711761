/*
 * Keeps one widget as an overlay child for the lifetime of the object, and stores a pointer back
 * to the object on the widget under a data key. FocusNext relies on that key: it walks the
 * overlay's children, turns them into placements through Of and orders them by serial. Handlers
 * added with Connect are remembered until Detach, which the destructor runs before it destroys the
 * widget.
 */
#include "platform/gtk/gtk_child.h"

#include <algorithm>
#include <vector>

namespace gtkbackend {

namespace {

constexpr char KPlacementKey[] = "torvane-placement";
unsigned GSerial = 0;

}  // namespace

// Sinking the floating reference makes this object an owner of the widget, so the pointer stays
// valid even after the overlay lets go of it. The key is set before the widget joins the overlay,
// so Of can already find it there.
TChildPlacement::TChildPlacement(GtkOverlay* Overlay, GtkWidget* Widget, GtkWidget* FocusWidget)
    : FWidget(GTK_WIDGET(g_object_ref_sink(Widget))),
      FFocusWidget(FocusWidget),
      FOverlay(GTK_WIDGET(g_object_ref(Overlay))),
      FSerial(++GSerial) {
  g_object_set_data(G_OBJECT(FWidget), KPlacementKey, this);
  gtk_overlay_add_overlay(Overlay, FWidget);
  gtk_widget_show(FWidget);
}

TChildPlacement::~TChildPlacement() {
  Detach();
  // Once the key is cleared, Of returns null for a widget that somebody else still holds. The
  // references go last because the destroy call still needs the widget.
  g_object_set_data(G_OBJECT(FWidget), KPlacementKey, nullptr);
  gtk_widget_destroy(FWidget);
  g_object_unref(FWidget);
  g_object_unref(FOverlay);
}

void TChildPlacement::Connect(GtkWidget* Source, const char* Signal, GCallback Handler, gpointer Data,
                              bool After) {
  g_signal_connect_data(Source, Signal, Handler, Data, nullptr, After ? G_CONNECT_AFTER : GConnectFlags{});
  FConnections.push_back({Source, Data});
}

void TChildPlacement::Detach() {
  // This removes all handlers on Source that carry this Data, so a second entry with the same pair
  // matches nothing. No reference is held on Source, which must therefore still exist here.
  for (const TConnection& C : FConnections) g_signal_handlers_disconnect_by_data(C.Source, C.Data);
  FConnections.clear();
}

TChildPlacement* TChildPlacement::Of(GtkWidget* Child) {
  return static_cast<TChildPlacement*>(g_object_get_data(G_OBJECT(Child), KPlacementKey));
}

void TChildPlacement::SetBounds(const TRect& ParentBounds) {
  if (ParentBounds == FBounds) return;
  FBounds = ParentBounds;
  gtk_widget_queue_resize(FWidget);
}

void TChildPlacement::SetVisible(bool Visible) { gtk_widget_set_visible(FWidget, Visible); }

void TChildPlacement::SetEnabled(bool Enabled) { gtk_widget_set_sensitive(FWidget, Enabled); }

void TChildPlacement::SetToolTip(const String& Text) {
  gtk_widget_set_tooltip_text(FWidget, Text.empty() ? nullptr : ToUtf8(Text).c_str());
}

void TChildPlacement::SetAccessibleName(const String& Name) {
  // Asking for the accessible object creates it; a widget never named keeps
  // the one GTK makes when a screen reader asks.
  if (Name.empty() && !FNamed) return;
  // From now on an empty name is passed on too, which lets a caller clear an earlier one.
  FNamed = true;
  atk_object_set_name(gtk_widget_get_accessible(FFocusWidget), ToUtf8(Name).c_str());
}

void TChildPlacement::BringToFront() {
  // Position -1 is the end of the overlay's list, which is drawn on top. FSerial does not change,
  // so the focus order stays as it was.
  if (gtk_widget_get_parent(FWidget) == FOverlay) gtk_overlay_reorder_overlay(GTK_OVERLAY(FOverlay), FWidget, -1);
}

bool TChildPlacement::CanFocus() const {
  return gtk_widget_get_parent(FWidget) == FOverlay && gtk_widget_is_visible(FWidget) &&
         gtk_widget_is_sensitive(FWidget) && gtk_widget_get_can_focus(FFocusWidget);
}

void TChildPlacement::FocusNext(bool Forward) const {
  std::vector<const TChildPlacement*> Chain;
  GList* Children = gtk_container_get_children(GTK_CONTAINER(FOverlay));
  for (GList* L = Children; L; L = L->next) {
    const TChildPlacement* Child = Of(GTK_WIDGET(L->data));
    // This control is let in even when it cannot take the focus itself, because the search below
    // needs it as the starting point.
    if (Child && (Child == this || Child->CanFocus())) Chain.push_back(Child);
  }
  g_list_free(Children);
  std::sort(Chain.begin(), Chain.end(),
            [](const TChildPlacement* A, const TChildPlacement* B) { return A->FSerial < B->FSerial; });
  auto Here = std::find(Chain.begin(), Chain.end(), this);
  if (Chain.size() < 2 || Here == Chain.end()) return;
  const size_t Index = static_cast<size_t>(Here - Chain.begin());
  // Adding the size first keeps the unsigned index from wrapping below zero: with three entries,
  // going back from 0 gives (0 + 3 - 1) % 3 = 2, and going forward from 2 gives 0.
  const size_t Next = Forward ? (Index + 1) % Chain.size() : (Index + Chain.size() - 1) % Chain.size();
  GtkWidget* Target = Chain[Next]->FFocusWidget;
  // A plain grab would select the whole text of an entry.
  if (GTK_IS_ENTRY(Target))
    gtk_entry_grab_focus_without_selecting(GTK_ENTRY(Target));
  else
    gtk_widget_grab_focus(Target);
}

}  // namespace gtkbackend
