// A drawing surface over an opaque drawing context (HDC), with the font,
// brush and pen it draws in. Subclasses bind it to something that can supply
// a context on demand (a control) by overriding CreateHandle.
#pragma once

#include <memory>

#include "platform/base/components.h"
#include "platform/drawing/drawing.h"
#include "platform/base/events.h"
#include "platform/graphics/graphics.h"
#include "platform/base/strings.h"
#include "platform/base/types.h"

class TGraphic;

enum class TTextFormats { tfCenter, tfSingleLine, tfVerticalCenter, tfNoPrefix, tfNoClip };
using TTextFormat = TSet<TTextFormats>;
constexpr auto tfCenter = TTextFormats::tfCenter;
constexpr auto tfSingleLine = TTextFormats::tfSingleLine;
constexpr auto tfVerticalCenter = TTextFormats::tfVerticalCenter;
constexpr auto tfNoPrefix = TTextFormats::tfNoPrefix;
constexpr auto tfNoClip = TTextFormats::tfNoClip;

class TCanvas : public TPersistent {
 public:
  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TFont* Font() const { return FFont.get(); }
  // The canvas keeps its own tools; setting one copies its attributes.
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* Value) { FPen->Assign(Value); }

  // The context drawn on. Without one, CreateHandle is asked for it; if there
  // is still none this raises EInvalidOperation.
  HDC Handle();
  // Binds the canvas to a context someone else owns (null detaches); the
  // canvas never frees it.
  virtual void SetHandle(HDC Value);
  bool HandleAllocated() const { return FHandle != nullptr; }

  // Counts who is drawing on the canvas; one thread only, so nothing waits.
  void Lock() { ++FLockCount; }
  void Unlock() { --FLockCount; }
  int LockCount() const { return FLockCount; }

  // The graphic at its natural size with its top-left corner at (X, Y).
  void Draw(int X, int Y, TGraphic* Graphic);
  // The graphic scaled into Rect.
  void StretchDraw(const TRect& Rect, TGraphic* Graphic);

  // Size of one line of text in Font; every character counts, ampersands too.
  TSize TextExtent(const String& Text);
  int TextWidth(const String& Text) { return TextExtent(Text).cx; }
  int TextHeight(const String& Text) { return TextExtent(Text).cy; }
  // Text in Font.Color, with a background of Brush.Color unless bsClear.
  void TextOut(int X, int Y, const String& Text);
  // Text laid out in Rect by Format and clipped to it unless tfNoClip;
  // without tfNoPrefix an ampersand underlines the next character.
  void TextRect(TRect& Rect, String& Text, TTextFormat Format = {});

  // Brush-coloured fill and one-pixel frame (nothing with bsClear).
  void FillRect(const TRect& Rect);
  void FrameRect(const TRect& Rect);
  // Outlined with Pen (inside the rectangle) and filled with Brush unless bsClear.
  void Rectangle(const TRect& Rect);
  void Rectangle(int X1, int Y1, int X2, int Y2) { Rectangle(TRect{X1, Y1, X2, Y2}); }

  // Fired after each drawing operation.
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }

 protected:
  // Called when a context is needed and none is set; may SetHandle. The base
  // canvas has nowhere to get one from and does nothing.
  virtual void CreateHandle();
  virtual void Changed();

 private:
  HDC FHandle = nullptr;
  int FLockCount = 0;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TBrush> FBrush;
  std::unique_ptr<TPen> FPen;
  TNotifyEvent FOnChange;
};
