/*
 * Shows the controls a form paints on one GTK drawing area to assistive technology as a tree of
 * ATK objects. The widget's accessible object keeps a child for each item that
 * inbound::AccessibleItems lists, and Refresh reconciles the two after a painted frame or when the
 * child count is asked for. Children answer from the last item Describe stored in them and reach
 * the surface through a weak pointer. A click requested on a child goes back through the main loop
 * to inbound::AccessibleClick. Once the widget is gone the handle is null, the children are
 * retired, and those still held elsewhere report themselves defunct.
 */
#include "platform/gtk/accessible.h"

#include <gtk/gtk-a11y.h>

#include <algorithm>
#include <vector>

#include "platform/backend/accessibility.h"
#include "platform/backend/callback.h"
#include "platform/base/strings.h"
#include "platform/inbound/accessibility.h"

namespace gtk {

namespace {

// ---- The surface widget: a drawing area that knows its form -----------------

struct TorvaneFormSurface {
  GtkDrawingArea Parent;
  // Null until NewFormSurface fills it in. SurfaceInitialize copies it once, so it must be set
  // before anything asks the widget for its accessible object.
  HWND Handle;
};

struct TorvaneFormSurfaceClass {
  GtkDrawingAreaClass ParentClass;
};

// Declared ahead of its G_DEFINE_TYPE because the widget's class_init below already needs the
// type.
GType torvane_surface_accessible_get_type();

G_DEFINE_TYPE(TorvaneFormSurface, torvane_form_surface, GTK_TYPE_DRAWING_AREA)

void torvane_form_surface_init(TorvaneFormSurface* Self) { Self->Handle = nullptr; }

void torvane_form_surface_class_init(TorvaneFormSurfaceClass* Class) {
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(Class), torvane_surface_accessible_get_type());
}

// ---- One control the form draws ----------------------------------------------

struct TControlState {
  // What Describe stored last. Key 0 stands for a child not yet described.
  backend::TAccessibleItem Item;
  // The surface's accessible object, held weakly: it holds this one.
  AtkObject* Surface = nullptr;
  // Set by Retire and never cleared; a control that comes back gets a new child.
  bool Defunct = false;
};

struct TorvaneControlAccessible {
  AtkObject Parent;
  // On the heap because GObject hands out zeroed memory and runs no C++ constructors: the init
  // function creates it and finalize deletes it.
  TControlState* State;
};

struct TorvaneControlAccessibleClass {
  AtkObjectClass ParentClass;
};

void torvane_control_accessible_component_init(AtkComponentIface* Iface);
void torvane_control_accessible_action_init(AtkActionIface* Iface);

G_DEFINE_TYPE_WITH_CODE(TorvaneControlAccessible, torvane_control_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, torvane_control_accessible_component_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, torvane_control_accessible_action_init))

// A picture: the same, and an image as well.
struct TorvaneImageAccessible {
  // Has to stay the first member: ControlState casts an image to TorvaneControlAccessible, which
  // works only while both start at the same address.
  TorvaneControlAccessible Parent;
};

struct TorvaneImageAccessibleClass {
  TorvaneControlAccessibleClass ParentClass;
};

void torvane_image_accessible_image_init(AtkImageIface* Iface);

G_DEFINE_TYPE_WITH_CODE(TorvaneImageAccessible, torvane_image_accessible, torvane_control_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_IMAGE, torvane_image_accessible_image_init))

// ---- The surface's accessible object -------------------------------------------

struct TSurfaceState {
  HWND Handle = nullptr;
  // One reference each, in the order the class layer gives.
  std::vector<AtkObject*> Children;
  // The frame clock whose paints we follow, held weakly.
  GdkFrameClock* Clock = nullptr;
};

struct TorvaneSurfaceAccessible {
  GtkWidgetAccessible Parent;
  TSurfaceState* State;
};

struct TorvaneSurfaceAccessibleClass {
  GtkWidgetAccessibleClass ParentClass;
};

G_DEFINE_TYPE(TorvaneSurfaceAccessible, torvane_surface_accessible, GTK_TYPE_WIDGET_ACCESSIBLE)

TControlState& ControlState(gpointer Object) { return *static_cast<TorvaneControlAccessible*>(Object)->State; }

// Instance, base and interface pointers of a GObject share one address, so any of them may be
// passed. The cast is unchecked; the object must be a surface accessible.
TSurfaceState& SurfaceState(gpointer Object) { return *static_cast<TorvaneSurfaceAccessible*>(Object)->State; }

