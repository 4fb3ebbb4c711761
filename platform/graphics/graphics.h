// The drawing tools a canvas carries: font, brush and pen. Each reports every
// real change of an attribute through OnChange, so that whoever shows text or
// shapes in them (a control, a canvas) can repaint or re-measure.
#pragma once

#include "platform/base/colors.h"
#include "platform/base/components.h"
#include "platform/drawing/drawing.h"
#include "platform/base/events.h"
#include "platform/base/strings.h"

// Base of the drawing tools: a persistent object with a change event.
class TGraphicsObject : public TPersistent {
 public:
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }

 protected:
  // Fires OnChange with this object as sender.
  virtual void Changed();

 private:
  TNotifyEvent FOnChange;
};

// A font by face name, character height, charset, colour and style. Height
// below zero is the character (em) height in pixels; above zero the cell
// height (ascent plus descent). Size is in points at 96 pixels per inch.
class TFont : public TGraphicsObject {
 public:
  // Copies every attribute of another font with one change notification
  // (none when nothing differs); other sources raise EConvertError.
  void Assign(TPersistent* Source) override;

  const String& Name() const { return FData.Name; }
  void SetName(const String& Value);
  int Height() const { return FData.Height; }
  void SetHeight(int Value);
  // -Height * 72 / 96, rounded; setting it sets Height the other way round.
  int Size() const;
  void SetSize(int Value);
  TFontCharset Charset() const { return FData.Charset; }
  void SetCharset(TFontCharset Value);
  TColor Color() const { return FData.Color; }
  void SetColor(TColor Value);
  TFontStyles Style() const { return FData.Style; }
  void SetStyle(TFontStyles Value);

  const TFontData& Data() const { return FData; }

 private:
  TFontData FData;
};

enum TBrushStyle { bsSolid, bsClear };

// The fill of shapes and of the background behind text; bsClear fills nothing.
class TBrush : public TGraphicsObject {
 public:
  void Assign(TPersistent* Source) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

enum TPenStyle { psSolid, psClear };

// The outline of shapes; psClear draws none.
class TPen : public TGraphicsObject {
 public:
  void Assign(TPersistent* Source) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);

 private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
};
