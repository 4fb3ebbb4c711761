#include "compact_window.h"

enum { WIDTH = 381, HEIGHT = 179, BAR_HEIGHT = 31, FOOTER_HEIGHT = 22 };

static gboolean paint(GtkWidget* widget, cairo_t* cr, gpointer data) {
  (void)widget;
  (void)data;
  cairo_set_source_rgb(cr, 238 / 255.0, 253 / 255.0, 255 / 255.0);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0 / 255.0, 166 / 255.0, 218 / 255.0);
  cairo_rectangle(cr, 0, 0, WIDTH, BAR_HEIGHT);
  cairo_rectangle(cr, 0, HEIGHT - FOOTER_HEIGHT, WIDTH, FOOTER_HEIGHT);
  cairo_fill(cr);
  return FALSE;
}

static GtkWidget* field(GtkOverlay* overlay, int x, int y, int width, int height, const char* tip) {
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(entry), tip);
  gtk_entry_set_has_frame(GTK_ENTRY(entry), FALSE);
  gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);
  gtk_widget_set_halign(entry, GTK_ALIGN_START);
  gtk_widget_set_valign(entry, GTK_ALIGN_START);
  gtk_widget_set_margin_start(entry, x);
  gtk_widget_set_margin_top(entry, y);
  gtk_widget_set_size_request(entry, width, height);
  gtk_overlay_add_overlay(overlay, entry);
  return entry;
}

/* The fields' style, for every entry of the screen, set before the first
 * entry is made: an entry shapes text as it is made (it looks for the dot it
 * would hide a password with) and whenever its text is set, each time in the
 * font its style has then, so this way no face but the Song face is read. */
static void style_fields(void) {
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css,
                                  "entry { min-height: 0; padding: 2px 3px; border: 1px solid #d19e4e;"
                                  " border-radius: 0; box-shadow: none; background: #ffffff; color: #6d6d6d;"
                                  " font-family: \"AR PL UMing CN\", \"Noto Serif CJK SC\", \"Noto Sans CJK SC\","
                                  " sans-serif; font-size: 12px; }",
                                  -1, NULL);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
}

void compact_window_build(CompactWindow* compact) {
  compact->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(compact->window), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(compact->window), WIDTH, HEIGHT);
  gtk_window_move(GTK_WINDOW(compact->window), (1920 - WIDTH) / 2, (1080 - HEIGHT) / 2);
  g_signal_connect(compact->window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  compact->overlay = GTK_OVERLAY(gtk_overlay_new());
  gtk_container_add(GTK_CONTAINER(compact->window), GTK_WIDGET(compact->overlay));
  GtkWidget* surface = gtk_drawing_area_new();
  g_signal_connect(surface, "draw", G_CALLBACK(paint), NULL);
  gtk_container_add(GTK_CONTAINER(compact->overlay), surface);
  style_fields();
  compact->keyword = field(compact->overlay, 41, 79, 105, 20, "输入关键词");
  compact->seller = field(compact->overlay, 152, 79, 122, 20, "输入旺旺或商品链接");
  gtk_widget_grab_focus(compact->keyword);
}
