/* The floor of the start-up benchmark: the least a GTK 3 program does to show
 * the compact window (compact_window.c), two fields with their Chinese tips
 * in the Song face included, without any web engine. Like torvane it keeps
 * GDK from setting up GL, which a window painted with cairo does not need. */
#include "compact_window.h"

int main(int argc, char** argv) {
  g_setenv("GDK_GL", "disable", FALSE);
  if (!gtk_init_check(&argc, &argv)) return 1;
  CompactWindow compact;
  compact_window_build(&compact);
  gtk_widget_show_all(compact.window);
  gtk_main();
  return 0;
}
