// The placement of a windowed control in its form: an overlay child at client
// coordinates, stacked in creation order, with visibility, sensitivity and a
// tooltip. The edit and the web view each own one. The keyboard focus moves
// between controls in the form's tab order (inbound), not in GTK's chain.
#pragma once

#include <gtk/gtk.h>

#include <vector>

#include "platform/base/types.h"
#include "platform/base/strings.h"

namespace gtk {

class TChildPlacement {
 public:
  // Widget becomes an overlay child of the window's Overlay.
  TChildPlacement(GtkOverlay* Overlay, GtkWidget* Widget);
  ~TChildPlacement();
  TChildPlacement(const TChildPlacement&) = delete;
  TChildPlacement& operator=(const TChildPlacement&) = delete;

  void SetBounds(const TRect& ParentBounds);
  void SetVisible(bool Visible);
  void SetEnabled(bool Enabled);
  void SetToolTip(const String& Text);
  // Names Target (the placed widget, or one inside it that takes the
  // focus) for assistive technology.
  void SetAccessibleName(const String& Name, GtkWidget* Target = nullptr);
  void BringToFront();

  // Connects a signal handler that Detach disconnects again.
  void Connect(GtkWidget* Source, const char* Signal, GCallback Handler, gpointer Data, bool After = false);
  // Disconnects every handler connected through Connect, so that a control
  // whose form is going away hears nothing more from its widgets.
  void Detach();

  GtkWidget* Widget() const { return FWidget; }
  const TRect& Bounds() const { return FBounds; }
  // Where Child (an overlay child) was placed, or null for one that is not ours.
  static TChildPlacement* Of(GtkWidget* Child);

 private:
  struct TConnection {
    GtkWidget* Source;
    gpointer Data;
  };

  GtkWidget* FWidget;
  GtkWidget* FOverlay;
  TRect FBounds;
  bool FNamed = false;
  std::vector<TConnection> FConnections;
};

}  // namespace gtk
