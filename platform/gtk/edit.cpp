#include "platform/gtk/edit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/backend/callback.h"
#include "platform/cairo/context.h"
#include "platform/gtk/input.h"
#include "platform/gtk/text.h"
#include "platform/gtk/window.h"
#include "platform/base/messages.h"

namespace gtk {

namespace {

bool IsAllDigits(const gchar* Text, gint Length) {
  const gint Bytes = Length < 0 ? static_cast<gint>(std::char_traits<char>::length(Text)) : Length;
  return std::all_of(Text, Text + Bytes, [](char C) { return C >= '0' && C <= '9'; });
}

// Whether Text (UTF-8) holds a character of a right-to-left script or a
// right-to-left mark, where moving the caret left and right differs from
// moving it back and forth through the text.
bool HasRightToLeft(const gchar* Text) {
  for (const gchar* P = Text; *P; P = g_utf8_next_char(P)) {
    const gunichar C = g_utf8_get_char(P);
    if ((C >= 0x0590 && C <= 0x08FF) || (C >= 0xFB1D && C <= 0xFDFF) || (C >= 0xFE70 && C <= 0xFEFF) ||
        (C >= 0x10800 && C <= 0x10FFF) || (C >= 0x1E800 && C <= 0x1EFFF) || C == 0x200F || C == 0x202B || C == 0x202E ||
        C == 0x2067)
      return true;
  }
  return false;
}

// Arrow keys move the caret visually, which pango works out by placing every
// caret position of the line again on each key: a key in a full field took
// most of a second. In text that runs left to right throughout, visual and
// logical order agree, and the logical move costs one pass.
void OnMoveCursor(GtkEntry* Entry, GtkMovementStep Step, gint Count, gboolean Extend, gpointer) {
  if (Step != GTK_MOVEMENT_VISUAL_POSITIONS || HasRightToLeft(gtk_entry_get_text(Entry))) return;
  g_signal_stop_emission_by_name(Entry, "move-cursor");
  g_signal_emit_by_name(Entry, "move-cursor", GTK_MOVEMENT_LOGICAL_POSITIONS, Count, Extend);
}

// A GtkEntry shapes text as it is made, in the font its style gives it then:
// it looks for the dot it would hide a password with. Made with GTK's own
// default font, it would read a face the window never shows (DejaVu Sans, or
// in a Chinese locale a whole CJK face) for that alone. So every entry of the
// screen is made in the font of the edit being made, at the lowest priority,
// below the theme's style and each edit's own.
GtkWidget* NewEntryIn(const TFontData& Font) {
  static GtkCssProvider* const Css = [] {
    GtkCssProvider* Made = gtk_css_provider_new();
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(Made),
                                              GTK_STYLE_PROVIDER_PRIORITY_FALLBACK);
    return Made;
  }();
  static std::string Loaded;
  const std::string Text = "entry { " + CssFontFace(Font) + " }";
  // Each load restyles the whole screen; edits mostly share a font.
  if (Text != Loaded) {
    gtk_css_provider_load_from_data(Css, Text.c_str(), -1, nullptr);
    Loaded = Text;
  }
  return gtk_entry_new();
}

}  // namespace

