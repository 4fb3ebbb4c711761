// A single-line edit: a GtkEntry inside a frame area that the class layer
// paints. The entry keeps its input method, clipboard, selection and undo;
// keys reach the control's handlers before the entry acts on them.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/callback.h"
#include "platform/gtk/child.h"
#include "platform/inbound/inbound.h"

namespace gtk {

class TGtkWindow;

class TGtkEdit final : public backend::NativeEdit {
 public:
  TGtkEdit(TGtkWindow& Parent, HWND Handle, const TFontData& Font);
  ~TGtkEdit() override;

  void SetBounds(const TRect& ParentBounds) override { FPlace.SetBounds(ParentBounds); }
  void SetVisible(bool Visible) override { FPlace.SetVisible(Visible); }
  void SetEnabled(bool Enabled) override { FPlace.SetEnabled(Enabled); }
  void SetToolTip(const String& Text) override { FPlace.SetToolTip(Text); }
  void SetAccessibleName(const String& Name) override { FPlace.SetAccessibleName(Name, FEntry); }
  void BringToFront() override { FPlace.BringToFront(); }

  void SetFrameInsets(const TRect& Insets) override;
  String GetText() const override;
  void SetText(const String& Text) override;
  backend::TSelection GetSelection() const override;
  void SetSelection(backend::TSelection Selection) override;
  void SetFont(const TFontData& Font) override;
  void SetPasswordChar(char16_t PasswordChar) override;
  void SetNumberOnly(bool NumberOnly) override;
  void SetReadOnly(bool ReadOnly) override;
  void SetMaxLength(int MaxLength) override;
  void SetColor(TColor Color) override;
  void Focus() override;
  bool HasFocus() const override;
  HDC GetWindowDC() override;
  void ReleaseDC(HDC DC) override;
  void InvalidateFrame() override;

 private:
  static gboolean OnFrameDraw(GtkWidget* Widget, cairo_t* Cr, gpointer Self);
  static gboolean OnFrameCrossing(GtkWidget* Widget, GdkEventCrossing* Event, gpointer Self);
  static gboolean OnKey(GtkWidget* Widget, GdkEventKey* Event, gpointer Self);
  static void OnEventAfter(GtkWidget* Widget, GdkEvent* Event, gpointer Self);
  static gboolean OnFocusChange(GtkWidget* Widget, GdkEventFocus* Event, gpointer Self);
  static void OnChanged(GtkEditable* Editable, gpointer Self);
  static void OnInsertText(GtkEditable* Editable, gchar* Text, gint Length, gint* Position, gpointer Self);
  static void OnPreeditChanged(GtkEntry* Entry, gchar* Preedit, gpointer Self);

  gboolean KeyPressed(GdkEventKey* Event);
  // What the entry does with typed characters whose key the key-down handler
  // consumed: insert them, or for Backspace delete backwards.
  void TypeChars(const std::u16string& Chars);
  void UpdateStyle();
  inbound::MouseInput MouseAt(double RootX, double RootY, guint State, guint32 Time) const;

  HWND FHandle;
  GtkWidget* FFrame;
  GtkWidget* FEntry;
  GtkCssProvider* FFrameCss;
  GtkCssProvider* FEntryCss;
  // What each provider holds: GTK restyles the widget on every load, even of
  // the same text, so only a change is loaded.
  std::string FFrameCssText;
  std::string FEntryCssText;
  bool FUnderlined = false;
  bool FStruckOut = false;
  TChildPlacement FPlace;
  TFontData FFont;
  TColor FColor = clWindow;
  bool FSettingText = false;
  bool FNumberOnly = false;
  bool FComposing = false;
  // The key being handled types its characters itself, through the entry.
  bool FTyping = false;
  // The frame's cairo context while it paints, for GetWindowDC.
  cairo_t* FFrameCr = nullptr;
  backend::TLifetime FLifetime;
};

}  // namespace gtk