AtkRole AtkRoleOf(TAccessibleRole Role) {
  switch (Role) {
    case TAccessibleRole::Label: return ATK_ROLE_LABEL;
    case TAccessibleRole::PushButton: return ATK_ROLE_PUSH_BUTTON;
    case TAccessibleRole::Link: return ATK_ROLE_LINK;
    case TAccessibleRole::Image: return ATK_ROLE_IMAGE;
    case TAccessibleRole::None: break;
  }
  return ATK_ROLE_UNKNOWN;
}

// Takes a new description, telling listeners of what changed.
void Describe(AtkObject* Child, const backend::TAccessibleItem& Item) {
  TControlState& State = ControlState(Child);
  // The role is set on the first description only. That is enough because SameControl never
  // matches an item whose role differs.
  const bool First = State.Item.Key == 0;
  const backend::TAccessibleItem Old = State.Item;
  // Stored before any notification goes out, so a listener that queries the child in response
  // reads the new values.
  State.Item = Item;
  if (First) atk_object_set_role(Child, AtkRoleOf(Item.Role));
  if (First || Old.Name != Item.Name) atk_object_set_name(Child, ToUtf8(Item.Name).c_str());
  if (First || Old.Description != Item.Description) atk_object_set_description(Child, ToUtf8(Item.Description).c_str());
  // A first description reports no state change: nobody holds the child yet, and ControlStates
  // works the states out on request.
  if (!First && Old.Enabled != Item.Enabled) {
    atk_object_notify_state_change(Child, ATK_STATE_ENABLED, Item.Enabled);
    atk_object_notify_state_change(Child, ATK_STATE_SENSITIVE, Item.Enabled);
  }
}

// Returns a child with one reference, which passes to the caller and ends up in
// TSurfaceState::Children.
AtkObject* NewChild(AtkObject* Surface, const backend::TAccessibleItem& Item) {
  const GType Type =
      Item.Role == TAccessibleRole::Image ? torvane_image_accessible_get_type() : torvane_control_accessible_get_type();
  auto* Child = ATK_OBJECT(g_object_new(Type, nullptr));
  TControlState& State = ControlState(Child);
  State.Surface = Surface;
  // GObject writes null into State.Surface when the surface dies, so children held by a screen
  // reader can outlive it. ControlFinalize has to take the pointer back.
  g_object_add_weak_pointer(G_OBJECT(Surface), reinterpret_cast<gpointer*>(&State.Surface));
  Describe(Child, Item);
  return Child;
}

// A child whose control is gone: whoever still holds it sees it defunct.
void Retire(AtkObject* Child) {
  // The flag comes before the signal so that a listener asking for the states sees it; the list's
  // reference goes last, as that may free the child.
  ControlState(Child).Defunct = true;
  atk_object_notify_state_change(Child, ATK_STATE_DEFUNCT, TRUE);
  g_object_unref(Child);
}

// The role counts as well as the key because it decides the GType, fixed at creation. If key 7
// turns from Label to Image, the old child is retired and a new one of the image type made.
bool SameControl(AtkObject* Child, const backend::TAccessibleItem& Item) {
  const backend::TAccessibleItem& Known = ControlState(Child).Item;
  return Known.Key == Item.Key && Known.Role == Item.Role;
}

// Brings the children in line with what the class layer says now.
void Refresh(AtkObject* Surface) {
  TSurfaceState& State = SurfaceState(Surface);
  if (!State.Handle) return;
  const std::vector<backend::TAccessibleItem> Items = inbound::AccessibleItems(State.Handle);
  // The gone ones first, from the end, so that each index reported is right
  // when it is reported.
  for (int I = static_cast<int>(State.Children.size()) - 1; I >= 0; --I) {
    AtkObject* Child = State.Children[I];
    // With children A, B, C, D of which B and D are gone, D is reported at 3 and then B at 1.
    // Going forwards, B's removal would have shifted D to 2.
    if (std::any_of(Items.begin(), Items.end(), [&](const auto& Item) { return SameControl(Child, Item); })) continue;
    State.Children.erase(State.Children.begin() + I);
    g_signal_emit_by_name(Surface, "children-changed::remove", I, Child);
    Retire(Child);
  }
  // Rebuilt in the order of Items. A surviving child moves across with the reference it has, so
  // nothing is reffed or unreffed here. Children A, C against items A, B, C give Next = A, B, C
  // and Added = false, true, false.
  std::vector<AtkObject*> Next;
  std::vector<bool> Added;
  for (const backend::TAccessibleItem& Item : Items) {
    const auto Known = std::find_if(State.Children.begin(), State.Children.end(),
                                    [&](AtkObject* Child) { return SameControl(Child, Item); });
    if (Known != State.Children.end()) {
      Describe(*Known, Item);
      Next.push_back(*Known);
      Added.push_back(false);
    } else {
      Next.push_back(NewChild(Surface, Item));
      Added.push_back(true);
    }
  }
  // The new list is in place before additions are announced, so a listener that asks for the child
  // at the reported index, 1 for B above, finds it.
  State.Children = std::move(Next);
  for (size_t I = 0; I < Added.size(); ++I)
    if (Added[I]) g_signal_emit_by_name(Surface, "children-changed::add", static_cast<gint>(I), State.Children[I]);
}

