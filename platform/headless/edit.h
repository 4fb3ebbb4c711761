// A single-line edit in memory that edits text the way a native one does.
#pragma once

#include "platform/backend/backend.h"
#include "platform/headless/child.h"
#include "platform/headless/natives.h"

namespace headless {

class THeadlessEdit : public THeadlessChild<backend::NativeEdit> {
 public:
  THeadlessEdit(THeadlessNatives& Owner, THeadlessWindow& Parent, HWND Handle);
  ~THeadlessEdit() override;

  void SetFrameInsets(const TRect& Insets) override { this->Insets = Insets; }
  String GetText() const override { return Text; }
  void SetText(const String& Text) override;
  backend::TSelection GetSelection() const override;
  void SetSelection(backend::TSelection Selection) override;
  void SetFont(const TFontData& Font) override { this->Font = Font; }
  void SetPasswordChar(char16_t PasswordChar) override { this->PasswordChar = PasswordChar; }
  void SetNumberOnly(bool NumberOnly) override { this->NumberOnly = NumberOnly; }
  void SetReadOnly(bool ReadOnly) override { this->ReadOnly = ReadOnly; }
  void SetMaxLength(int MaxLength) override { this->MaxLength = MaxLength; }
  void SetColor(TColor Color) override { this->Color = Color; }
  bool HasFocus() const override { return Focused(); }
  HDC GetWindowDC() override;
  void ReleaseDC(HDC DC) override;
  void InvalidateFrame() override { ++FrameInvalidations; }

  // Paints the frame (the edit's non-client area) into FrameSurface.
  const TPixelBuffer& PaintFrame();
  // The user clicks into the edit: it takes the focus.
  void UserFocus();
  // A key as the user presses it, with the character it types if any: the
  // handlers see it (inbound::KeyPressed), then the edit acts on what they
  // did not consume, then the key goes up.
  void PressKey(Word Key, char16_t Char = 0, TShiftState Shift = {});
  // Types each character of Text as a key press.
  void Type(const String& Text);
  // The user puts Text in at the caret by another way than typing: the edit's
  // context menu, a middle click, a drop. It replaces the selection, cut to
  // MaxLength as typing is.
  void Paste(const String& Text);
  // An input method composes: Compose shows Preedit (the first one starts
  // the composition, which the handlers hear as a key the input method took),
  // Commit ends it and puts Text in.
  void Compose(const String& Preedit);
  void Commit(const String& Text);
  void MouseEnter();
  void MouseLeave();
  void MouseDown(int X, int Y, TMouseButton Button = mbLeft);
  void MouseUp(int X, int Y, TMouseButton Button = mbLeft);

  TRect Insets;
  String Text;
  int Anchor = 0;  // the fixed end of the selection
  int Caret = 0;   // the moving end, where the caret stands
  TFontData Font;
  char16_t PasswordChar = 0;
  bool NumberOnly = false;
  bool ReadOnly = false;
  int MaxLength = 0;
  TColor Color = clWhite;
  int FrameInvalidations = 0;
  TPixelBuffer FrameSurface;
  int OpenWindowDCs = 0;
  String Preedit;

 private:
  void Act(Word Key, char16_t Char, TShiftState Shift);
  void Insert(const String& Value);
  // Text that does not come from a typed key: the control hears of it first.
  void InsertOther(const String& Value);
  void Replace(int Start, int Length, const String& Value);
};

}  // namespace headless
