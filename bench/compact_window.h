/* The compact window that the benchmark's reference programs share: an
 * undecorated 381 x 179 window centred on a 1920 x 1080 screen, painted as
 * Torvane's main window is laid out (title strip, background, footer strip),
 * with the two input fields showing their Chinese tips in the Song face, so
 * that the same fonts load as in Torvane's first frame. */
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