// Announce is false during finalization, when the surface can no longer emit signals.
void DropChildren(AtkObject* Surface, bool Announce) {
  TSurfaceState& State = SurfaceState(Surface);
  // Moved out first, so that a listener called during the loop finds the surface already without
  // children.
  std::vector<AtkObject*> Children = std::move(State.Children);
  State.Children.clear();
  for (int I = static_cast<int>(Children.size()) - 1; I >= 0; --I) {
    if (Announce) g_signal_emit_by_name(Surface, "children-changed::remove", I, Children[I]);
    Retire(Children[I]);
  }
}

// Every frame the window paints may show a control shown, hidden, renamed
// or moved; the children follow after it.
void OnAfterPaint(AtkObject* Surface) {
  backend::RunCallback("accessible refresh", [&] { Refresh(Surface); });
}

void FollowFrameClock(AtkObject* Surface, GtkWidget* Widget) {
  TSurfaceState& State = SurfaceState(Surface);
  GdkFrameClock* Clock = gtk_widget_get_frame_clock(Widget);
  // No clock exists before the widget is realized. The clock already followed is skipped, or each
  // realize would add another refresh per frame.
  if (!Clock || Clock == State.Clock) return;
  // Left in place, the old clock's end would set State.Clock to null while it points to the new
  // one.
  if (State.Clock) g_object_remove_weak_pointer(G_OBJECT(State.Clock), reinterpret_cast<gpointer*>(&State.Clock));
  State.Clock = Clock;
  g_object_add_weak_pointer(G_OBJECT(Clock), reinterpret_cast<gpointer*>(&State.Clock));
  // The connection ends by itself when Surface is finalized; swapping makes Surface the handler's
  // first argument.
  g_signal_connect_object(Clock, "after-paint", G_CALLBACK(OnAfterPaint), Surface, G_CONNECT_SWAPPED);
}

void OnSurfaceRealized(AtkObject* Surface, GtkWidget* Widget) {
  backend::RunCallback("accessible realize", [&] { FollowFrameClock(Surface, Widget); });
}

void SurfaceInitialize(AtkObject* Object, gpointer Data) {
  ATK_OBJECT_CLASS(torvane_surface_accessible_parent_class)->initialize(Object, Data);
  atk_object_set_role(Object, ATK_ROLE_PANEL);
  auto* Widget = GTK_WIDGET(Data);
  SurfaceState(Object).Handle = reinterpret_cast<TorvaneFormSurface*>(Widget)->Handle;
  g_signal_connect_object(Widget, "realize", G_CALLBACK(OnSurfaceRealized), Object, G_CONNECT_SWAPPED);
  // An accessible object is often first asked for after the window is up, when "realize" has
  // already fired and would not bring the clock.
  if (gtk_widget_get_realized(Widget)) FollowFrameClock(Object, Widget);
}

// Refreshes first, so the count is right even if no frame has been painted since the controls
// changed.
gint SurfaceChildCount(AtkObject* Object) {
  backend::RunCallback("accessible children", [&] { Refresh(Object); });
  return static_cast<gint>(SurfaceState(Object).Children.size());
}

// Does not refresh, so indexes keep the meaning they had when the count was given. The caller
// receives a reference of its own; an index out of range gives null.
AtkObject* SurfaceChild(AtkObject* Object, gint Index) {
  const std::vector<AtkObject*>& Children = SurfaceState(Object).Children;
  if (Index < 0 || Index >= static_cast<gint>(Children.size())) return nullptr;
  return ATK_OBJECT(g_object_ref(Children[Index]));
}

