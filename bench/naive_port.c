/* The naive port, a reference for the benchmark: the compact window of
 * compact_window.c with a web view made at start-up, the way a straight port
 * of the program to GTK and WebKitGTK would make it: the default web context
 * and settings, created and shown with the window (outside its visible area,
 * where the main window keeps its web view). Enter in either field loads
 * SITE/#username=<seller>&keyword=<keyword> and maximises the window with
 * the page filling it between the strips, as Torvane does.
 *
 *     bench_naive_port SITE
 */
#include <webkit2/webkit2.h>

#include "compact_window.h"

static const char* site;
static CompactWindow compact;
static GtkWidget* view;

static gchar* trimmed(GtkWidget* entry) { return g_strstrip(g_strdup(gtk_entry_get_text(GTK_ENTRY(entry)))); }

static void query(GtkEntry* entry, gpointer data) {
  (void)entry;
  (void)data;
  gchar* seller = trimmed(compact.seller);
  gchar* keyword = trimmed(compact.keyword);
  gchar* address = g_strdup_printf("%s/#username=%s&keyword=%s", site, seller, keyword);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), address);
  g_free(address);
  g_free(keyword);
  g_free(seller);
  gtk_widget_set_halign(view, GTK_ALIGN_FILL);
  gtk_widget_set_valign(view, GTK_ALIGN_FILL);
  gtk_widget_set_margin_start(view, 1);
  gtk_widget_set_margin_end(view, 1);
  gtk_widget_set_margin_top(view, 31);
  gtk_widget_set_margin_bottom(view, 22);
  gtk_widget_set_size_request(view, -1, -1);
  gtk_window_move(GTK_WINDOW(compact.window), (1920 - 980) / 2, (1080 - 820) / 2);
  gtk_window_resize(GTK_WINDOW(compact.window), 980, 820);
  gtk_window_maximize(GTK_WINDOW(compact.window));
}

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv) || argc != 2) return 1;
  site = argv[1];
  compact_window_build(&compact);
  view = webkit_web_view_new();
  gtk_widget_set_halign(view, GTK_ALIGN_START);
  gtk_widget_set_valign(view, GTK_ALIGN_START);
  gtk_widget_set_margin_start(view, 369);
  gtk_widget_set_margin_top(view, 200);
  gtk_widget_set_size_request(view, 300, 150);
  gtk_overlay_add_overlay(compact.overlay, view);
  g_signal_connect(compact.keyword, "activate", G_CALLBACK(query), NULL);
  g_signal_connect(compact.seller, "activate", G_CALLBACK(query), NULL);
  gtk_widget_show_all(compact.window);
  gtk_main();
  return 0;
}