TGtkEdit::TGtkEdit(TGtkWindow& Parent, HWND Handle, const TFontData& Font)
    : FHandle(Handle),
      FFrame(gtk_event_box_new()),
      FEntry(NewEntryIn(Font)),
      FFrameCss(gtk_css_provider_new()),
      FEntryCss(gtk_css_provider_new()),
      FPlace(Parent.Overlay(), FFrame),
      FFont(Font) {
  gtk_entry_set_has_frame(GTK_ENTRY(FEntry), FALSE);
  gtk_entry_set_width_chars(GTK_ENTRY(FEntry), 1);
  gtk_widget_set_hexpand(FEntry, TRUE);
  gtk_widget_set_vexpand(FEntry, TRUE);
  gtk_style_context_add_provider(gtk_widget_get_style_context(FFrame), GTK_STYLE_PROVIDER(FFrameCss),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  gtk_style_context_add_provider(gtk_widget_get_style_context(FEntry), GTK_STYLE_PROVIDER(FEntryCss),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  gtk_widget_add_events(FFrame, GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
  gtk_container_add(GTK_CONTAINER(FFrame), FEntry);
  gtk_widget_show(FEntry);
  UpdateStyle();

  FPlace.Connect(FFrame, "draw", G_CALLBACK(OnFrameDraw), this, true);
  FPlace.Connect(FFrame, "enter-notify-event", G_CALLBACK(OnFrameCrossing), this);
  FPlace.Connect(FFrame, "leave-notify-event", G_CALLBACK(OnFrameCrossing), this);
  FPlace.Connect(FEntry, "key-press-event", G_CALLBACK(OnKey), this);
  FPlace.Connect(FEntry, "key-release-event", G_CALLBACK(OnKey), this);
  FPlace.Connect(FEntry, "event-after", G_CALLBACK(OnEventAfter), this);
  FPlace.Connect(FEntry, "focus-in-event", G_CALLBACK(OnFocusChange), this);
  FPlace.Connect(FEntry, "focus-out-event", G_CALLBACK(OnFocusChange), this);
  FPlace.Connect(FEntry, "changed", G_CALLBACK(OnChanged), this);
  FPlace.Connect(FEntry, "insert-text", G_CALLBACK(OnInsertText), this);
  FPlace.Connect(FEntry, "preedit-changed", G_CALLBACK(OnPreeditChanged), this);
  FPlace.Connect(FEntry, "move-cursor", G_CALLBACK(OnMoveCursor), nullptr);
}

TGtkEdit::~TGtkEdit() {
  FPlace.Detach();
  g_object_unref(FFrameCss);
  g_object_unref(FEntryCss);
}

void TGtkEdit::SetFrameInsets(const TRect& Insets) {
  gtk_widget_set_margin_start(FEntry, std::max(0, Insets.Left));
  gtk_widget_set_margin_top(FEntry, std::max(0, Insets.Top));
  gtk_widget_set_margin_end(FEntry, std::max(0, Insets.Right));
  gtk_widget_set_margin_bottom(FEntry, std::max(0, Insets.Bottom));
}

String TGtkEdit::GetText() const { return FromUtf8(gtk_entry_get_text(GTK_ENTRY(FEntry))); }

void TGtkEdit::SetText(const String& Text) {
  // Text set by the program is not the user's edit, and is not filtered.
  FSettingText = true;
  gtk_entry_set_text(GTK_ENTRY(FEntry), ToUtf8(Text).c_str());
  FSettingText = false;
  // As a native edit does, the caret goes to the start. Placing it resets
  // the input method, which would throw away a composition that is starting
  // (a showing tip goes as it starts); new text leaves the caret there anyway.
  if (!FComposing) gtk_editable_select_region(GTK_EDITABLE(FEntry), 0, 0);
}

backend::TSelection TGtkEdit::GetSelection() const {
  const std::string Text = gtk_entry_get_text(GTK_ENTRY(FEntry));
  gint Start = 0;
  gint End = 0;
  if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(FEntry), &Start, &End))
    Start = End = gtk_editable_get_position(GTK_EDITABLE(FEntry));
  const int StartUnits = Utf16Offset(Text, Start);
  return backend::TSelection{StartUnits, Utf16Offset(Text, End) - StartUnits};
}

void TGtkEdit::SetSelection(backend::TSelection Selection) {
  const std::string Text = gtk_entry_get_text(GTK_ENTRY(FEntry));
  const int Start = std::max(0, Selection.Start);
  const int End = std::max(0, Start + Selection.Length);
  gtk_editable_select_region(GTK_EDITABLE(FEntry), CharOffset(Text, Start), CharOffset(Text, End));
}

void TGtkEdit::SetFont(const TFontData& Font) {
  FFont = Font;
  UpdateStyle();
}

void TGtkEdit::SetPasswordChar(char16_t PasswordChar) {
  gtk_entry_set_visibility(GTK_ENTRY(FEntry), PasswordChar == 0);
  if (PasswordChar) gtk_entry_set_invisible_char(GTK_ENTRY(FEntry), PasswordChar);
}

void TGtkEdit::SetNumberOnly(bool NumberOnly) {
  FNumberOnly = NumberOnly;
  gtk_entry_set_input_purpose(GTK_ENTRY(FEntry), NumberOnly ? GTK_INPUT_PURPOSE_DIGITS : GTK_INPUT_PURPOSE_FREE_FORM);
}

void TGtkEdit::SetReadOnly(bool ReadOnly) { gtk_editable_set_editable(GTK_EDITABLE(FEntry), !ReadOnly); }

void TGtkEdit::SetMaxLength(int MaxLength) {
  gtk_entry_set_max_length(GTK_ENTRY(FEntry), std::clamp(MaxLength, 0, 65535));
}

void TGtkEdit::SetColor(TColor Color) {
  FColor = Color;
  UpdateStyle();
}

void TGtkEdit::Focus() { gtk_entry_grab_focus_without_selecting(GTK_ENTRY(FEntry)); }

bool TGtkEdit::HasFocus() const { return gtk_widget_has_focus(FEntry); }

HDC TGtkEdit::GetWindowDC() {
  if (FFrameCr) return draw::WrapCairo(FFrameCr);
  // Outside a paint there is nothing to draw on: what is drawn is discarded,
  // and the frame paints itself again shortly.
  gtk_widget_queue_draw(FFrame);
  return draw::CreateMeasureContext();
}

void TGtkEdit::ReleaseDC(HDC DC) { draw::FreeContext(DC); }

void TGtkEdit::InvalidateFrame() { gtk_widget_queue_draw(FFrame); }

void TGtkEdit::UpdateStyle() {
  const std::string Background = CssColor(FColor);
  const std::string FrameCss = "* { background-color: " + Background + "; background-image: none; }";
  const std::string EntryCss =
      "entry { border: none; border-radius: 0; box-shadow: none; outline: none; margin: 0;"
      " padding: 0 1px; min-height: 0; min-width: 0; background-image: none;"
      " background-color: " +
      Background + "; caret-color: " + CssColor(FFont.Color) + "; " + CssFont(FFont) +
      " }\n"
      "entry:disabled { color: " +
      CssColor(clGrayText) + "; background-color: " + CssColor(clBtnFace) + "; }\n";
  if (FrameCss != FFrameCssText) {
    gtk_css_provider_load_from_data(FFrameCss, FrameCss.c_str(), -1, nullptr);
    FFrameCssText = FrameCss;
  }
  if (EntryCss != FEntryCssText) {
    gtk_css_provider_load_from_data(FEntryCss, EntryCss.c_str(), -1, nullptr);
    FEntryCssText = EntryCss;
    // GTK hands a new style's font to the entry's text only when it next
    // lays out; text set before that is shaped in the old font, and a Chinese
    // tip in GTK's default face loads a whole CJK fallback face for nothing
    // before the first frame. The text takes the style's font now.
    GtkStyleContext* Style = gtk_widget_get_style_context(FEntry);
    PangoFontDescription* Font = nullptr;
    gtk_style_context_get(Style, gtk_style_context_get_state(Style), "font", &Font, nullptr);
    if (Font) {
      pango_context_set_font_description(gtk_widget_get_pango_context(FEntry), Font);
      pango_font_description_free(Font);
    }
  }

  const bool Underlined = FFont.Style.Contains(fsUnderline);
  const bool StruckOut = FFont.Style.Contains(fsStrikeOut);
  if (Underlined == FUnderlined && StruckOut == FStruckOut) return;
  FUnderlined = Underlined;
  FStruckOut = StruckOut;
  PangoAttrList* Attributes = pango_attr_list_new();
  if (Underlined) pango_attr_list_insert(Attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (StruckOut) pango_attr_list_insert(Attributes, pango_attr_strikethrough_new(TRUE));
  gtk_entry_set_attributes(GTK_ENTRY(FEntry), Attributes);
  pango_attr_list_unref(Attributes);
}

inbound::MouseInput TGtkEdit::MouseAt(double RootX, double RootY, guint State, guint32 Time) const {
  // Client coordinates of an edit start inside its frame, where the entry is.
  gint OriginX = 0;
  gint OriginY = 0;
  if (GdkWindow* Window = gtk_widget_get_window(FEntry)) gdk_window_get_origin(Window, &OriginX, &OriginY);
  GtkAllocation Entry;
  gtk_widget_get_allocation(FEntry, &Entry);
  inbound::MouseInput Input;
  Input.Screen = Point(static_cast<int>(std::floor(RootX)), static_cast<int>(std::floor(RootY)));
  Input.Client = Point(Input.Screen.X - OriginX - Entry.x, Input.Screen.Y - OriginY - Entry.y);
  Input.Shift = ShiftState(State);
  Input.Time = Time;
  return Input;
}

gboolean TGtkEdit::OnFrameDraw(GtkWidget* Widget, cairo_t* Cr, gpointer Self) {
  auto* E = static_cast<TGtkEdit*>(Self);
  backend::RunCallback("edit frame paint", [&] {
    const TRect Whole = Rect(0, 0, gtk_widget_get_allocated_width(Widget), gtk_widget_get_allocated_height(Widget));
    const std::weak_ptr<const bool> Alive = E->FLifetime.Watch();
    E->FFrameCr = Cr;
    struct TEndPaint {
      TGtkEdit* Edit;
      const std::weak_ptr<const bool>& Alive;
      ~TEndPaint() {
        if (!Alive.expired()) Edit->FFrameCr = nullptr;
      }
    } EndPaint{E, Alive};
    const draw::TContextHolder DC(draw::WrapCairo(Cr));
    inbound::Expose(E->FHandle, DC.get(), Whole);
  });
  return FALSE;
}

gboolean TGtkEdit::OnFrameCrossing(GtkWidget*, GdkEventCrossing* Event, gpointer Self) {
  auto* E = static_cast<TGtkEdit*>(Self);
  backend::RunCallback("edit crossing", [&] {
    // Moving between the frame and its own entry is not leaving the edit, and
    // neither is a grab: the edit's own context menu, a drag, a dialog take
    // the pointer without moving it.
    if (Event->detail == GDK_NOTIFY_INFERIOR) return;
    if (Event->mode == GDK_CROSSING_GRAB || Event->mode == GDK_CROSSING_UNGRAB ||
        Event->mode == GDK_CROSSING_GTK_GRAB || Event->mode == GDK_CROSSING_GTK_UNGRAB)
      return;
    inbound::MouseInput Input = E->MouseAt(Event->x_root, Event->y_root, Event->state, Event->time);
    Input.Action = Event->type == GDK_ENTER_NOTIFY ? inbound::MouseAction::Enter : inbound::MouseAction::Leave;
    inbound::Mouse(E->FHandle, Input);
  });
  return FALSE;
}

gboolean TGtkEdit::OnKey(GtkWidget*, GdkEventKey* Event, gpointer Self) {
  auto* E = static_cast<TGtkEdit*>(Self);
  return backend::RunCallback<gboolean>("edit key", FALSE, [&]() -> gboolean {
    if (Event->type == GDK_KEY_PRESS) return E->KeyPressed(Event);
    return inbound::KeyReleased(E->FHandle, VirtualKey(Event), KeyShiftState(Event)) ? TRUE : FALSE;
  });
}

gboolean TGtkEdit::KeyPressed(GdkEventKey* Event) {
  const std::weak_ptr<const bool> Alive = FLifetime.Watch();
  FTyping = false;
  if (FComposing) {
    // The input method owns the key while it composes.
    inbound::KeyPressed(FHandle, VK_PROCESSKEY, std::u16string(), KeyShiftState(Event));
    return FALSE;
  }
  const std::u16string Chars = KeyChars(Event);
  const inbound::KeystrokeResult Result = inbound::KeyPressed(FHandle, VirtualKey(Event), Chars, KeyShiftState(Event));
  if (Alive.expired()) return TRUE;
  if (!Result.KeyConsumed) {
    if (Result.CharsConsumed) return TRUE;
    // The entry acts on the key once this returns, within the same event.
    FTyping = true;
    return FALSE;
  }
  // The entry types the characters of a key it does not act on itself.
  if (!Result.CharsConsumed) TypeChars(Chars);
  return TRUE;
}

void TGtkEdit::TypeChars(const std::u16string& Chars) {
  GtkEditable* Editable = GTK_EDITABLE(FEntry);
  if (Chars.empty() || !gtk_editable_get_editable(Editable)) return;
  if (Chars == u"\b") {
    g_signal_emit_by_name(FEntry, "backspace");
    return;
  }
  if (Chars[0] < 0x20) return;
  const TFlagScope Typing(FTyping);
  gtk_editable_delete_selection(Editable);
  gint Position = gtk_editable_get_position(Editable);
  const std::string Text = ToUtf8(Chars);
  gtk_editable_insert_text(Editable, Text.c_str(), static_cast<gint>(Text.size()), &Position);
  gtk_editable_set_position(Editable, Position);
}

void TGtkEdit::OnEventAfter(GtkWidget*, GdkEvent* Event, gpointer Self) {
  auto* E = static_cast<TGtkEdit*>(Self);
  backend::RunCallback("edit mouse", [&] {
    // The entry has acted on the event (caret, selection, focus) before the
    // control hears of it, as a native edit does before its owner.
    inbound::MouseInput Input;
    switch (Event->type) {
      case GDK_KEY_PRESS: E->FTyping = false; return;
      case GDK_BUTTON_PRESS:
      case GDK_2BUTTON_PRESS:
      case GDK_BUTTON_RELEASE: {
        const GdkEventButton& B = Event->button;
        if (IsSecondPressOfDoubleClick(&B)) return;
        Input = E->MouseAt(B.x_root, B.y_root, B.state, B.time);
        Input.Button = MouseButton(B.button);
        Input.Action = B.type == GDK_BUTTON_PRESS    ? inbound::MouseAction::Down
                       : B.type == GDK_2BUTTON_PRESS ? inbound::MouseAction::DoubleClick
                                                     : inbound::MouseAction::Up;
        break;
      }
      case GDK_MOTION_NOTIFY: {
        const GdkEventMotion& M = Event->motion;
        Input = E->MouseAt(M.x_root, M.y_root, M.state, M.time);
        Input.Action = inbound::MouseAction::Move;
        break;
      }
      default: return;
    }
    inbound::Mouse(E->FHandle, Input);
  });
}

gboolean TGtkEdit::OnFocusChange(GtkWidget*, GdkEventFocus* Event, gpointer Self) {
  auto* E = static_cast<TGtkEdit*>(Self);
  backend::RunCallback("edit focus", [&] { inbound::Focus(E->FHandle, Event->in != 0); });
  return FALSE;
}

void TGtkEdit::OnChanged(GtkEditable*, gpointer Self) {
  auto* E = static_cast<TGtkEdit*>(Self);
  backend::RunCallback("edit text", [&] {
    if (!E->FSettingText) inbound::TextChanged(E->FHandle);
  });
}

void TGtkEdit::OnInsertText(GtkEditable* Editable, gchar* Text, gint Length, gint* Position, gpointer Self) {
  auto* E = static_cast<TGtkEdit*>(Self);
  backend::RunCallback("edit insert", [&] {
    if (E->FSettingText) return;
    if (E->FNumberOnly && !IsAllDigits(Text, Length)) {
      g_signal_stop_emission_by_name(Editable, "insert-text");
      return;
    }
    if (E->FTyping) return;
    // Text that comes by another way than a typed key (the clipboard, the
    // selection, a drop, an input method) reaches the control first, which
    // may change the text; the insertion then stays within what is left.
    const std::weak_ptr<const bool> Alive = E->FLifetime.Watch();
    inbound::Paste(E->FHandle);
    if (Alive.expired()) return;
    *Position = std::min(*Position, static_cast<gint>(gtk_entry_get_text_length(GTK_ENTRY(E->FEntry))));
  });
}

void TGtkEdit::OnPreeditChanged(GtkEntry*, gchar* Preedit, gpointer Self) {
  auto* E = static_cast<TGtkEdit*>(Self);
  backend::RunCallback("edit composition", [&] {
    const bool Starting = Preedit && *Preedit && !E->FComposing;
    E->FComposing = Preedit && *Preedit;
    // An input method may take keys before the entry sees them (a key snooper,
    // XIM). The control hears of a composition as it starts, as of a key the
    // input method took, so that a showing tip goes before the preedit shows.
    if (Starting) inbound::KeyPressed(E->FHandle, VK_PROCESSKEY, std::u16string(), TShiftState());
  });
}

}  // namespace gtk