void SurfaceWidgetUnset(GtkAccessible* Accessible) {
  auto* Parent = GTK_ACCESSIBLE_CLASS(torvane_surface_accessible_parent_class);
  if (Parent->widget_unset) Parent->widget_unset(Accessible);
  // Cleared before the children go: a listener that asks for the count meanwhile runs Refresh,
  // which without a handle returns at once instead of filling the list again.
  SurfaceState(Accessible).Handle = nullptr;
  DropChildren(ATK_OBJECT(Accessible), true);
}

void SurfaceFinalize(GObject* Object) {
  DropChildren(ATK_OBJECT(Object), false);
  TSurfaceState* State = &SurfaceState(Object);
  // The weak pointer's address lies inside State, so it is withdrawn before the delete; otherwise
  // the clock would later write into freed memory. The parent's finalize comes last because it
  // ends the instance itself.
  if (State->Clock) g_object_remove_weak_pointer(G_OBJECT(State->Clock), reinterpret_cast<gpointer*>(&State->Clock));
  delete State;
  G_OBJECT_CLASS(torvane_surface_accessible_parent_class)->finalize(Object);
}

void torvane_surface_accessible_init(TorvaneSurfaceAccessible* Self) { Self->State = new TSurfaceState; }

void torvane_surface_accessible_class_init(TorvaneSurfaceAccessibleClass* Class) {
  G_OBJECT_CLASS(Class)->finalize = SurfaceFinalize;
  AtkObjectClass* Atk = ATK_OBJECT_CLASS(Class);
  Atk->initialize = SurfaceInitialize;
  Atk->get_n_children = SurfaceChildCount;
  Atk->ref_child = SurfaceChild;
  GTK_ACCESSIBLE_CLASS(Class)->widget_unset = SurfaceWidgetUnset;
}

// ---- The control's own vfuncs ---------------------------------------------------

AtkObject* ControlParent(AtkObject* Object) { return ControlState(Object).Surface; }

// Searched on each call because Refresh moves children about. A retired child is no longer in the
// list and yields -1, as does one whose surface is gone.
gint ControlIndex(AtkObject* Object) {
  const TControlState& State = ControlState(Object);
  if (!State.Surface) return -1;
  const std::vector<AtkObject*>& Siblings = SurfaceState(State.Surface).Children;
  const auto Found = std::find(Siblings.begin(), Siblings.end(), Object);
  return Found == Siblings.end() ? -1 : static_cast<gint>(Found - Siblings.begin());
}

AtkStateSet* ControlStates(AtkObject* Object) {
  AtkStateSet* Set = ATK_OBJECT_CLASS(torvane_control_accessible_parent_class)->ref_state_set(Object);
  const TControlState& State = ControlState(Object);
  // A defunct control claims neither visibility nor sensitivity, whatever its last item said.
  if (State.Defunct) {
    atk_state_set_add_state(Set, ATK_STATE_DEFUNCT);
    return Set;
  }
  atk_state_set_add_state(Set, ATK_STATE_VISIBLE);
  atk_state_set_add_state(Set, ATK_STATE_SHOWING);
  if (State.Item.Enabled) {
    atk_state_set_add_state(Set, ATK_STATE_ENABLED);
    atk_state_set_add_state(Set, ATK_STATE_SENSITIVE);
  }
  return Set;
}

void ControlFinalize(GObject* Object) {
  TControlState* State = &ControlState(Object);
  // Withdrawn before State is deleted, as the surface usually lives longer and would clear a
  // pointer in freed memory.
  if (State->Surface)
    g_object_remove_weak_pointer(G_OBJECT(State->Surface), reinterpret_cast<gpointer*>(&State->Surface));
  delete State;
  G_OBJECT_CLASS(torvane_control_accessible_parent_class)->finalize(Object);
}

void torvane_control_accessible_init(TorvaneControlAccessible* Self) { Self->State = new TControlState; }

void torvane_control_accessible_class_init(TorvaneControlAccessibleClass* Class) {
  G_OBJECT_CLASS(Class)->finalize = ControlFinalize;
  AtkObjectClass* Atk = ATK_OBJECT_CLASS(Class);
  Atk->get_parent = ControlParent;
  Atk->get_index_in_parent = ControlIndex;
  Atk->ref_state_set = ControlStates;
}

// ---- AtkComponent: where the control is -----------------------------------------

