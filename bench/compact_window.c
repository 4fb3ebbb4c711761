#include "compact_window.h"

enum { WIDTH = 381, HEIGHT = 179, BAR_HEIGHT = 31, FOOTER_HEIGHT = 22 };

/* The pictures the compact window shows, read from the source tree's assets
 * as the program has them built in, and the texts it draws in the Song face:
 * the title and the link, which names the host of the page server that
 * startup.py runs. */
static cairo_surface_t* bar;
static cairo_surface_t* close_button;
static cairo_surface_t* query_button;
static cairo_surface_t* logo;

static cairo_surface_t* picture(const char* name) {
  char path[1024];
  g_snprintf(path, sizeof path, "%s/%s", BENCH_ASSETS_DIR, name);
  return cairo_image_surface_create_from_png(path);
}

static void draw_picture(cairo_t* cr, cairo_surface_t* source, int x, int y, int width, int height) {
  const int natural_width = cairo_image_surface_get_width(source);
  const int natural_height = cairo_image_surface_get_height(source);
  if (natural_width <= 0 || natural_height <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, (double)width / natural_width, (double)height / natural_height);
  cairo_set_source_surface(cr, source, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

static void draw_text(cairo_t* cr, const char* text, const char* font, int x, int y, double r, double g, double b) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* description = pango_font_description_from_string(font);
  pango_layout_set_font_description(layout, description);
  pango_layout_set_text(layout, text, -1);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  pango_font_description_free(description);
  g_object_unref(layout);
}

static gboolean paint(GtkWidget* widget, cairo_t* cr, gpointer data) {
  (void)widget;
  (void)data;
  cairo_set_source_rgb(cr, 238 / 255.0, 253 / 255.0, 255 / 255.0);
  cairo_paint(cr);
  draw_picture(cr, bar, 0, 0, WIDTH, BAR_HEIGHT);
  draw_picture(cr, bar, 0, HEIGHT - FOOTER_HEIGHT, WIDTH, FOOTER_HEIGHT);
  cairo_set_source_rgb(cr, 0x80 / 255.0, 0xde / 255.0, 0xff / 255.0);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, 0.5, 0.5, WIDTH - 1, HEIGHT - 1);
  cairo_stroke(cr);
  draw_picture(cr, close_button, 353, 0, cairo_image_surface_get_width(close_button),
               cairo_image_surface_get_height(close_button));
  draw_picture(cr, query_button, 280, 80, cairo_image_surface_get_width(query_button),
               cairo_image_surface_get_height(query_button));
  draw_picture(cr, logo, 17, 158, 57, 18);
  draw_text(cr, "Torvane v1.1", "AR PL UMing CN Bold 12px", 17, 10, 0xcd / 255.0, 0xef / 255.0, 0xb4 / 255.0);
  draw_text(cr, "127.0.0.1", "AR PL UMing CN 14px", 272, 160, 0xce / 255.0, 0xde / 255.0, 0xf0 / 255.0);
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
  bar = picture("bar.png");
  close_button = picture("close-normal.png");
  query_button = picture("query-normal.png");
  logo = picture("logo.png");
  GtkWidget* surface = gtk_drawing_area_new();
  g_signal_connect(surface, "draw", G_CALLBACK(paint), NULL);
  gtk_container_add(GTK_CONTAINER(compact->overlay), surface);
  style_fields();
  compact->keyword = field(compact->overlay, 41, 79, 105, 20, "输入关键词");
  compact->seller = field(compact->overlay, 152, 79, 122, 20, "输入旺旺或商品链接");
  gtk_widget_grab_focus(compact->keyword);
}
