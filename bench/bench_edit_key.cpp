// How long one arrow key takes in the main window's seller field after the
// longest paste it takes, against the same key in that field holding a short
// text, in the same run: the real window on the GTK backend, the paste going
// through the clipboard and Ctrl+V, each key timed from its event to the
// field's next finished paint. Needs a display (xvfb-run -a works).
//
//   bench_edit_key [rounds] [paste characters]
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/uFmNoBorderCustom.h"
#include "platform/forms/application.h"
#include "platform/gtk/backend.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs the loop until Done answers true, or Limit passes; false on the latter.
template <typename F>
bool RunUntil(F Done, std::chrono::seconds Limit = std::chrono::seconds(600)) {
  const auto Deadline = Clock::now() + Limit;
  while (!Done()) {
    if (Clock::now() > Deadline) return false;
    gtk_main_iteration_do(FALSE);
    if (!gtk_events_pending()) g_usleep(200);
  }
  return true;
}

void Settle() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

// A key as the X server would deliver it to the focused toplevel.
void SendKey(GtkWidget* Entry, guint KeyVal, GdkModifierType State) {
  GdkWindow* Window = gtk_widget_get_window(gtk_widget_get_toplevel(Entry));
  GdkKeymapKey* Keys = nullptr;
  gint Count = 0;
  gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_window_get_display(Window)), KeyVal, &Keys, &Count);
  for (GdkEventType Type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* Event = gdk_event_new(Type);
    Event->key.window = GDK_WINDOW(g_object_ref(Window));
    Event->key.send_event = TRUE;
    Event->key.time = GDK_CURRENT_TIME;
    Event->key.state = State;
    Event->key.keyval = KeyVal;
    Event->key.hardware_keycode = Count > 0 ? static_cast<guint16>(Keys[0].keycode) : 0;
    Event->key.group = Count > 0 ? static_cast<guint8>(Keys[0].group) : 0;
    gdk_event_set_device(Event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(Window))));
    gtk_main_do_event(Event);
    gdk_event_free(Event);
  }
  g_free(Keys);
}

struct TPaintCounter {
  int Paints = 0;
  static gboolean Count(GtkWidget*, cairo_t*, gpointer Self) {
    ++static_cast<TPaintCounter*>(Self)->Paints;
    return FALSE;
  }
};

// Milliseconds from a Left key to the entry's next finished paint, median
// of Rounds keys (Right puts the caret back in between, untimed).
double KeyMilliseconds(GtkWidget* Entry, TPaintCounter& Counter, int Rounds) {
  std::vector<double> Times;
  for (int I = 0; I < Rounds; ++I) {
    Settle();
    const int Before = Counter.Paints;
    const auto Start = Clock::now();
    SendKey(Entry, GDK_KEY_Left, static_cast<GdkModifierType>(0));
    if (!RunUntil([&] { return Counter.Paints > Before; })) {
      std::fprintf(stderr, "the field did not paint after a key within ten minutes\n");
      std::exit(1);
    }
    Times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - Start).count());
    SendKey(Entry, GDK_KEY_Right, static_cast<GdkModifierType>(0));
  }
  std::sort(Times.begin(), Times.end());
  return Times[Times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int Rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const long Pasted = argc > 2 ? std::max(1L, std::atol(argv[2])) : 1L << 20;
  auto Native = gtk::CreateBackend(&argc, &argv);
  if (!Native) {
    std::fprintf(stderr, "bench_edit_key needs a display (try xvfb-run -a)\n");
    return 1;
  }
  backend::SetBackend(std::move(Native));
  TApplication App;
  Application->CreateForm(FmNoBorderCustom);
  FmNoBorderCustom->Show();
  TFsEdit* Field = FmNoBorderCustom->etwanwan;
  Field->SetFocus();
  GtkWidget* Toplevel = nullptr;
  GList* Toplevels = gtk_window_list_toplevels();
  for (GList* L = Toplevels; L; L = L->next)
    if (gtk_widget_get_visible(GTK_WIDGET(L->data))) Toplevel = GTK_WIDGET(L->data);
  g_list_free(Toplevels);
  GtkWidget* Entry = Toplevel ? gtk_window_get_focus(GTK_WINDOW(Toplevel)) : nullptr;
  if (!Entry || !GTK_IS_ENTRY(Entry)) {
    std::fprintf(stderr, "the seller field's entry was not found\n");
    return 1;
  }
  TPaintCounter Counter;
  g_signal_connect_after(Entry, "draw", G_CALLBACK(TPaintCounter::Count), &Counter);
  RunUntil([&] { return gtk_widget_get_mapped(Entry) && Counter.Paints > 0; }, std::chrono::seconds(30));

  Field->SetText(u"red-shoes-store");
  Field->SetSelStart(8);
  // Untimed: the first keys also pay for what focusing the field started
  // (the web engine's spare view).
  KeyMilliseconds(Entry, Counter, Rounds);
  const double Short = KeyMilliseconds(Entry, Counter, Rounds);

  Field->SetText(String());
  const std::string Clip = "https://item.example/?id=" + std::string(static_cast<size_t>(Pasted), '7');
  gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), Clip.c_str(), static_cast<gint>(Clip.size()));
  SendKey(Entry, GDK_KEY_v, GDK_CONTROL_MASK);
  if (!RunUntil([&] { return !Field->Text().empty(); }, std::chrono::seconds(60))) {
    std::fprintf(stderr, "the paste did not arrive\n");
    return 1;
  }
  const size_t Kept = Field->Text().size();
  const double Long = KeyMilliseconds(Entry, Counter, Rounds);

  std::printf("pasted %zu characters; the field kept %zu (MaxLength %d)\n", Clip.size(), Kept, Field->MaxLength());
  std::printf("Left key, short field (15 characters):  %.1f ms\n", Short);
  std::printf("Left key, after the paste (%zu):       %.1f ms\n", Kept, Long);
  std::printf("ratio after-paste/short: %.2f\n", Long / Short);
  return 0;
}