void ControlExtents(AtkComponent* Component, gint* X, gint* Y, gint* Width, gint* Height, AtkCoordType Coords) {
  const TControlState& State = ControlState(Component);
  const TRect& Bounds = State.Item.Bounds;
  // Bounds are relative to the surface, so parent coordinates need no origin. For others the
  // surface's own position is added: a control at 10, 20 on a surface at 300, 200 is reported at
  // 310, 220.
  gint OriginX = 0, OriginY = 0;
  if (Coords != ATK_XY_PARENT && State.Surface)
    atk_component_get_extents(ATK_COMPONENT(State.Surface), &OriginX, &OriginY, nullptr, nullptr, Coords);
  *X = OriginX + Bounds.Left;
  *Y = OriginY + Bounds.Top;
  *Width = Bounds.Width();
  *Height = Bounds.Height();
}

AtkLayer ControlLayer(AtkComponent*) { return ATK_LAYER_WIDGET; }

void torvane_control_accessible_component_init(AtkComponentIface* Iface) {
  Iface->get_extents = ControlExtents;
  Iface->get_layer = ControlLayer;
}

// ---- AtkAction: a click, as the mouse gives one ------------------------------------

constexpr const char* ClickAction = "click";

gboolean RunClick(gpointer Object) {
  backend::RunCallback("accessible action", [&] {
    const TControlState& State = ControlState(Object);
    // Checked again because the control or the whole surface may have gone between the request and
    // this turn of the main loop.
    if (State.Defunct || !State.Surface) return;
    if (HWND Handle = SurfaceState(State.Surface).Handle) inbound::AccessibleClick(Handle, State.Item.Key);
  });
  // Removes the source, so one request gives one click.
  return G_SOURCE_REMOVE;
}

// The click runs from the main loop, not inside the request: its handler may
// open a modal message box, and the screen reader waits for the answer.
gboolean ControlDoAction(AtkAction* Action, gint Index) {
  const TControlState& State = ControlState(Action);
  // Index 0 is the single action there is. TRUE means the click was queued, not that its handler
  // has run.
  if (Index != 0 || State.Defunct || !State.Item.Clickable || !State.Item.Enabled) return FALSE;
  // The source owns a reference to the control until it is removed, so the object outlives the
  // wait even if Refresh retires it. Default priority puts the click ahead of ordinary idle work.
  g_idle_add_full(G_PRIORITY_DEFAULT, RunClick, g_object_ref(Action), g_object_unref);
  return TRUE;
}

// Only a control that does something when clicked offers the click.
gint ControlActionCount(AtkAction* Action) { return ControlState(Action).Item.Clickable ? 1 : 0; }

// The name is a static string, which the caller must not free.
const gchar* ControlActionName(AtkAction* Action, gint Index) {
  return Index == 0 && ControlState(Action).Item.Clickable ? ClickAction : nullptr;
}

void torvane_control_accessible_action_init(AtkActionIface* Iface) {
  Iface->do_action = ControlDoAction;
  Iface->get_n_actions = ControlActionCount;
  Iface->get_name = ControlActionName;
}

// ---- AtkImage: a picture's size and what it shows -----------------------------------

const gchar* ImageDescription(AtkImage* Image) { return atk_object_get_name(ATK_OBJECT(Image)); }

// The size of the control's rectangle on the form, which need not be the natural size of the
// picture in it.
void ImageSize(AtkImage* Image, gint* Width, gint* Height) {
  const TRect& Bounds = ControlState(Image).Item.Bounds;
  *Width = Bounds.Width();
  *Height = Bounds.Height();
}

void ImagePosition(AtkImage* Image, gint* X, gint* Y, AtkCoordType Coords) {
  // ControlExtents writes through all four pointers, so the unwanted size needs somewhere to go.
  gint Width = 0, Height = 0;
  ControlExtents(ATK_COMPONENT(Image), X, Y, &Width, &Height, Coords);
}

// Nothing to create: the parent type's init runs first and has already made the State.
void torvane_image_accessible_init(TorvaneImageAccessible*) {}

void torvane_image_accessible_class_init(TorvaneImageAccessibleClass*) {}

void torvane_image_accessible_image_init(AtkImageIface* Iface) {
  Iface->get_image_description = ImageDescription;
  Iface->get_image_size = ImageSize;
  Iface->get_image_position = ImagePosition;
}

}  // namespace

// The widget comes back with a floating reference, which the container it is added to takes over.
GtkWidget* NewFormSurface(HWND Handle) {
  auto* Surface = static_cast<TorvaneFormSurface*>(g_object_new(torvane_form_surface_get_type(), nullptr));
  Surface->Handle = Handle;
  return GTK_WIDGET(Surface);
}

}  // namespace gtk
