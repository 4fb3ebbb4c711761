// The placement of a windowed control in its form: an overlay child at client
// coordinates, stacked in creation order, with visibility, sensitivity, a
// tooltip and a place in the keyboard focus chain. The edit and the web view
// each own one.
#pragma once

#include <gtk/gtk.h>

#include <vector>

#include "platform/base/types.h"
#include "platform/base/strings.h"

namespace gtkbackend {

class TChildPlacement {
 public:
  // Widget becomes an overlay child of the window's Overlay; FocusWidget is
  // the widget inside it that takes the keyboard focus.
  TChildPlacement(GtkOverlay* Overlay, GtkWidget* Widget, GtkWidget* FocusWidget);
  ~TChildPlacement();
  TChildPlacement(const TChildPlacement&) = delete;
  TChildPlacement& operator=(const TChildPlacement&) = delete;

  void SetBounds(const TRect& ParentBounds);
  void SetVisible(bool Visible);
  void SetEnabled(bool Enabled);
  void SetToolTip(const String& Text);
  // Names FocusWidget for assistive technology.
  void SetAccessibleName(const String& Name);
  void BringToFront();

  // Connects a signal handler that Detach disconnects again.
  void Connect(GtkWidget* Source, const char* Signal, GCallback Handler, gpointer Data, bool After = false);
  // Disconnects every handler connected through Connect, so that a control
  // whose form is going away hears nothing more from its widgets.
  void Detach();

  GtkWidget* Widget() const { return FWidget; }
  GtkWidget* FocusWidget() const { return FFocusWidget; }
  const TRect& Bounds() const { return FBounds; }
  // Where Child (an overlay child) was placed, or null for one that is not ours.
  static TChildPlacement* Of(GtkWidget* Child);
  // Moves the keyboard focus from this control to the next (or previous)
  // windowed control of the form that can take it, in creation order.
  void FocusNext(bool Forward) const;

 private:
  bool CanFocus() const;

  struct TConnection {
    GtkWidget* Source;
    gpointer Data;
  };

  GtkWidget* FWidget;
  GtkWidget* FFocusWidget;
  GtkWidget* FOverlay;
  TRect FBounds;
  bool FNamed = false;
  unsigned FSerial;
  std::vector<TConnection> FConnections;
};

}  // namespace gtkbackend
