/* The compact window that the benchmark's reference programs share: an
 * undecorated 381 x 179 window centred on a 1920 x 1080 screen, painted as
 * Torvane's main window is laid out and shows the same pixels: the strips,
 * the border, the close and query buttons and the logo from the same
 * pictures, the title and the link in the Song face, and the two input fields
 * showing their Chinese tips in it, so that the same pictures are decoded and
 * the same fonts and glyphs load as in Torvane's first frame. */
#pragma once

#include <gtk/gtk.h>

typedef struct {
  GtkWidget* window;
  GtkOverlay* overlay;
  GtkWidget* keyword;
  GtkWidget* seller;
} CompactWindow;

/* Builds the window (not shown yet); closing it ends the main loop. */
void compact_window_build(CompactWindow* compact);
